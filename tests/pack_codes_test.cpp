// The compressor's coding layer against the decoder's reading of it: bit
// order, length-limited Huffman codes, canonical numbering, table sets with
// runs and the keep flag, copy classes, and the match finder.
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>

#include "common/memory.h"
#include "pack/bit_writer.h"
#include "pack/copy_classes.h"
#include "pack/huffman_code.h"
#include "pack/match_finder.h"
#include "pack/table_set_writer.h"
#include "unpack/huffman.h"
#include "unpack/table_reader.h"
#include "unpack/unpack_state.h"

namespace {

// A zeroed decoder state whose input buffer holds `bytes`, read from the start.
struct StateWithInput {
  UnpackState* state;
  explicit StateWithInput(const std::vector<std::uint8_t>& bytes) {
    state = static_cast<UnpackState*>(AllocateZeroed(sizeof(UnpackState)));
    std::memcpy(state->inputBuffer, bytes.data(), bytes.size());
    state->inputTop = static_cast<std::int32_t>(bytes.size());
  }
  ~StateWithInput() { ReleaseBlock(state); }
};

double KraftSum(const std::vector<std::uint8_t>& lengths) {
  double sum = 0;
  for (std::uint8_t l : lengths)
    if (l != 0) sum += std::ldexp(1.0, -l);
  return sum;
}

TEST(PackBitWriter, WritesMostSignificantBitFirst) {
  BitWriter writer{};
  PutBits(&writer, 1, 1);         // 1
  PutBits(&writer, 0x6, 4);       // 0110
  PutBits(&writer, 0x1FF, 9);     // 111111111
  PutBits(&writer, 0xABCDE, 20);  // 1010 1011 1100 1101 1110
  AlignToByte(&writer);           // six zero bits complete the last byte
  EXPECT_EQ(writer.bytes, (std::vector<std::uint8_t>{0xB7, 0xFE, 0xAF, 0x37, 0x80}));
  EXPECT_EQ(BitsWritten(&writer), 40u);
}

TEST(PackHuffman, LengthsAreOptimalAndLimited) {
  struct Case {
    std::vector<std::uint32_t> frequencies;
    std::vector<std::uint8_t> lengths;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 9, 0}, {0, 1, 0}},
      {{3, 3}, {1, 1}},
      {{1, 1, 2, 4}, {3, 3, 2, 1}},
      {{10, 0, 1, 1, 1, 1}, {1, 0, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> lengths(c.frequencies.size());
    BuildCodeLengths(c.frequencies.data(), static_cast<int>(c.frequencies.size()), kMaxCodeLength,
                     lengths.data());
    EXPECT_EQ(lengths, c.lengths);
  }
  // Fibonacci frequencies would need a 29-bit code without the limit.
  std::vector<std::uint32_t> fibonacci = {1, 1};
  while (fibonacci.size() < 30)
    fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
  std::vector<std::uint8_t> lengths(fibonacci.size());
  BuildCodeLengths(fibonacci.data(), 30, kMaxCodeLength, lengths.data());
  EXPECT_EQ(*std::max_element(lengths.begin(), lengths.end()), kMaxCodeLength);
  EXPECT_DOUBLE_EQ(KraftSum(lengths), 1.0);
  for (int s = 1; s < 30; ++s) EXPECT_LE(lengths[s], lengths[s - 1]) << s;  // rarer never shorter
}

// Random alphabets of the main table's size: whether the quick Huffman build
// or package-merge made the lengths, they fill the code space exactly, keep
// the limit, and cost no more than an unlimited Huffman code (the sum of its
// merged weights) once the limit does not bind.
TEST(PackHuffman, RandomAlphabetsGetCompleteOptimalCodes) {
  std::uint32_t state = 7;
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint32_t> frequencies(298);
    for (std::uint32_t& f : frequencies) {
      state = state * 1103515245u + 12345u;
      const std::uint32_t shape = (state >> 16) % 8;
      f = shape < 3 ? 0 : (state >> 8) % (1u << (2 * shape + round % 3));
    }
    std::vector<std::uint8_t> lengths(frequencies.size());
    BuildCodeLengths(frequencies.data(), 298, kMaxCodeLength, lengths.data());
    std::multiset<std::uint64_t> queue;
    std::uint64_t cost = 0, optimum = 0;
    for (std::size_t s = 0; s < frequencies.size(); ++s) {
      cost += static_cast<std::uint64_t>(frequencies[s]) * lengths[s];
      if (frequencies[s] != 0) queue.insert(frequencies[s]);
      EXPECT_EQ(lengths[s] == 0, frequencies[s] == 0) << round;
    }
    while (queue.size() > 1) {
      const std::uint64_t a = *queue.begin();
      queue.erase(queue.begin());
      const std::uint64_t b = *queue.begin();
      queue.erase(queue.begin());
      optimum += a + b;
      queue.insert(a + b);
    }
    const int longest = *std::max_element(lengths.begin(), lengths.end());
    EXPECT_LE(longest, kMaxCodeLength) << round;
    if (optimum > 0) {
      EXPECT_DOUBLE_EQ(KraftSum(lengths), 1.0) << round;
    }
    if (longest < kMaxCodeLength) {
      EXPECT_EQ(cost, optimum) << round;
    } else {
      EXPECT_GE(cost, optimum) << round;
    }
  }
}

