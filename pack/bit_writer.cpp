#include "pack/bit_writer.h"

void PutBits(BitWriter* writer, std::uint32_t value, int count) {
  // 7 pending bits plus 24 new ones still fit the 32-bit accumulator.
  writer->pending = (writer->pending << count) | (value & ((1u << count) - 1));
  writer->pendingCount += count;
  while (writer->pendingCount >= 8) {
    writer->pendingCount -= 8;
    writer->bytes.push_back(static_cast<std::uint8_t>(writer->pending >> writer->pendingCount));
  }
  writer->pending &= (1u << writer->pendingCount) - 1;
}

void AlignToByte(BitWriter* writer) {
  if (writer->pendingCount > 0) PutBits(writer, 0, 8 - writer->pendingCount);
}

std::uint64_t BitsWritten(const BitWriter* writer) {
  return writer->bytes.size() * 8ull + static_cast<std::uint64_t>(writer->pendingCount);
}
