// Whole-result lookups for the decoder's fast loop. One entry, found by the
// next bits of the stream, says everything the loop needs of them: a literal, or a copy's length class already turned into its base length and
// extra-bit count, or a distance class turned into its base distance. Built
// from a table's quick lookup, so they decode exactly what DecodePattern does.
// (Two literals per entry were tried: with lookups this short, few literal
// pairs fit, and the second pass over the table cost what they saved.)
#pragma once
#include <cstdint>

#include "unpack/decode_table.h"

// Main entries. 0: the code is longer than the lookup (decode it the slow way).
// Otherwise bits 0..4 are the code's length (bit 5 is clear, so the low six
// bits are a shift count as they stand), and:
//   literal (bit 31): bits 8..15 the byte;
//   copy command (bit 30): bits 8..12 the length's extra bits, 16..24 its base
//     with the shortest copy added;
//   any other symbol: bits 16..24 the symbol.
inline constexpr std::uint32_t kFastLiteral = 1u << 31;
inline constexpr std::uint32_t kFastCopy = 1u << 30;
inline constexpr int kMainFastBits = MainTable::kQuickBits;
inline constexpr std::uint32_t FastBits(std::uint32_t entry) { return entry & 63; }
inline constexpr std::uint32_t FastLiteralByte(std::uint32_t entry) { return (entry >> 8) & 0xFF; }
inline constexpr std::uint32_t FastExtraBits(std::uint32_t entry) { return (entry >> 8) & 31; }
inline constexpr std::uint32_t FastValue(std::uint32_t entry) { return (entry >> 16) & 0x1FF; }
static_assert(kMaxCodeLength < 32);

// Distance entries. 0: the code is longer than the lookup. Otherwise bits 0..4
// are the code's length, 5..9 the extra bits, 10..31 the base distance plus one.
inline constexpr int kDistanceFastBits = DistanceTable::kQuickBits;
inline constexpr std::uint32_t DistanceFastBits(std::uint32_t entry) { return entry & 31; }
inline constexpr std::uint32_t DistanceFastExtraBits(std::uint32_t entry) { return (entry >> 5) & 31; }
inline constexpr std::uint32_t DistanceFastBase(std::uint32_t entry) { return entry >> 10; }

struct FastTables {
  std::uint32_t main[1 << kMainFastBits];
  std::uint32_t distance[1 << kDistanceFastBits];
};

// Rebuilds both from the quick lookups of freshly built tables.
void BuildFastTables(const MainTable& main, const DistanceTable& distance, FastTables* fast);
