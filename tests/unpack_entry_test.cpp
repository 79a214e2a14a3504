// The block decoder on streams built bit by bit: copies and their length
// rules, the end of an entry, the window's wrap, table sets and their delta
// coding, solid continuation, and streams that must end without output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "decoder_test_support.h"
#include "unpack/code_tables.h"
#include "unpack/table_reader.h"

namespace {

// An LZ table set and the codes it gives each table's symbols.
struct LzCode {
  std::vector<std::uint8_t> lengths = std::vector<std::uint8_t>(kLzSetSize, 0);
  std::vector<Code> main, distance, repeat;

  void Finish() {
    main = CanonicalCodes({lengths.begin(), lengths.begin() + kMainSymbols});
    distance = CanonicalCodes({lengths.begin() + kMainSymbols, lengths.begin() + kMainSymbols + kDistanceSymbols});
    repeat = CanonicalCodes({lengths.begin() + kMainSymbols + kDistanceSymbols, lengths.end()});
  }
};

void Put(BitWriter* writer, const Code& code) {
  ASSERT_NE(code.length, 0) << "symbol has no code";
  PutBits(writer, code.bits, code.length);
}

// Literal 'A', 'B', copies 256 (repeat), 257 (old distance), 261 (short),
// 277 (length class 7) and 297 (class 27), new tables 269; distance classes
// 0 and 36; repeat class 0.
LzCode SmallCode() {
  LzCode code;
  for (int s : {int{'A'}, int{'B'}, 256, 257, 261, 269, 277, 297}) code.lengths[s] = 3;
  for (int d : {0, 36}) code.lengths[kMainSymbols + d] = 1;
  code.lengths[kMainSymbols + kDistanceSymbols + 0] = 1;
  code.Finish();
  return code;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Decodes a non-solid entry of `size` bytes: the table set of `code`, then
// what `write` puts after it. UnpackEntry's result goes to *result.
using StreamWriter = void (*)(BitWriter*, const LzCode&);
std::vector<std::uint8_t> UnpackAfterTables(const LzCode& code, StreamWriter write, std::int32_t size,
                                            std::int32_t* result) {
  BitWriter writer{};
  PutLzTableSet(&writer, code.lengths);
  write(&writer, code);
  auto state = MakeDecoderState();
  return RunUnpack(state.get(), Finished(writer), size, 0, UnpackEntry, result);
}

TEST(UnpackEntry, CopiesFollowTheirLengthAndDistanceRules) {
  const LzCode code = SmallCode();
  struct Case {
    const char* what;
    StreamWriter write;
    std::int32_t size;
    std::string expected;
  } cases[] = {
      {"distance 1 repeats one byte",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main['A']);
         Put(w, c.main[277]);       // length class 7: 7 + 3
         Put(w, c.distance[0]);     // distance 1
       },
       11, std::string(11, 'A')},
      {"distance 2 repeats two bytes; 256 repeats the copy",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main['A']);
         Put(w, c.main['B']);
         Put(w, c.main[261]);       // length 2, short distance class 0
         PutBits(w, 1, 2);              // distance 0 + 1 + 1
         Put(w, c.main[256]);
       },
       6, "ABABAB"},
      {"old distance 257 reuses the last distance, length class + 2",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main['A']);
         Put(w, c.main['B']);
         Put(w, c.main[261]);
         PutBits(w, 1, 2);              // distance 2
         Put(w, c.main[257]);
         Put(w, c.repeat[0]);       // length 0 + 2
       },
       6, "ABABAB"},
      {"the last copy passes the size and is written whole",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main['B']);
         Put(w, c.main[277]);
         Put(w, c.distance[0]);
       },
       4, std::string(11, 'B')},
      {"256 right after a reset copies nothing",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main[256]);
         Put(w, c.main['A']);
       },
       1, "A"},
      {"257 right after a reset copies zeros onto themselves",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main[257]);
         Put(w, c.repeat[0]);
         Put(w, c.main['A']);
       },
       3, std::string("\0\0A", 3)},
      {"distance class 36 reads 16 extra bits and lengthens the copy by two",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main['A']);
         Put(w, c.main[277]);
         Put(w, c.distance[36]);
         PutBits(w, 0xFFFF, 16);        // 262144 + 1 + 65535: beyond what was written
       },
       13, std::string("A") + std::string(12, '\0')},
      {"an entry of size 0 still reads its table set and writes nothing",
       [](BitWriter*, const LzCode&) {}, 0, ""},
  };
  for (const Case& c : cases) {
    std::int32_t result = -1;
    EXPECT_EQ(Text(UnpackAfterTables(code, c.write, c.size, &result)), c.expected) << c.what;
    EXPECT_EQ(result, kUnpackOk) << c.what;
  }
}

