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
// Codes of up to this many bits decode with one lookup in `quick`; longer ones
// walk `limits`. 10 bits covers nearly every symbol of real data while the
// lookup stays at 2 KiB per table.
inline constexpr int kQuickBits = 10;
// A quick entry holds symbol << kQuickSymbolShift | code length; 0 means "longer
// than kQuickBits" (no code has length 0).
inline constexpr int kQuickSymbolShift = 4;
static_assert(kMaxCodeLength < (1 << kQuickSymbolShift));
static_assert(kMainSymbols << kQuickSymbolShift <= 0xFFFF, "quick entries are 16 bits");

// The part of every table that does not depend on its capacity.
struct DecodeTableHead {
  std::uint32_t symbolCount;       // symbols the table was built for
  std::uint32_t limits[16];        // first left-justified 16-bit pattern past length i (clamped to 0xFFFF)
  std::uint32_t firstIndex[16];    // index in symbols of the first code of length i
  std::uint16_t quick[1 << kQuickBits];  // decoded symbol and length by the next kQuickBits bits
};

template <int Capacity>
struct DecodeTableOf {
  DecodeTableHead head;
  std::uint32_t symbols[Capacity]; // symbols ordered by code length, then value
};

using BitLengthTable = DecodeTableOf<kBitLengthSymbols>;
using MainTable = DecodeTableOf<kMainSymbols>;
using DistanceTable = DecodeTableOf<kDistanceSymbols>;
using RepeatTable = DecodeTableOf<kRepeatSymbols>;
using ChannelTable = DecodeTableOf<kChannelSymbols>;
