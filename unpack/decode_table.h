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

// The part of every table that does not depend on its capacity.
struct DecodeTableHead {
  std::uint32_t symbolCount;       // symbols the table was built for
  std::uint32_t limits[16];        // first left-justified 16-bit pattern past length i (clamped to 0xFFFF)
  std::uint32_t firstIndex[16];    // index in symbols of the first code of length i
};

// What a table's quick entries hold besides the code length (unpack/quick_entry.h
// gives the layouts): the symbol itself, or for the tables the fast loop reads,
// what the symbol stands for, so that a step needs no second lookup.
enum class QuickKind : std::uint8_t {
  kSymbol,    // the symbol
  kMain,      // a literal's byte, a copy's length base and extra bits, or the symbol
  kDistance,  // the distance base and extra bits
  kLength,    // an old-distance copy's length base and extra bits
};

// Codes of up to QuickBits bits decode with one lookup in `quick`; longer ones
// walk `limits`. The bits are chosen per alphabet so that nearly every symbol
// of real data takes the lookup while rebuilding it stays cheap.
template <int Capacity, int QuickBits, QuickKind Kind>
struct DecodeTableOf {
  static constexpr int kQuickBits = QuickBits;
  static constexpr QuickKind kKind = Kind;
  DecodeTableHead head;
  std::uint32_t symbols[Capacity];      // symbols ordered by code length, then value
  std::uint32_t quick[1 << QuickBits];  // entry by the next QuickBits bits; 0: a longer code
};

using BitLengthTable = DecodeTableOf<kBitLengthSymbols, 7, QuickKind::kSymbol>;
using MainTable = DecodeTableOf<kMainSymbols, 10, QuickKind::kMain>;
using DistanceTable = DecodeTableOf<kDistanceSymbols, 9, QuickKind::kDistance>;
using RepeatTable = DecodeTableOf<kRepeatSymbols, 8, QuickKind::kLength>;
using ChannelTable = DecodeTableOf<kChannelSymbols, 9, QuickKind::kSymbol>;
