// Collects a bit stream most significant bit first, the order the decoder
// peeks it in: bit 7 of the first byte is the stream's first bit.
#pragma once
#include <cstdint>
#include <vector>

struct BitWriter {
  std::vector<std::uint8_t> bytes;  // completed bytes
  std::uint32_t pending;            // bits not yet forming a whole byte, right-aligned
  int pendingCount;                 // how many bits `pending` holds, 0..7
};

// Appends the low `count` bits of `value` (0..24 bits), first bit most significant.
void PutBits(BitWriter* writer, std::uint32_t value, int count);
// Completes the last byte with zero bits.
void AlignToByte(BitWriter* writer);
std::uint64_t BitsWritten(const BitWriter* writer);
