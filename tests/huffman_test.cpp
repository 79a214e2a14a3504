// Huffman tables: the quick lookup must decode exactly as the comparison walk
// over `limits` for every 16-bit pattern, whatever lengths the stream carries
// (over-full, incomplete, single-symbol, all zero) and whatever an earlier
// build left in `symbols`; where its entries hold what a symbol stands for
// (a literal's byte, a length or distance base and its extra bits), they must
// hold it for the symbol that the walk finds.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "decoder_test_support.h"
#include "unpack/huffman.h"

namespace {

struct Decoded {
  std::uint32_t symbol;
  std::uint32_t bits;
};

// The decoding rule written out plainly: the smallest length whose limit lies
// above the pattern, the index from the first pattern of that length.
template <typename Table>
Decoded ReferenceDecode(const Table& table, std::uint32_t pattern) {
  const std::uint32_t v = pattern & 0xFFFE;
  std::uint32_t length = 15;
  for (std::uint32_t i = 1; i <= 14; ++i) {
    if (v < table.head.limits[i]) {
      length = i;
      break;
    }
  }
  std::uint32_t index = ((v - table.head.limits[length - 1]) >> (16 - length)) + table.head.firstIndex[length];
  if (index >= table.head.symbolCount) index = 0;
  return {table.symbols[index], length};
}

template <typename Table>
Decoded DecodeAt(UnpackState* state, const Table& table, std::uint32_t pattern) {
  state->inputBuffer[0] = static_cast<std::uint8_t>(pattern >> 8);
  state->inputBuffer[1] = static_cast<std::uint8_t>(pattern);
  state->inputBuffer[2] = 0;
  state->inputPos = 0;
  state->inputBit = 0;
  const std::uint32_t symbol = DecodeSymbol(state, table);
  return {symbol, state->inputPos * 8 + state->inputBit};
}

template <typename Table>
void ExpectDecodesLikeReference(UnpackState* state, const Table& table,
                                const char* what) {
  for (std::uint32_t pattern = 0; pattern < 0x10000; ++pattern) {
    const Decoded walked = ReferenceDecode(table, pattern);
    const std::uint32_t entry = LookUpEntry(table, pattern);
    if (entry != MakeQuickEntry(Table::kKind, walked.symbol, pattern >> (16 - walked.bits), walked.bits)) {
      ADD_FAILURE() << what << ": pattern " << pattern << " looks up entry " << entry << ", expected the one of symbol "
                    << walked.symbol << "/" << walked.bits << " bits";
      return;
    }
    const Decoded fast = DecodeAt(state, table, pattern);
    const Decoded reference = ReferenceDecode(table, pattern);
    if (fast.symbol != reference.symbol || fast.bits != reference.bits) {
      ADD_FAILURE() << what << ": pattern " << pattern << " gives symbol " << fast.symbol << "/"
                    << fast.bits << " bits, expected " << reference.symbol << "/" << reference.bits;
      return;
    }
  }
}

TEST(HuffmanTables, SmallCodesDecodeAsCanonicalCodes) {
  auto state = MakeDecoderState();
  MainTable& table = state->mainTable;

  const std::uint8_t twoSymbols[] = {1, 1};
  BuildDecodeTable(twoSymbols, &table, 2);
  EXPECT_EQ(table.head.limits[1], 0xFFFFu);
  EXPECT_EQ(DecodeAt(state.get(), table, 0x0000).symbol, 0u);
  EXPECT_EQ(DecodeAt(state.get(), table, 0x7FFF).bits, 1u);
  EXPECT_EQ(DecodeAt(state.get(), table, 0x8000).symbol, 1u);
  EXPECT_EQ(DecodeAt(state.get(), table, 0xFFFF).bits, 1u);

  // Codes 00, 01, 10, 110, 111.
  const std::uint8_t fiveSymbols[] = {2, 2, 2, 3, 3};
  BuildDecodeTable(fiveSymbols, &table, 5);
  EXPECT_EQ(table.head.limits[2], 0xC000u);
  EXPECT_EQ(table.head.limits[3], 0xFFFFu);
  const struct { std::uint32_t pattern, symbol, bits; } cases[] = {
      {0x0000, 0, 2}, {0x4000, 1, 2}, {0x8000, 2, 2}, {0xC000, 3, 3}, {0xE000, 4, 3}, {0xFFFF, 4, 3}};
  for (const auto& c : cases) {
    const Decoded d = DecodeAt(state.get(), table, c.pattern);
    EXPECT_EQ(d.symbol, c.symbol) << c.pattern;
    EXPECT_EQ(d.bits, c.bits) << c.pattern;
  }
}

TEST(HuffmanTables, AllZeroLengthsTakeFifteenBitsAndKeepStaleSymbols) {
  auto state = MakeDecoderState();
  RepeatTable& table = state->repeatTable;
  std::vector<std::uint8_t> lengths(kRepeatSymbols, 5);
  BuildDecodeTable(lengths.data(), &table, kRepeatSymbols);
  std::vector<std::uint8_t> zeros(kRepeatSymbols, 0);
  BuildDecodeTable(zeros.data(), &table, kRepeatSymbols);
  for (std::uint32_t pattern : {0x0000u, 0x1234u, 0xFFFFu}) {
    const Decoded d = DecodeAt(state.get(), table, pattern);
    EXPECT_EQ(d.bits, 15u);
    // Index (pattern >> 1) lands inside the table only for small patterns;
    // those return what the earlier build left there.
    const std::uint32_t index = (pattern & 0xFFFE) >> 1;
    EXPECT_EQ(d.symbol, index < kRepeatSymbols ? table.symbols[index] : table.symbols[0]);
  }
  ExpectDecodesLikeReference(state.get(), table, "all zero");
}

// The walk and the quick lookup both read `symbols`, so its order is checked
// on its own: the coded symbols of each length, in ascending order, from that
// length's first index on.
template <typename Table>
void ExpectCanonicalOrder(const Table& table, const std::vector<std::uint8_t>& lengths, std::uint32_t n,
                          const char* what) {
  for (std::uint32_t length = 1; length <= 15; ++length) {
    std::uint32_t at = table.head.firstIndex[length];
    for (std::uint32_t s = 0; s < n; ++s) {
      if ((lengths[s] & 15) != length) continue;
      if (table.symbols[at] != s) {
        ADD_FAILURE() << what << ": symbols[" << at << "] is " << table.symbols[at] << ", expected " << s
                      << " (length " << length << ")";
        return;
      }
      ++at;
    }
  }
}

// Lengths of a complete code, made by splitting random leaves of a code tree.
std::vector<std::uint8_t> CompleteLengths(std::mt19937* random, int symbols, int coded) {
  std::vector<std::uint8_t> leaves = {1, 1};
  while (static_cast<int>(leaves.size()) < coded) {
    const std::size_t pick = (*random)() % leaves.size();
    if (leaves[pick] == 15) continue;
    ++leaves[pick];
    leaves.push_back(leaves[pick]);
  }
  std::vector<std::uint8_t> lengths(symbols, 0);
  std::vector<int> order(symbols);
  for (int i = 0; i < symbols; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), *random);
  for (std::size_t i = 0; i < leaves.size(); ++i) lengths[order[i]] = leaves[i];
  return lengths;
}

