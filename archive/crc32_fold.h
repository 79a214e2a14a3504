// CRC-32 by carry-less multiplication: 64 bytes at a time are folded into four
// 128-bit remainders, which are then reduced to the 32-bit state. Only x86
// processors with the carry-less multiply instruction have it; Crc32Update
// asks Crc32FoldAvailable first and otherwise slices through tables.
#pragma once
#include <cstdint>

// Data shorter than this is not worth the set-up of the fold.
inline constexpr std::uint32_t kCrc32FoldMinimum = 64;

// True when this processor can run Crc32Fold.
bool Crc32FoldAvailable();
// The state after the first (count & ~15) bytes of data, count >= kCrc32FoldMinimum.
// Same state convention as Crc32Update: no start value, no final complement.
std::uint32_t Crc32Fold(std::uint32_t state, const std::uint8_t* data, std::uint32_t count);
