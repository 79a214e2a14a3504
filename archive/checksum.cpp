#include "archive/checksum.h"

#include "archive/extraction_context.h"

namespace {

constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320;  // IEEE 802.3, reflected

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
