// One canonical Huffman decode table, rebuilt from code lengths the stream carries.
#pragma once
#include <cstdint>

// Capacities of the decoder's tables, in symbols.
inline constexpr int kBitLengthSymbols = 19;
inline constexpr int kMainSymbols = 298;
inline constexpr int kDistanceSymbols = 48;
inline constexpr int kRepeatSymbols = 28;
inline constexpr int kChannelSymbols = 257;

inline constexpr int kMaxCodeLength = 15;
// A quick entry holds symbol << kQuickSymbolShift | code length; 0 means "longer
// than the lookup's bits" (no code has length 0).
inline constexpr int kQuickSymbolShift = 4;
static_assert(kMaxCodeLength < (1 << kQuickSymbolShift));
static_assert(kMainSymbols << kQuickSymbolShift <= 0xFFFF, "quick entries are 16 bits");

// The part of every table that does not depend on its capacity.
struct DecodeTableHead {
  std::uint32_t symbolCount;       // symbols the table was built for
  std::uint32_t limits[16];        // first left-justified 16-bit pattern past length i (clamped to 0xFFFF)
  std::uint32_t firstIndex[16];    // index in symbols of the first code of length i
};

// Codes of up to QuickBits bits decode with one lookup in `quick`; longer ones
// walk `limits`. The bits are chosen per alphabet so that nearly every symbol
// of real data takes the lookup while rebuilding it stays cheap.
template <int Capacity, int QuickBits>
struct DecodeTableOf {
  static constexpr int kQuickBits = QuickBits;
  DecodeTableHead head;
  std::uint32_t symbols[Capacity];      // symbols ordered by code length, then value
  std::uint16_t quick[1 << QuickBits];  // symbol and length by the next QuickBits bits
};

using BitLengthTable = DecodeTableOf<kBitLengthSymbols, 7>;
using MainTable = DecodeTableOf<kMainSymbols, 10>;
using DistanceTable = DecodeTableOf<kDistanceSymbols, 9>;
using RepeatTable = DecodeTableOf<kRepeatSymbols, 8>;
using ChannelTable = DecodeTableOf<kChannelSymbols, 9>;
