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

// Appends the low `count` bits of `value` (0..24 bits), first bit most
// significant. Inline: every symbol of every block passes through here.
inline void PutBits(BitWriter* writer, std::uint32_t value, int count) {
  // 7 pending bits plus 24 new ones still fit the 32-bit accumulator.
  writer->pending = (writer->pending << count) | (value & ((1u << count) - 1));
  writer->pendingCount += count;
  while (writer->pendingCount >= 8) {
    writer->pendingCount -= 8;
    writer->bytes.push_back(static_cast<std::uint8_t>(writer->pending >> writer->pendingCount));
  }
  writer->pending &= (1u << writer->pendingCount) - 1;
}
// Completes the last byte with zero bits.
void AlignToByte(BitWriter* writer);
std::uint64_t BitsWritten(const BitWriter* writer);
