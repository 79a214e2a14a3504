/*
 * Finishes a partial byte with zero bits and counts the stream's bits, whole bytes and pending
 * ones alike.
 */
#include "pack/bit_writer.h"

void AlignToByte(BitWriter* writer) {
  if (writer->pendingCount > 0) PutBits(writer, 0, 8 - writer->pendingCount);
}

std::uint64_t BitsWritten(const BitWriter* writer) {
  return writer->bytes.size() * 8ull + static_cast<std::uint64_t>(writer->pendingCount);
}
