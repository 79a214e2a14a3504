// One canonical Huffman decode table, rebuilt from code lengths the stream carries.
#pragma once
#include <cstdint>

// Capacities of the decoder's tables, in symbols.
inline constexpr int kBitLengthSymbols = 19;
inline constexpr int kMainSymbols = 298;
inline constexpr int kDistanceSymbols = 48;
inline constexpr int kRepeatSymbols = 28;
inline constexpr int kChannelSymbols = 257;

template <int Capacity>
struct DecodeTableOf {
  std::uint32_t symbolCount;       // symbols the table was built for
  std::uint32_t limits[16];        // first left-justified 16-bit pattern past length i (clamped to 0xFFFF)
  std::uint32_t firstIndex[16];    // index in symbols of the first code of length i
  std::uint32_t symbols[Capacity]; // symbols ordered by code length, then value
};

using BitLengthTable = DecodeTableOf<kBitLengthSymbols>;
using MainTable = DecodeTableOf<kMainSymbols>;
using DistanceTable = DecodeTableOf<kDistanceSymbols>;
using RepeatTable = DecodeTableOf<kRepeatSymbols>;
using ChannelTable = DecodeTableOf<kChannelSymbols>;