template <int Capacity, int QuickBits, QuickKind Kind>
void CheckRandomSets(UnpackState* state, DecodeTableOf<Capacity, QuickBits, Kind>* table, std::uint32_t seed,
                     int rounds) {
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::uint8_t> lengths(Capacity, 0);
    const char* kind = "";
    switch (round % 6) {
      case 0:  // complete
        lengths = CompleteLengths(&random, Capacity, 2 + static_cast<int>(random() % (Capacity - 1)));
        kind = "complete";
        break;
      case 1:  // incomplete: a complete code with some codes taken out
        lengths = CompleteLengths(&random, Capacity, 2 + static_cast<int>(random() % (Capacity - 1)));
        for (auto& length : lengths) if (random() % 3 == 0) length = 0;
        kind = "incomplete";
        break;
      case 2:  // over-full: short codes for far too many symbols
        for (auto& length : lengths) length = static_cast<std::uint8_t>(1 + random() % 6);
        kind = "over-full";
        break;
      case 3:  // any lengths at all, high bits included (only the low four count)
        for (auto& length : lengths) length = static_cast<std::uint8_t>(random());
        kind = "random bytes";
        break;
      case 4:  // a single coded symbol
        lengths[random() % Capacity] = static_cast<std::uint8_t>(1 + random() % 15);
        kind = "single";
        break;
      default:  // nothing coded
        kind = "all zero";
        break;
    }
    // Fewer symbols than the capacity leave older entries of `symbols` stale.
    const std::uint32_t n = round % 4 == 3 ? 1 + random() % Capacity : Capacity;
    BuildDecodeTable(lengths.data(), table, n);
    ExpectCanonicalOrder(*table, lengths, n, kind);
    ExpectDecodesLikeReference(state, *table, kind);
  }
}

TEST(HuffmanTables, QuickLookupMatchesComparisonWalkForEveryPattern) {
  auto state = MakeDecoderState();
  CheckRandomSets(state.get(), &state->mainTable, 1, 60);
  CheckRandomSets(state.get(), &state->bitLengthTable, 2, 30);
  CheckRandomSets(state.get(), &state->distanceTable, 3, 30);
  CheckRandomSets(state.get(), &state->channelTables[2], 4, 30);
  CheckRandomSets(state.get(), &state->repeatTable, 5, 30);
}

TEST(HuffmanTables, FreshTableDecodesSymbolZero) {
  auto state = MakeDecoderState();
  const Decoded d = DecodeAt(state.get(), state->distanceTable, 0x4321);
  EXPECT_EQ(d.symbol, 0u);
  EXPECT_EQ(d.bits, 15u);
}

}  // namespace
