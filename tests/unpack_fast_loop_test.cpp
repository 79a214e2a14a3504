// The decoder's fast loop keeps the bits in a register, looks a symbol up
// before the refill that follows it and checks for refills, flushes and the
// end of the input only between runs of steps. Whatever the input, it must
// give what the decoding loop gives when taken one step at a time through the
// bit reader's own calls: the same bytes, the same result and the same state
// after each entry.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "decoder_test_support.h"
#include "unpack/bit_input.h"
#include "unpack/code_tables.h"
#include "unpack/huffman.h"
#include "unpack/table_reader.h"
#include "unpack/window.h"

namespace {

std::uint32_t ExtraBits(UnpackState* state, std::uint32_t n) { return n == 0 ? 0 : ReadBits(state, n); }

std::uint32_t FarCopyBonus(std::uint32_t distance) {
  return (distance >= kFarDistance) + (distance >= kMidDistance);
}

// Makes a copy of `length` bytes at `distance` the last copy and enters its
// distance into the ring of old distances.
void RecordCopy(UnpackState* state, std::uint32_t length, std::uint32_t distance) {
  state->oldDistances[state->oldDistanceIndex & 3] = distance;
  state->lastDistance = distance;
  ++state->oldDistanceIndex;
  state->lastLength = length;
}

// The decoding loop with every check before every symbol, each symbol through
// DecodeSymbol and each copy through RecordCopy and CopyWindowBytes.
std::int32_t StepByStepUnpack(UnpackState* state, std::int32_t unpackedSize, int solid) {
  ResetDecoder(state, solid);
  FillInput(state, 1);
  if (!solid) ReadTables(state);
  state->unpackedLeft = unpackedSize - 1;  // the sizes here are far from the 2 GiB edge
  bool multimedia = false;
  while (state->unpackedLeft >= 0) {
    if (state->inputPos > kMainLoopRefillAfter) FillInput(state, 0);
    if (WindowNeedsFlush(state->flushedPos, state->unpackPos)) FlushWindow(state);
    if (InputOverrun(state)) break;
    multimedia = multimedia || state->multimediaMode != 0;
    const std::uint32_t s = DecodeSymbol(state, state->mainTable);
    if (s < kLiteralSymbols) {
      state->window[state->unpackPos] = static_cast<std::uint8_t>(s);
      state->unpackPos = (state->unpackPos + 1) & kWindowMask;
      --state->unpackedLeft;
      continue;
    }
    if (s == kNewTablesSymbol) {
      ReadTables(state);
      continue;
    }
    std::uint32_t length;
    std::uint32_t distance;
    if (s >= kCopySymbol) {
      const std::uint32_t k = s - kCopySymbol;
      length = kLengthBase[k] + kCopyMinLength + ExtraBits(state, kLengthBits[k]);
      const std::uint32_t d = DecodeSymbol(state, state->distanceTable);
      distance = kDistanceBase[d] + 1 + ExtraBits(state, kDistanceBits[d]);
      length += FarCopyBonus(distance);
    } else if (s == kRepeatLastSymbol) {
      length = state->lastLength;
      distance = state->lastDistance;
    } else if (s < kShortCopySymbol) {
      distance = state->oldDistances[(state->oldDistanceIndex - (s - kRepeatLastSymbol)) & 3];
      const std::uint32_t k = DecodeSymbol(state, state->repeatTable);
      length = kLengthBase[k] + kOldCopyMinLength + ExtraBits(state, kLengthBits[k]) + FarCopyBonus(distance) +
               (distance >= kNearDistance);
    } else {
      const std::uint32_t j = s - kShortCopySymbol;
      distance = kShortDistanceBase[j] + 1 + ReadBits(state, kShortDistanceBits[j]);
      length = kShortCopyLength;
    }
    RecordCopy(state, length, distance);
    CopyWindowBytes(state->window, state->unpackPos, distance, length);
    state->unpackPos = (state->unpackPos + length) & kWindowMask;
    state->unpackedLeft -= static_cast<std::int32_t>(length);
  }
  const bool sizeReached = state->unpackedLeft < 0;
  ReadTrailingTables(state);
  FlushWindow(state);
  if (multimedia) return kUnpackMultimedia;
  return sizeReached ? kUnpackOk : kUnpackInputEnded;
}

// The decoder state that the next entry of a solid chain starts from.
void ExpectSameState(const UnpackState& fast, const UnpackState& careful, const std::string& what) {
  EXPECT_EQ(fast.unpackPos, careful.unpackPos) << what;
  EXPECT_EQ(fast.flushedPos, careful.flushedPos) << what;
  EXPECT_EQ(fast.unpackedLeft, careful.unpackedLeft) << what;
  EXPECT_EQ(fast.inputPos, careful.inputPos) << what;
  EXPECT_EQ(fast.inputBit, careful.inputBit) << what;
  EXPECT_EQ(fast.lastLength, careful.lastLength) << what;
  EXPECT_EQ(fast.lastDistance, careful.lastDistance) << what;
  EXPECT_EQ(fast.oldDistanceIndex, careful.oldDistanceIndex) << what;
  EXPECT_EQ(0, std::memcmp(fast.oldDistances, careful.oldDistances, sizeof fast.oldDistances)) << what;
  EXPECT_EQ(0, std::memcmp(fast.previousLengths, careful.previousLengths, sizeof fast.previousLengths)) << what;
  EXPECT_EQ(fast.multimediaMode, careful.multimediaMode) << what;
}

void ExpectSameDecoding(UnpackState* fast, UnpackState* careful, const std::vector<std::uint8_t>& packed,
                        std::int32_t size, int solid, const std::string& what) {
  std::int32_t expectedResult = 0;
  std::int32_t result = 0;
  const std::vector<std::uint8_t> expected =
      RunUnpack(careful, packed, size, solid, StepByStepUnpack, &expectedResult);
  ASSERT_EQ(RunUnpack(fast, packed, size, solid, UnpackEntry, &result), expected) << what;
  EXPECT_EQ(result, expectedResult) << what;
  ExpectSameState(*fast, *careful, what);
}

// How a random stream's table set codes its symbols: literals and the other
// symbols get code lengths in their own ranges, or 0 (not coded) with the
// given chance in percent. Sets may be over-full or incomplete.
struct Profile {
  const char* what;
  int literalShortest, literalLongest;
  int otherShortest, otherLongest;
  int uncodedPercent;
  bool tableSet;  // false: the stream is random from its first bit
};

std::vector<std::uint8_t> RandomStream(const Profile& profile, bool withTables, std::mt19937* random) {
  BitWriter writer{};
  if (withTables && profile.tableSet) {
    std::vector<std::uint8_t> lengths(kLzSetSize);
    for (int s = 0; s < kLzSetSize; ++s) {
      const bool literal = s < static_cast<int>(kLiteralSymbols);
      std::uniform_int_distribution<int> length(literal ? profile.literalShortest : profile.otherShortest,
                                                literal ? profile.literalLongest : profile.otherLongest);
      const bool coded = static_cast<int>((*random)() % 100) >= profile.uncodedPercent;
      lengths[s] = static_cast<std::uint8_t>(coded ? length(*random) : 0);
    }
    PutLzTableSet(&writer, lengths);
  }
  const int randomBytes = 100 + static_cast<int>((*random)() % 30000);
  for (int i = 0; i < randomBytes; ++i) PutBits(&writer, (*random)() & 0xFF, 8);
  return Finished(writer);
}

TEST(UnpackFastLoop, GivesWhatStepByStepDecodingGivesForRandomStreams) {
  const Profile profiles[] = {
      {"short codes, literals and copies mixed", 4, 9, 5, 12, 10, true},
      {"long codes, incomplete sets", 9, 10, 12, 15, 0, true},
      {"any lengths, often over-full", 1, 15, 1, 15, 30, true},
      {"few coded symbols, most patterns outside the code", 8, 15, 8, 15, 90, true},
      {"random bits from the table header on", 0, 0, 0, 0, 0, false},
  };
  std::mt19937 random(2024);
  auto fast = MakeDecoderState();
  auto careful = MakeDecoderState();
  for (const Profile& profile : profiles) {
    for (int chain = 0; chain < 6; ++chain) {
      // A non-solid entry, then solid ones that go on with its window, distances and tables.
      for (int entry = 0; entry < 3; ++entry) {
        const int solid = entry == 0 ? 0 : 1;
        const std::vector<std::uint8_t> packed = RandomStream(profile, !solid, &random);
        const auto size = static_cast<std::int32_t>(random() % 400000);
        const std::string what =
            std::string(profile.what) + ", chain " + std::to_string(chain) + ", entry " + std::to_string(entry);
        ExpectSameDecoding(fast.get(), careful.get(), packed, size, solid, what);
      }
    }
  }
}

// Steps of the full 51 bits (a 15-bit copy code, 5 length bits, a 15-bit
// distance code, 16 distance bits) at every bit alignment, each followed by
// symbols whose lookup reads what such a step left in the register.
TEST(UnpackFastLoop, LookupsAfterTheLongestStepsReadTheRightBits) {
  // A complete code with one symbol of each length 1..14 and two of length 15,
  // in both the main and the distance table.
  std::vector<std::uint8_t> lengths(kLzSetSize, 0);
  for (int i = 0; i < 14; ++i) {
    lengths['a' + i] = static_cast<std::uint8_t>(i + 1);
    lengths[kMainSymbols + i] = static_cast<std::uint8_t>(i + 1);
  }
  lengths[296] = lengths[297] = 15;                                              // length classes 26, 27: 5 bits
  lengths[kMainSymbols + 46] = lengths[kMainSymbols + 47] = 15;                  // distance classes with 16 bits
  const std::vector<Code> main = CanonicalCodes({lengths.begin(), lengths.begin() + kMainSymbols});
  const std::vector<Code> distance =
      CanonicalCodes({lengths.begin() + kMainSymbols, lengths.begin() + kMainSymbols + kDistanceSymbols});

  std::mt19937 random(51);
  auto fast = MakeDecoderState();
  auto careful = MakeDecoderState();
  for (int stream = 0; stream < 8; ++stream) {
    BitWriter writer{};
    PutLzTableSet(&writer, lengths);
    std::int32_t size = 0;
    for (int step = 0; step < 6000; ++step) {
      if (random() % 2 == 0) {
        const Code& literal = main['a' + random() % 14];  // 1 to 14 bits: every alignment
        PutBits(&writer, literal.bits, literal.length);
        size += 1;
      } else {
        const Code& copy = main[296 + random() % 2];
        const Code& far = distance[46 + random() % 2];
        PutBits(&writer, copy.bits, copy.length);
        PutBits(&writer, random() & 31, 5);
        PutBits(&writer, far.bits, far.length);
        PutBits(&writer, random() & 0xFFFF, 16);
        size += static_cast<std::int32_t>(kMaxCopyLength);  // at most
      }
    }
    ExpectSameDecoding(fast.get(), careful.get(), Finished(writer), size, 0, "stream " + std::to_string(stream));
  }
}

// A valid stream of random steps that runs the window round more than twice,
// with copies from every distance class up to the whole window (the 16-byte
// copies run past their end into exactly the oldest bytes, which the longest
// distances read next), and a new table set every few thousand steps, of two
// shapes so that literals and copies change code lengths. The generator
// follows the copy history as the decoder must and produces the bytes itself,
// one at a time, as an independent reference.
struct ValidStreamWriter {
  std::mt19937 random{77};
  std::vector<std::uint8_t> expected;  // the stream's bytes since the window was cleared
  std::uint32_t oldDistances[4] = {};
  std::uint32_t oldDistanceIndex = 0;
  std::uint32_t lastLength = 0;
  std::uint32_t lastDistance = 0;
  std::vector<Code> main, distance, repeat;

