// CRC-32 (headers and 2.0-format data) and the 16-bit rotating checksum
// (old-format data). No routine applies a start value or final complement:
// callers supply the start and compare the state in the form they need.
#pragma once
#include <cstdint>

struct ExtractionContext;

inline constexpr int kChecksum16 = 1;  // any other kind selects CRC-32
inline constexpr int kChecksumCrc32 = 2;

// Fills crcTable with the reflected table of polynomial 0xEDB88320, and
// crcSlices from it for the eight-bytes-at-a-time path.
void BuildCrcTable(ExtractionContext* context);
std::uint32_t Crc32Update(const ExtractionContext* context, std::uint32_t state,
                          const std::uint8_t* data, std::uint32_t count);
std::uint16_t Checksum16Update(std::uint16_t state, const std::uint8_t* data, std::uint32_t count);
std::uint32_t ChecksumUpdate(const ExtractionContext* context, std::uint32_t state,
                             const std::uint8_t* data, std::uint32_t count, int kind);