TEST(UnpackEntry, OutputWrapsAroundTheWindowEnd) {
  LzCode code;
  code.lengths['A'] = 2;
  code.lengths[297] = 2;
  code.lengths[256] = 1;
  code.lengths[kMainSymbols + 0] = 1;
  code.Finish();
  BitWriter writer{};
  PutLzTableSet(&writer, code.lengths);
  Put(&writer, code.main['A']);
  Put(&writer, code.main[297]);
  PutBits(&writer, 31, 5);  // length 224 + 31 + 3 = 258
  Put(&writer, code.distance[0]);
  constexpr int kRepeats = 4200;
  for (int i = 0; i < kRepeats; ++i) Put(&writer, code.main[256]);
  const std::int32_t size = 1 + 258 * (kRepeats + 1);
  ASSERT_GT(size, static_cast<std::int32_t>(kWindowSize));

  auto state = MakeDecoderState();
  const std::vector<std::uint8_t> out = RunUnpack(state.get(), Finished(writer), size, 0);
  ASSERT_EQ(out.size(), static_cast<std::size_t>(size));
  EXPECT_EQ(out, std::vector<std::uint8_t>(size, 'A'));
  EXPECT_EQ(state->unpackPos, size & kWindowMask);
  EXPECT_EQ(state->flushedPos, state->unpackPos);

  // The next entry is not solid: a copy from far back finds zeros, not 'A's.
  const LzCode small = SmallCode();
  BitWriter far{};
  PutLzTableSet(&far, small.lengths);
  Put(&far, small.main['B']);
  Put(&far, small.main[277]);
  Put(&far, small.distance[36]);
  PutBits(&far, 0xFFFF, 16);
  EXPECT_EQ(Text(RunUnpack(state.get(), Finished(far), 13, 0)), "B" + std::string(12, '\0'));
}

// The first entry ends with a table set that only the next, solid entry uses.
// Its data ends a few bytes into the last refill, so the trailing set lies in
// the 32 bytes the refill kept.
TEST(UnpackEntry, SolidEntryStartsWithTheTrailingTablesOfTheOneBefore) {
  LzCode first;
  first.lengths['A'] = 1;
  first.lengths[269] = 1;
  first.Finish();
  LzCode second;
  second.lengths['B'] = 1;
  second.Finish();

  BitWriter writer{};
  PutLzTableSet(&writer, first.lengths);
  BitWriter setBits{};
  PutLzTableSet(&setBits, first.lengths);
  const std::size_t setLength = Finished(setBits).size() * 8;  // rounded up; close enough
  // The last literal starts in byte 8164, past the main loop's refill threshold.
  const std::int32_t literals = static_cast<std::int32_t>(8164 * 8 - setLength + 1);
  for (std::int32_t i = 0; i < literals; ++i) Put(&writer, first.main['A']);
  Put(&writer, first.main[269]);
  PutLzTableSet(&writer, second.lengths);
  std::vector<std::uint8_t> packed = Finished(writer);
  ASSERT_LE(packed.size(), 8192u);
  packed.resize(8192, 0);

  auto state = MakeDecoderState();
  EXPECT_EQ(RunUnpack(state.get(), packed, literals, 0), std::vector<std::uint8_t>(literals, 'A'));
  EXPECT_EQ(Text(RunUnpack(state.get(), {0, 0}, 16, 0x10)), std::string(16, 'B'));
}