  void PutTableSet(BitWriter* writer, bool shortLiterals) {
    std::vector<std::uint8_t> lengths(kLzSetSize);
    // 256 x 9 + 42 x 9 bits, or 256 x 10 + 42 x 6 bits: both prefix codes.
    for (int s = 0; s < kMainSymbols; ++s) lengths[s] = s < 256 ? (shortLiterals ? 9 : 10) : (shortLiterals ? 9 : 6);
    for (int d = 0; d < kDistanceSymbols; ++d) lengths[kMainSymbols + d] = 6;
    for (int k = 0; k < kRepeatSymbols; ++k) lengths[kMainSymbols + kDistanceSymbols + k] = 5;
    PutLzTableSet(writer, lengths);
    main = CanonicalCodes({lengths.begin(), lengths.begin() + kMainSymbols});
    distance = CanonicalCodes({lengths.begin() + kMainSymbols, lengths.begin() + kMainSymbols + kDistanceSymbols});
    repeat = CanonicalCodes({lengths.begin() + kMainSymbols + kDistanceSymbols, lengths.end()});
  }
  void Put(BitWriter* writer, const Code& code) { PutBits(writer, code.bits, code.length); }
  std::uint32_t PutExtra(BitWriter* writer, int bits, std::uint32_t value) {
    value &= (1u << bits) - 1;
    if (bits != 0) PutBits(writer, value, bits);
    return value;
  }
  std::uint32_t PutExtra(BitWriter* writer, int bits) { return PutExtra(writer, bits, random()); }
  void Copy(std::uint32_t length, std::uint32_t dist) {
    // Distance 0 reads the byte about to be replaced: the one a whole window
    // back. In front of the first byte the cleared window holds zeros.
    const std::size_t back = dist == 0 ? kWindowSize : dist;
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::size_t at = expected.size();
      expected.push_back(at >= back ? expected[at - back] : 0);
    }
  }
  // Writes one step; returns the bytes it produces.
  std::uint32_t PutStep(BitWriter* writer) {
    const std::uint32_t pick = random() % 100;
    if (pick < 40) {
      const std::uint32_t literal = random() % 256;
      Put(writer, main[literal]);
      expected.push_back(static_cast<std::uint8_t>(literal));
      return 1;
    }
    std::uint32_t length;
    std::uint32_t dist;
    if (pick < 75) {
      const std::uint32_t k = random() % kLengthClasses;
      Put(writer, main[kCopySymbol + k]);
      length = kLengthBase[k] + kCopyMinLength + PutExtra(writer, kLengthBits[k]);
      // Half the copies reach into the last two classes: up to the whole window.
      // A quarter of those read the oldest 32 bytes of the window.
      const std::uint32_t d = random() % 2 ? kDistanceClasses - 1 - random() % 2 : random() % kDistanceClasses;
      Put(writer, distance[d]);
      const bool oldest = d == kDistanceClasses - 1 && random() % 4 == 0;
      dist = kDistanceBase[d] + 1 + PutExtra(writer, kDistanceBits[d], oldest ? 0xFFFF - random() % 32 : random());
      length += (dist >= kFarDistance) + (dist >= kMidDistance);
    } else if (pick < 80) {
      Put(writer, main[kRepeatLastSymbol]);
      length = lastLength;
      dist = lastDistance;
    } else if (pick < 90) {
      const std::uint32_t back = 1 + random() % 4;
      Put(writer, main[kRepeatLastSymbol + back]);
      dist = oldDistances[(oldDistanceIndex - back) & 3];
      const std::uint32_t k = random() % kRepeatSymbols;
      Put(writer, repeat[k]);
      length = kLengthBase[k] + kOldCopyMinLength + PutExtra(writer, kLengthBits[k]) + (dist >= kFarDistance) +
               (dist >= kMidDistance) + (dist >= kNearDistance);
    } else {
      const std::uint32_t j = random() % kShortDistanceClasses;
      Put(writer, main[kShortCopySymbol + j]);
      dist = kShortDistanceBase[j] + 1 + PutExtra(writer, kShortDistanceBits[j]);
      length = kShortCopyLength;
    }
    Copy(length, dist);
    oldDistances[oldDistanceIndex++ & 3] = dist;
    lastDistance = dist;
    lastLength = length;
    return length;
  }
};

