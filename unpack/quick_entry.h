// Quick entries: what one lookup by the next bits of the stream gives. Every
// entry has in its low five bits how many bits it consumes: the code's and,
// where a code is followed by extra bits of its own (copy lengths, distances),
// those too, so that one shift passes both. No code has length 0, so an entry
// of 0 means "a longer code". The rest depends on the table's kind:
//
//   kSymbol    bits 5..13 symbol
//   kMain      bits 5..7 extra length bits, bit 8 literal, bit 9 copy (270..297),
//              bits 12..20 symbol, bits 24..31 the literal's byte or the copy's
//              shortest length (LengthBase + 3)
//   kLength    bits 5..7 extra length bits, bits 24..31 shortest length (LengthBase + 2)
//   kDistance  bits 5..9 extra distance bits, bits 12..31 shortest distance (DistanceBase + 1)
#pragma once
#include <cstdint>

#include "unpack/code_tables.h"
#include "unpack/decode_table.h"

inline constexpr std::uint32_t kEntryBitsMask = 31;
inline constexpr std::uint32_t kMainLiteral = 1u << 8;
inline constexpr std::uint32_t kMainCopy = 1u << 9;
static_assert(kMaxCodeLength + 16 <= kEntryBitsMask, "a code and 16 extra bits");
static_assert(kDistanceBase[kDistanceClasses - 1] + 1 < 1u << 20, "distances fit bits 12..31");
static_assert(kLengthBase[kLengthClasses - 1] + kCopyMinLength <= 0xFF, "lengths fit bits 24..31");

inline std::uint32_t EntryBits(std::uint32_t entry) { return entry & kEntryBitsMask; }
inline std::uint32_t EntrySymbol(std::uint32_t entry) { return (entry >> 5) & 0x1FF; }
inline std::uint32_t MainEntrySymbol(std::uint32_t entry) { return (entry >> 12) & 0x1FF; }
inline std::uint32_t EntryByteValue(std::uint32_t entry) { return entry >> 24; }
inline std::uint32_t EntryLengthBits(std::uint32_t entry) { return (entry >> 5) & 7; }
inline std::uint32_t EntryDistanceBits(std::uint32_t entry) { return (entry >> 5) & 31; }
inline std::uint32_t EntryDistance(std::uint32_t entry) { return entry >> 12; }

// The value of the last `extra` of the EntryBits(entry) bits at the top of
// `before`, the bit register as it was before the entry's bits were consumed.
inline std::uint32_t TrailingExtraBits(std::uint64_t before, std::uint32_t entry, std::uint32_t extra) {
  return static_cast<std::uint32_t>(before >> (64 - EntryBits(entry))) & ((1u << extra) - 1);
}

// The entry for `symbol` with a code of `length` bits (1..15) in a table of `kind`.
inline std::uint32_t MakeQuickEntry(QuickKind kind, std::uint32_t symbol, std::uint32_t length) {
  switch (kind) {
    case QuickKind::kMain:
      if (symbol < kLiteralSymbols) return symbol << 24 | symbol << 12 | kMainLiteral | length;
      if (symbol >= kCopySymbol) {
        const std::uint32_t k = symbol - kCopySymbol;
        return (kLengthBase[k] + kCopyMinLength) << 24 | symbol << 12 | kMainCopy | kLengthBits[k] << 5 |
               (length + kLengthBits[k]);
      }
      return symbol << 12 | length;
    case QuickKind::kLength:
      return (kLengthBase[symbol] + kOldCopyMinLength) << 24 | kLengthBits[symbol] << 5 | (length + kLengthBits[symbol]);
    case QuickKind::kDistance:
      return (kDistanceBase[symbol] + 1) << 12 | kDistanceBits[symbol] << 5 | (length + kDistanceBits[symbol]);
    case QuickKind::kSymbol:
      break;
  }
  return symbol << 5 | length;
}