TEST(UnpackEntry, SolidEntryContinuesWindowAndDistances) {
  const LzCode code = SmallCode();
  BitWriter first{};
  PutLzTableSet(&first, code.lengths);
  Put(&first, code.main['A']);
  Put(&first, code.main['B']);
  BitWriter second{};
  Put(&second, code.main[261]);
  PutBits(&second, 1, 2);  // distance 2 into the first entry's bytes
  Put(&second, code.main[256]);

  auto state = MakeDecoderState();
  EXPECT_EQ(Text(RunUnpack(state.get(), Finished(first), 2, 0)), "AB");
  EXPECT_EQ(Text(RunUnpack(state.get(), Finished(second), 4, 0x10)), "ABAB");
  // Not solid: a cleared window, and the stream's first bits are a table set.
  BitWriter third{};
  PutLzTableSet(&third, code.lengths);
  Put(&third, code.main[261]);
  PutBits(&third, 1, 2);
  EXPECT_EQ(Text(RunUnpack(state.get(), Finished(third), 2, 0)), std::string(2, '\0'));
}

// Data that produces no bytes, or runs out long before the size is reached,
// must still end, and quickly.
TEST(UnpackEntry, EndsWhenTheInputIsUsedUp) {
  LzCode onlyRepeat;
  onlyRepeat.lengths[256] = 1;  // every symbol repeats a copy of length 0
  onlyRepeat.Finish();
  LzCode onlyTables;
  onlyTables.lengths[269] = 1;  // every symbol announces a table set
  onlyTables.Finish();
  LzCode nothing;  // all zero: every symbol takes 15 bits

  struct Case {
    const char* what;
    std::vector<std::uint8_t> packed;
  } cases[] = {
      {"no packed data at all", {}},
      {"zero-length copies", [&] {
         BitWriter w{};
         PutLzTableSet(&w, onlyRepeat.lengths);
         for (int i = 0; i < 20000; ++i) Put(&w, onlyRepeat.main[256]);
         return Finished(w);
       }()},
      {"table sets without end", [&] {
         BitWriter w{};
         PutLzTableSet(&w, onlyTables.lengths);
         for (int i = 0; i < 100; ++i) {
           Put(&w, onlyTables.main[269]);
           PutLzTableSet(&w, onlyTables.lengths);
         }
         return Finished(w);
       }()},
      {"a table of zeros", [&] {
         BitWriter w{};
         PutLzTableSet(&w, nothing.lengths);
         PutBits(&w, 0, 30);
         return Finished(w);
       }()},
  };
  for (const Case& c : cases) {
    auto state = MakeDecoderState();
    const auto start = std::chrono::steady_clock::now();
    std::int32_t result = -1;
    const std::vector<std::uint8_t> out = RunUnpack(state.get(), c.packed, 0x7FFFFFFF, 0, UnpackEntry, &result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    EXPECT_LT(out.size(), 100000u) << c.what;
    EXPECT_EQ(result, kUnpackInputEnded) << c.what;
  }
}

// The result says when the output cannot be the entry's data.
TEST(UnpackEntry, ResultNamesAStreamThatCannotGiveTheEntry) {
  const LzCode code = SmallCode();
  struct Case {
    const char* what;
    StreamWriter write;
    std::int32_t size;
    std::int32_t expected;
    std::size_t mostWritten;
  } cases[] = {
      {"every byte decoded", [](BitWriter* w, const LzCode& c) { Put(w, c.main['A']); }, 1, kUnpackOk, 1},
      {"the data ends early",  // the last byte's padding bits decode as well
       [](BitWriter* w, const LzCode& c) { Put(w, c.main['A']); }, 100, kUnpackInputEnded, 99},
      {"a multimedia table set",
       [](BitWriter* w, const LzCode& c) {
         Put(w, c.main[269]);
         PutBits(w, 2, 2);  // multimedia, previous lengths cleared
         PutBits(w, 0, 2);  // one channel
         std::vector<std::uint8_t> lengths(kChannelSymbols, 0);
         lengths['A'] = 1;
         PutCodeLengths(w, lengths);
         PutBits(w, 0, 16);
       },
       2, kUnpackMultimedia, 2},
      {"a size of 2 GiB", [](BitWriter* w, const LzCode& c) { Put(w, c.main['A']); }, INT32_MIN,
       kUnpackSizeUnsupported, 0},
  };
  for (const Case& c : cases) {
    std::int32_t result = -1;
    EXPECT_LE(UnpackAfterTables(code, c.write, c.size, &result).size(), c.mostWritten) << c.what;
    EXPECT_EQ(result, c.expected) << c.what;
  }
}

// Runs ReadTables over `bits` with the given previous lengths.
void ReadTablesFrom(UnpackState* state, const BitWriter& bits) {
  const std::vector<std::uint8_t> bytes = Finished(bits);
  std::memset(state->inputBuffer, 0, sizeof state->inputBuffer);
  std::memcpy(state->inputBuffer, bytes.data(), bytes.size());
  state->inputPos = 0;
  state->inputBit = 0;
  state->inputTop = static_cast<std::int32_t>(bytes.size());
  ReadTables(state);
}

TEST(ReadTables, LengthsAreDifferencesFromThePreviousSet) {
  auto state = MakeDecoderState();
  state->previousLengths[0] = 14;
  state->previousLengths[1] = 14;
  state->previousLengths[2] = 9;
  BitWriter bits{};
  PutBits(&bits, 1, 2);                       // LZ set, keep the previous lengths
  for (int i = 0; i < 19; ++i) PutBits(&bits, 5, 4);
  PutBits(&bits, 5, 5);                       // (14 + 5) & 15 = 3
  PutBits(&bits, 0, 5);                       // 14 stays 14
  PutBits(&bits, 16, 5); PutBits(&bits, 0, 2);      // repeat 14 three times: 2, 3, 4
  PutBits(&bits, 18, 5); PutBits(&bits, 127, 7);    // 138 zeros: 5..142
  PutBits(&bits, 18, 5); PutBits(&bits, 127, 7);    // 143..280
  PutBits(&bits, 18, 5); PutBits(&bits, 78, 7);     // 89 zeros: 281..369
  PutBits(&bits, 7, 5);                       // 370
  PutBits(&bits, 18, 5); PutBits(&bits, 127, 7);    // 371..373, cut at the set's end
  ReadTablesFrom(state.get(), bits);
  const std::uint8_t expected[] = {3, 14, 14, 14, 14, 0};
  EXPECT_EQ(0, std::memcmp(state->previousLengths, expected, sizeof expected));
  EXPECT_EQ(state->previousLengths[370], 7);
  EXPECT_EQ(state->previousLengths[373], 0);
  EXPECT_EQ(state->multimediaMode, 0u);
  // Position 370 is repeat class 370 - 346 = 24, the only one coded.
  EXPECT_EQ(state->repeatTable.head.symbolCount, static_cast<std::uint32_t>(kRepeatSymbols));
  EXPECT_EQ(state->repeatTable.symbols[0], 24u);
}

TEST(ReadTables, RepeatAtTheStartOfASetRepeatsZero) {
  auto state = MakeDecoderState();
  BitWriter bits{};
  PutBits(&bits, 0, 2);
  for (int i = 0; i < 19; ++i) PutBits(&bits, 5, 4);
  PutBits(&bits, 16, 5); PutBits(&bits, 3, 2);  // six times "the length before"
  PutBits(&bits, 4, 5);                   // position 6
  PutBits(&bits, 18, 5); PutBits(&bits, 127, 7);
  PutBits(&bits, 18, 5); PutBits(&bits, 127, 7);
  PutBits(&bits, 18, 5); PutBits(&bits, 127, 7);
  ReadTablesFrom(state.get(), bits);
  const std::uint8_t expected[] = {0, 0, 0, 0, 0, 0, 4, 0};
  EXPECT_EQ(0, std::memcmp(state->previousLengths, expected, sizeof expected));
}

// The code-length symbols' own code may be up to 15 bits long, past the
// 7 bits a single lookup decodes; such codes take the slower walk, both where
// the register reads them and where the byte-wise reader does near the
// buffer's end (from byte 8177 on).
TEST(ReadTables, CodeLengthCodesLongerThanTheLookup) {
  // Symbol s < 15 has the code of s ones and a zero (length s + 1), symbol 15
  // fifteen ones; the run symbols 16..18 are not coded. Length i % 16 at
  // position i uses each of them.
  const auto codeBits = [](int s) { return s < 15 ? s + 1 : 15; };
  std::uint32_t setBits = 2 + 19 * 4;
  for (int i = 0; i < kLzSetSize; ++i) setBits += static_cast<std::uint32_t>(codeBits(i % 16));
  const std::uint32_t setBytes = (setBits + 7) / 8;
  const struct {
    const char* what;
    std::uint32_t start;  // byte the set starts at
  } cases[] = {
      {"all in the register", 0},
      {"the end byte-wise", 8185 - setBytes},
  };
  for (const auto& c : cases) {
    BitWriter bits{};
    for (std::uint32_t i = 0; i < c.start; ++i) PutBits(&bits, 0, 8);
    PutBits(&bits, 0, 2);  // LZ set, previous lengths cleared
    for (int s = 0; s < 19; ++s) PutBits(&bits, s < 16 ? static_cast<std::uint32_t>(codeBits(s)) : 0, 4);
    for (int i = 0; i < kLzSetSize; ++i) {
      const int s = i % 16;
      PutBits(&bits, s < 15 ? ((1u << (s + 1)) - 2) : 0x7FFF, static_cast<std::uint32_t>(codeBits(s)));
    }
    auto state = MakeDecoderState();
    const std::vector<std::uint8_t> bytes = Finished(bits);
    ASSERT_LE(bytes.size(), sizeof state->inputBuffer) << c.what;
    std::memcpy(state->inputBuffer, bytes.data(), bytes.size());
    state->inputPos = c.start;
    state->inputBit = 0;
    state->inputTop = static_cast<std::int32_t>(bytes.size());
    ReadTables(state.get());
    for (int i = 0; i < kLzSetSize; ++i) ASSERT_EQ(state->previousLengths[i], i % 16) << c.what << " at " << i;
    EXPECT_EQ(state->inputPos * 8 + state->inputBit, c.start * 8 + setBits) << c.what;
  }
}

TEST(ReadTables, MultimediaSetsBuildOneTablePerChannel) {
  auto state = MakeDecoderState();
  state->currentChannel = 3;
  BitWriter four{};
  PutBits(&four, 2, 2);   // multimedia, previous lengths cleared
  PutBits(&four, 3, 2);   // four channels
  std::vector<std::uint8_t> lengths(4 * kChannelSymbols, 0);
  lengths[3 * kChannelSymbols + 256] = 1;
  PutCodeLengths(&four, lengths);
  ReadTablesFrom(state.get(), four);
  EXPECT_EQ(state->multimediaMode, kMultimediaFlag);
  EXPECT_EQ(state->channelCount, 4);
  EXPECT_EQ(state->currentChannel, 3);
  EXPECT_EQ(state->channelTables[3].symbols[0], 256u);
  EXPECT_EQ(state->previousLengths[3 * kChannelSymbols + 256], 1);

  BitWriter two{};
  PutBits(&two, 2, 2);
  PutBits(&two, 1, 2);  // two channels
  PutCodeLengths(&two, std::vector<std::uint8_t>(2 * kChannelSymbols, 0));
  ReadTablesFrom(state.get(), two);
  EXPECT_EQ(state->channelCount, 2);
  EXPECT_EQ(state->currentChannel, 0);
}

}  // namespace