TEST(UnpackFastLoop, LongValidStreamsAcrossTheWindowEndAndTableChanges) {
  auto fast = MakeDecoderState();
  auto careful = MakeDecoderState();
  ValidStreamWriter generator;
  // A non-solid entry that wraps the window, then a solid one that goes on with it.
  for (int entry = 0; entry < 2; ++entry) {
    BitWriter writer{};
    if (entry == 0) generator.PutTableSet(&writer, true);
    std::int64_t size = 0;
    for (int step = 1; size < 2300000; ++step) {
      if (step % 3000 == 0) {
        generator.Put(&writer, generator.main[kNewTablesSymbol]);
        generator.PutTableSet(&writer, step % 6000 != 0);
      }
      size += generator.PutStep(&writer);
    }
    const std::size_t entryStart = generator.expected.size() - static_cast<std::size_t>(size);
    const std::vector<std::uint8_t> expected(generator.expected.begin() + entryStart, generator.expected.end());
    const std::vector<std::uint8_t> packed = Finished(writer);
    std::int32_t fastResult = -1;
    std::int32_t carefulResult = -1;
    EXPECT_TRUE(RunUnpack(fast.get(), packed, static_cast<std::int32_t>(size), entry, UnpackEntry, &fastResult) ==
                expected)
        << "entry " << entry;
    EXPECT_TRUE(RunUnpack(careful.get(), packed, static_cast<std::int32_t>(size), entry, StepByStepUnpack,
                          &carefulResult) == expected)
        << "entry " << entry;
    EXPECT_EQ(fastResult, kUnpackOk);
    EXPECT_EQ(carefulResult, kUnpackOk);
    ExpectSameState(*fast, *careful, "entry " + std::to_string(entry));
  }
}

}  // namespace