TEST(PackHuffman, CanonicalCodesDecodeWithTheDecodersTables) {
  const std::vector<std::vector<std::uint8_t>> sets = {
      {1, 1},
      {2, 2, 2, 3, 3},
      {0, 3, 0, 2, 3, 2, 2, 0},
      {15, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
  };
  for (const std::vector<std::uint8_t>& lengths : sets) {
    const int n = static_cast<int>(lengths.size());
    std::vector<std::uint16_t> codes(lengths.size());
    AssignCanonicalCodes(lengths.data(), n, codes.data());
    BitWriter writer{};
    std::vector<std::uint32_t> sent;
    for (int round = 0; round < 3; ++round)
      for (int s = n - 1; s >= 0; --s)
        if (lengths[s] != 0) {
          PutBits(&writer, codes[s], lengths[s]);
          sent.push_back(static_cast<std::uint32_t>(s));
        }
    AlignToByte(&writer);
    writer.bytes.resize(writer.bytes.size() + 4, 0);
    StateWithInput input(writer.bytes);
    DistanceTable table;
    BuildDecodeTable(lengths.data(), &table, static_cast<std::uint32_t>(n));
    for (std::uint32_t expected : sent) EXPECT_EQ(DecodeSymbol(input.state, table), expected);
  }
}

// A table set as the compressor writes it must be read back as the same
// lengths, whether it codes differences from the previous set or not.
TEST(PackTableSet, ReadsBackAsWritten) {
  std::uint8_t typical[kLzSetSize] = {};
  for (int i = 0; i < 256; ++i) typical[i] = static_cast<std::uint8_t>(7 + (i * 7) % 6);
  for (int i = 256; i < 298; i += 3) typical[i] = 9;
  for (int i = 298; i < 330; ++i) typical[i] = 5;
  std::uint8_t runs[kLzSetSize] = {};
  for (int i = 40; i < 100; ++i) runs[i] = 8;  // a long run of one nonzero length
  runs[269] = 15;
  runs[369] = 1;
  runs[346] = 1;  // zeros from 370 to the end, cut by the set's end
  std::uint8_t nudged[kLzSetSize];
  std::memcpy(nudged, typical, sizeof nudged);
  nudged[65] = 4;
  nudged[300] = 0;
  struct Case {
    const char* label;
    const std::uint8_t* previous;
    const std::uint8_t* lengths;
  } cases[] = {
      {"fresh", nullptr, typical},
      {"runs", nullptr, runs},
      {"small change keeps", typical, nudged},
      {"unrelated", runs, typical},
  };
  for (const Case& c : cases) {
    std::uint8_t previous[kLzSetSize] = {};
    if (c.previous) std::memcpy(previous, c.previous, kLzSetSize);
    std::uint8_t decoderPrevious[kLzSetSize];
    std::memcpy(decoderPrevious, previous, kLzSetSize);
    BitWriter writer{};
    WriteTableSet(&writer, c.lengths, previous);
    const std::uint64_t bits = BitsWritten(&writer);
    EXPECT_EQ(bits, TableSetBits(c.lengths, decoderPrevious)) << c.label;
    AlignToByte(&writer);
    writer.bytes.resize(writer.bytes.size() + 8, 0);
    StateWithInput input(writer.bytes);
    std::memcpy(input.state->previousLengths, decoderPrevious, kLzSetSize);
    ReadTables(input.state);
    EXPECT_EQ(std::memcmp(input.state->previousLengths, c.lengths, kLzSetSize), 0) << c.label;
    EXPECT_EQ(input.state->inputPos * 8 + input.state->inputBit, bits) << c.label;
    EXPECT_EQ(std::memcmp(previous, c.lengths, kLzSetSize), 0) << c.label;
    if (c.previous == typical) {
      const std::uint8_t none[kLzSetSize] = {};
      EXPECT_LT(bits, TableSetBits(c.lengths, none)) << "differences should be cheaper";
    }
  }
}

TEST(PackCopyClasses, SplitAsTheDecoderJoins) {
  for (std::uint32_t value = 0; value <= kMaxLengthValue; ++value) {
    const ClassCode l = SplitLengthValue(value);
    EXPECT_EQ(kLengthBase[l.classIndex] + l.extra, value);
    EXPECT_EQ(kLengthBits[l.classIndex], l.extraBitCount);
    EXPECT_LT(l.extra, 1u << l.extraBitCount);
  }
  std::vector<std::uint32_t> distances = {
      1, 2, 5, 8, 257, 0x2000, 0x2001, 0x3FFFF, 0x40000, 0x40001, kMaxCopyDistance};
  for (int d = 0; d < kDistanceClasses; ++d) {
    distances.push_back(kDistanceBase[d] + 1);
    distances.push_back(kDistanceBase[d] + (1u << kDistanceBits[d]));
  }
  for (std::uint32_t distance : distances) {
    const ClassCode c = SplitDistance(distance);
    EXPECT_EQ(kDistanceBase[c.classIndex] + 1 + c.extra, distance);
    EXPECT_EQ(kDistanceBits[c.classIndex], c.extraBitCount) << distance;
    EXPECT_LT(c.extra, 1u << c.extraBitCount) << distance;
  }
  for (std::uint32_t distance = 1; distance <= kMaxShortDistance; ++distance) {
    const ClassCode c = SplitShortDistance(distance);
    EXPECT_EQ(kShortDistanceBase[c.classIndex] + 1u + c.extra, distance);
    EXPECT_LT(c.extra, 1u << c.extraBitCount);
  }
}

// The matches of every position of `data`, asked for in order as the parsers
// ask, each handed to `check(pos, room, found, count, pairDistance)`.
template <typename Check>
void FindEveryMatch(const std::vector<std::uint8_t>& data, MatchSearch search, int depth, Check check) {
  MatchFinder finder;
  InitMatchFinder(&finder, depth, 1000, search);
  finder.data = data;
  const std::uint32_t n = static_cast<std::uint32_t>(data.size());
  MatchCandidate found[kMaxCandidates];
  for (std::uint32_t pos = 0; pos < n; ++pos) {
    const std::uint32_t room = std::min<std::uint32_t>(n - pos, kMaxCopyLength);
    std::uint32_t pair = 0;
    const int count = FindMatches(&finder, pos, room, found, &pair);
    check(pos, room, found, count, pair);
  }
}

// Brute force: how many bytes at `pos` equal those `distance` back, at most `room`.
std::uint32_t CopyLength(const std::vector<std::uint8_t>& data, std::uint32_t pos, std::uint32_t distance,
                         std::uint32_t room) {
  std::uint32_t length = 0;
  while (length < room && data[pos + length] == data[pos - distance + length]) ++length;
  return length;
}

// Chains and trees alike, searched without a depth limit.
TEST(PackMatchFinder, FindsTheNearestCopyOfEachLength) {
  std::vector<std::uint8_t> data;
  std::uint32_t state = 1;
  for (int i = 0; i < 6000; ++i) {
    state = state * 1103515245u + 12345u;
    data.push_back(static_cast<std::uint8_t>("abcab"[(state >> 16) % 5]));
  }
  for (MatchSearch search : {kHashChains, kBinaryTrees}) {
    SCOPED_TRACE(search == kBinaryTrees ? "tree" : "chains");
    FindEveryMatch(data, search, 1 << 20,
                   [&](std::uint32_t pos, std::uint32_t room, const MatchCandidate* found, int count,
                       std::uint32_t pair) {
                     // The nearest distance reaching each length.
                     std::uint32_t best = 2, expectedPair = 0;
                     std::vector<MatchCandidate> expected;
                     for (std::uint32_t distance = 1; distance <= pos; ++distance) {
                       const std::uint32_t length = CopyLength(data, pos, distance, room);
                       if (length >= 2 && expectedPair == 0 && distance <= kMaxShortDistance)
                         expectedPair = distance;
                       if (length > best) {
                         best = length;
                         expected.push_back({length, distance});
                       }
                     }
                     ASSERT_EQ(count, static_cast<int>(expected.size())) << pos;
                     for (int i = 0; i < count; ++i) {
                       EXPECT_EQ(found[i].length, expected[i].length) << pos;
                       EXPECT_EQ(found[i].distance, expected[i].distance) << pos;
                     }
                     if (room >= 2) {
                       EXPECT_EQ(pair, expectedPair) << pos;
                     }
                   });
  }
}

// A solid stream's bytes arrive in pieces, and an entry that ends up stored
// is cut back out of it. Positions near the end are entered before the bytes
// after them exist, and links into cut bytes stay behind; neither may ever
// make the finder offer bytes that differ as a copy.
TEST(PackMatchFinder, OffersOnlyRealCopiesWhileTheStreamGrowsAndIsCutBack) {
  std::uint32_t state = 11;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  for (MatchSearch search : {kHashChains, kBinaryTrees}) {
    SCOPED_TRACE(search == kBinaryTrees ? "tree" : "chains");
    MatchFinder finder;
    InitMatchFinder(&finder, 64, 24, search);
    MatchCandidate found[kMaxCandidates];
    std::uint32_t searched = 0;
    for (int piece = 0; piece < 600; ++piece) {
      const std::uint32_t kept = static_cast<std::uint32_t>(finder.data.size());
      const std::uint32_t length = 1 + next() % 120;
      for (std::uint32_t i = 0; i < length; ++i) finder.data.push_back(static_cast<std::uint8_t>("abc"[next() % 3]));
      const std::uint32_t n = static_cast<std::uint32_t>(finder.data.size());
      for (; searched < n; ++searched) {
        const std::uint32_t room = std::min<std::uint32_t>(n - searched, kMaxCopyLength);
        std::uint32_t pair = 0;
        const int count = FindMatches(&finder, searched, room, found, &pair);
        for (int i = 0; i < count; ++i) {
          ASSERT_TRUE(found[i].distance >= 1 && found[i].distance <= searched) << searched;
          ASSERT_EQ(found[i].length, CopyLength(finder.data, searched, found[i].distance, found[i].length))
              << "piece " << piece << ", position " << searched;
        }
      }
      if (next() % 4 == 0) {
        TruncateStream(&finder, kept);
        searched = kept;
      }
    }
  }
}

// The single probe looks at one candidate: what it reports must be a real
// copy of exactly the length given, and a block seen before is found again.
TEST(PackMatchFinder, SingleProbeReportsRealCopies) {
  std::vector<std::uint8_t> data;
  std::uint32_t state = 7;
  for (int i = 0; i < 4000; ++i) {
    state = state * 1103515245u + 12345u;
    // Small letters at first (many candidates, collisions), then any byte.
    data.push_back(static_cast<std::uint8_t>(i < 2000 ? "abcd"[(state >> 16) % 4] : state >> 16));
  }
  constexpr std::uint32_t kBlock = 2500, kCopyAt = 4000, kCopied = 700;
  data.insert(data.end(), data.begin() + kBlock, data.begin() + kBlock + kCopied);
  FindEveryMatch(data, kSingleProbe, 1,
                 [&](std::uint32_t pos, std::uint32_t room, const MatchCandidate* found, int count,
                     std::uint32_t) {
                   ASSERT_LE(count, 1) << pos;
                   if (pos == kCopyAt) {
                     ASSERT_EQ(count, 1);
                     EXPECT_EQ(found[0].distance, kCopyAt - kBlock);
                     EXPECT_EQ(found[0].length, room);
                   }
                   if (count == 0) return;
                   const std::uint32_t distance = found[0].distance;
                   ASSERT_TRUE(distance >= 1 && distance <= pos) << pos;
                   EXPECT_EQ(found[0].length, CopyLength(data, pos, distance, room)) << pos;
                   EXPECT_GE(found[0].length, 3u) << pos;
                 });
}

}  // namespace
