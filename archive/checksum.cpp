#include "archive/checksum.h"

#include "archive/extraction_context.h"

namespace {

constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320;  // IEEE 802.3, reflected

// Slicing by 8: slice[k][b] is the CRC-32 state change of byte b followed by k
// zero bytes, so eight bytes fold into the state with eight lookups at once.
// Built at first use rather than stored, to keep the setup program small.
constexpr int kSlices = 8;
struct SliceTables {
  std::uint32_t slice[kSlices][256];
};

SliceTables BuildSliceTables() {
  SliceTables tables;
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kCrc32Polynomial : c >> 1;
    tables.slice[0][i] = c;
  }
  for (int k = 1; k < kSlices; ++k) {
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t before = tables.slice[k - 1][i];
      tables.slice[k][i] = (before >> 8) ^ tables.slice[0][before & 0xFF];
    }
  }
  return tables;
}

std::uint32_t LoadLittleEndian32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Below this many bytes the byte-wise loop is as quick as any other.
constexpr std::uint32_t kSlicedMinimum = 32;

}  // namespace

void BuildCrcTable(ExtractionContext* context) {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kCrc32Polynomial : c >> 1;
    context->crcTable[i] = c;
  }
}

std::uint32_t Crc32Update(const ExtractionContext* context, std::uint32_t state,
                          const std::uint8_t* data, std::uint32_t count) {
  if (count >= kSlicedMinimum) {
    static const SliceTables tables = BuildSliceTables();
    const auto& t = tables.slice;
    for (; count >= kSlices; count -= kSlices, data += kSlices) {
      const std::uint32_t low = LoadLittleEndian32(data) ^ state;
      const std::uint32_t high = LoadLittleEndian32(data + 4);
      state = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    state = context->crcTable[(state ^ data[i]) & 0xFF] ^ (state >> 8);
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

std::uint32_t ChecksumUpdate(const ExtractionContext* context, std::uint32_t state,
                             const std::uint8_t* data, std::uint32_t count, int kind) {
  if (kind == kChecksum16) return Checksum16Update(static_cast<std::uint16_t>(state), data, count);
  return Crc32Update(context, state, data, count);
}
