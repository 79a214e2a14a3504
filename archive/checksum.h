// CRC-32 (headers and 2.0-format data) and the 16-bit rotating checksum
// (old-format data). No routine applies a start value or final complement:
// callers supply the start and compare the state in the form they need.
#pragma once
#include <cstdint>

// The lookup tables of the reflected CRC-32 of polynomial 0xEDB88320.
struct Crc32Table {
  std::uint32_t bytes[256];      // the CRC of each byte value
  std::uint32_t slices[7][256];  // slices[k - 1][b]: byte b followed by k zero bytes, for 8 bytes at a time
};

inline constexpr int kChecksum16 = 1;  // any other kind selects CRC-32
inline constexpr int kChecksumCrc32 = 2;

void BuildCrcTable(Crc32Table* table);
std::uint32_t Crc32Update(const Crc32Table* table, std::uint32_t state, const std::uint8_t* data,
                          std::uint32_t count);
// Crc32Update through the tables alone, on any processor.
std::uint32_t Crc32UpdateSliced(const Crc32Table* table, std::uint32_t state, const std::uint8_t* data,
                                std::uint32_t count);
std::uint16_t Checksum16Update(std::uint16_t state, const std::uint8_t* data, std::uint32_t count);
std::uint32_t ChecksumUpdate(const Crc32Table* table, std::uint32_t state, const std::uint8_t* data,
                             std::uint32_t count, int kind);
