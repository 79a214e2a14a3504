/*
 * Keeps running checksums over data: CRC-32 through tables that BuildCrcTable fills and every CRC
 * routine reads, so it must run first, and the 16-bit add-and-rotate sum. Crc32Update gives whole
 * 16-byte blocks to the carry-less fold when the processor has it and the data is long enough, and
 * the sliced table loop takes the rest. ChecksumUpdate picks the sum by kind.
 */
#include "archive/checksum.h"

#include "archive/crc32_fold.h"
#include "common/little_endian.h"

namespace {

constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320;  // IEEE 802.3, reflected

// Slicing by 8: eight bytes fold into the state with eight lookups at once,
// `bytes` for the last byte and slices[k - 1] for the byte k places before it.
constexpr int kSlices = 8;

// Below this many bytes the byte-wise loop is as quick as any other.
constexpr std::uint32_t kSlicedMinimum = 32;

}  // namespace

void BuildCrcTable(Crc32Table* table) {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Shifts the byte out bit by bit, XORing in the polynomial whenever a 1 bit leaves, so
    // bytes[i] is the CRC of byte i from a zero state.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kCrc32Polynomial : c >> 1;
    table->bytes[i] = c;
  }
  for (int k = 1; k < kSlices; ++k) {
    const std::uint32_t* before = k == 1 ? table->bytes : table->slices[k - 2];
    for (int i = 0; i < 256; ++i) {
      // Each slice extends the one before by one zero byte: its low byte is shifted out and folded
      // back in through bytes.
      table->slices[k - 1][i] = (before[i] >> 8) ^ table->bytes[before[i] & 0xFF];
    }
  }
}

std::uint32_t Crc32Update(const Crc32Table* table, std::uint32_t state, const std::uint8_t* data,
                          std::uint32_t count) {
  if (count >= kCrc32FoldMinimum && Crc32FoldAvailable()) {
    state = Crc32Fold(state, data, count);
    // The fold takes only whole 16-byte blocks; count 100 folds 96 bytes and leaves 4 for the
    // table loop.
    const std::uint32_t folded = count & ~15u;
    data += folded;
    count -= folded;
  }
  return Crc32UpdateSliced(table, state, data, count);
}

std::uint32_t Crc32UpdateSliced(const Crc32Table* table, std::uint32_t state, const std::uint8_t* data,
                                std::uint32_t count) {
  if (count >= kSlicedMinimum) {
    const std::uint32_t* t0 = table->bytes;
    const std::uint32_t (*t)[256] = table->slices;  // t[k - 1]: k bytes further back
    for (; count >= kSlices; count -= kSlices, data += kSlices) {
      // The state XORs into the first four bytes; byte 0 has seven bytes after it, so it goes
      // through t[6].
      const std::uint32_t low = LoadLittleEndian32(data) ^ state;
      const std::uint32_t high = LoadLittleEndian32(data + 4);
      state = t[6][low & 0xFF] ^ t[5][(low >> 8) & 0xFF] ^ t[4][(low >> 16) & 0xFF] ^ t[3][low >> 24] ^
              t[2][high & 0xFF] ^ t[1][(high >> 8) & 0xFF] ^ t[0][(high >> 16) & 0xFF] ^ t0[high >> 24];
    }
  }
  // Under 8 bytes remain after the sliced loop, or all of a short input.
  for (std::uint32_t i = 0; i < count; ++i) {
    state = table->bytes[(state ^ data[i]) & 0xFF] ^ (state >> 8);
  }
  return state;
}

std::uint16_t Checksum16Update(std::uint16_t state, const std::uint8_t* data, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    state = static_cast<std::uint16_t>(state + data[i]);
    state = static_cast<std::uint16_t>((state << 1) | (state >> 15));
  }
  return state;
}

std::uint32_t ChecksumUpdate(const Crc32Table* table, std::uint32_t state, const std::uint8_t* data,
                             std::uint32_t count, int kind) {
  // Only the low 16 bits of the state are used and returned for this kind.
  if (kind == kChecksum16) return Checksum16Update(static_cast<std::uint16_t>(state), data, count);
  return Crc32Update(table, state, data, count);
}
