// Quick entries: what one lookup by the next bits of the stream gives. Every
// entry has in its low six bits how many bits it consumes: the code's and,
// where a code is followed by extra bits of its own (copy lengths, distances),
// those too, so that one shift passes both. No code has length 0, so an entry
// of 0 means "a longer code". The rest depends on the table's kind:
//
//   kSymbol    bits 6..14 symbol
//   kMain      bit 8 literal, bit 9 copy (270..297), bit 10 old-distance copy
//              (257..260); a literal: bits 12..20 symbol, bits 24..31 its
//              byte; a copy: bits 11..31 its length offset (below); others:
//              bits 12..20 symbol
//   kLength    bits 6..31 length offset (LengthBase + 2)
//   kDistance  bits 6..31 distance offset (DistanceBase + 1)
//
// Six bits for the count, where five would hold it, because a 64-bit shift
// takes its count modulo 64: the register shifts by the entry itself, without
// a mask on the decoder's longest chain of dependent instructions.
//
// An offset is the shortest value less the code shifted past its extra bits,
// signed: the code and its extra bits read as one number, as a single shift of
// the bit register gives them, then add up to the value without a mask.
#pragma once
#include <cstdint>

#include "unpack/code_tables.h"
#include "unpack/decode_table.h"

inline constexpr std::uint32_t kEntryBitsMask = 63;
inline constexpr std::uint32_t kMainLiteral = 1u << 8;
inline constexpr std::uint32_t kMainCopy = 1u << 9;
inline constexpr std::uint32_t kMainOldDistance = 1u << 10;
static_assert(kMaxCodeLength + 16 <= kEntryBitsMask, "a code and 16 extra bits");
static_assert(kMainLiteral > kEntryBitsMask, "flags above the count");
// A copy's offset lies above -(1 << 20) (15 code bits and 5 extra bits), within
// the 21 bits from bit 11.
static_assert(kMaxCodeLength + 5 <= 20 && kLengthBase[kLengthClasses - 1] + kCopyMinLength < 1u << 20);
inline constexpr int kMainOffsetShift = 11;
inline constexpr int kOffsetShift = 6;
// A distance's offset may need 32 bits for a long code (15 code bits and 16
// extra bits); kept to 26, the sum is right modulo 1 << 26, above every distance.
inline constexpr std::uint32_t kDistanceValueMask = (1u << 26) - 1;
static_assert(kDistanceBase[kDistanceClasses - 1] + (1u << 16) <= kDistanceValueMask);

inline std::uint32_t EntryBits(std::uint32_t entry) { return entry & kEntryBitsMask; }
inline std::uint32_t EntrySymbol(std::uint32_t entry) { return (entry >> 6) & 0x1FF; }
inline std::uint32_t MainEntrySymbol(std::uint32_t entry) { return (entry >> 12) & 0x1FF; }
inline std::uint32_t EntryByteValue(std::uint32_t entry) { return entry >> 24; }

// The value an entry with an offset at `shift` stands for: the offset plus the
// EntryBits(entry) bits at the top of `before`, the bit register as it was
// before they were consumed.
template <int Shift>
inline std::uint32_t EntryValue(std::uint64_t before, std::uint32_t entry) {
  const auto offset = static_cast<std::uint32_t>(static_cast<std::int32_t>(entry) >> Shift);
  return offset + static_cast<std::uint32_t>(before >> (64 - EntryBits(entry)));
}

// The entry for `symbol` with the code `code` of `length` bits (1..15) in a
// table of `kind`.
inline std::uint32_t MakeQuickEntry(QuickKind kind, std::uint32_t symbol, std::uint32_t code, std::uint32_t length) {
  // The offset of a value whose `extra` bits follow the code.
  const auto offsetOf = [code](std::uint32_t shortest, std::uint32_t extra) { return shortest - (code << extra); };
  switch (kind) {
    case QuickKind::kMain:
      if (symbol < kLiteralSymbols) return symbol << 24 | symbol << 12 | kMainLiteral | length;
      if (symbol >= kCopySymbol) {
        const std::uint32_t k = symbol - kCopySymbol;
        return offsetOf(kLengthBase[k] + kCopyMinLength, kLengthBits[k]) << kMainOffsetShift | kMainCopy |
               (length + kLengthBits[k]);
      }
      if (symbol >= kOldDistanceSymbol && symbol < kShortCopySymbol) return symbol << 12 | kMainOldDistance | length;
      return symbol << 12 | length;
    case QuickKind::kLength:
      return offsetOf(kLengthBase[symbol] + kOldCopyMinLength, kLengthBits[symbol]) << kOffsetShift |
             (length + kLengthBits[symbol]);
    case QuickKind::kDistance:
      return offsetOf(kDistanceBase[symbol] + 1, kDistanceBits[symbol]) << kOffsetShift |
             (length + kDistanceBits[symbol]);
    case QuickKind::kSymbol:
      break;
  }
  return symbol << 6 | length;
}
