#include "archive/archive_end.h"

#include "common/little_endian.h"

namespace {

constexpr int kPeOffsetField = 0x3C;  // in the MZ header: where "PE\0\0" stands
constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0" read little-endian
constexpr int kCoffHeaderSize = 20;
constexpr int kOptionalSizeField = 16;  // in the COFF header: size of the optional header
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// In the optional header: the count of data-directory entries, which follow it.
constexpr int kDirectoryCountPe32 = 92;
constexpr int kDirectoryCountPe32Plus = 108;
// Entry 4 of the data directory; unlike the others its address is a file
// offset, since the table is not loaded into memory.
constexpr std::uint32_t kSecurityEntry = 4;
constexpr int kDirectoryEntrySize = 8;
// Signature, COFF header and an optional header up to the security entry.
constexpr int kHeadersRead = 4 + kCoffHeaderSize + kDirectoryCountPe32Plus + 4 + 5 * kDirectoryEntrySize;

bool ReadAt(const ArchiveInput& input, std::int64_t offset, std::uint8_t* buffer, std::uint32_t count) {
  return SeekInput(input, offset) == 0 && ReadInput(input, buffer, count) == static_cast<std::int32_t>(count);
}

std::int64_t SecurityTableOffset(const ArchiveInput& input) {
  std::uint8_t mz[kPeOffsetField + 4];
  if (!ReadAt(input, 0, mz, sizeof mz) || mz[0] != 'M' || mz[1] != 'Z') return -1;
  const std::uint32_t peOffset = LoadLittleEndian32(mz + kPeOffsetField);
  std::uint8_t pe[kHeadersRead] = {};
  // A PE32 optional header may end before the whole buffer: what was read counts.
  if (SeekInput(input, peOffset) != 0) return -1;
  const std::int32_t got = ReadInput(input, pe, sizeof pe);
  if (got < 4 + kCoffHeaderSize + 2 || LoadLittleEndian32(pe) != kPeSignature) return -1;
  const std::uint8_t* optional = pe + 4 + kCoffHeaderSize;
  const std::uint32_t optionalSize = LoadLittleEndian16(pe + 4 + kOptionalSizeField);
  const std::uint16_t magic = LoadLittleEndian16(optional);
  if (magic != kPe32Magic && magic != kPe32PlusMagic) return -1;
  const int countField = magic == kPe32Magic ? kDirectoryCountPe32 : kDirectoryCountPe32Plus;
  const std::uint32_t entryStart = countField + 4 + kSecurityEntry * kDirectoryEntrySize;
  const std::uint32_t entryEnd = entryStart + kDirectoryEntrySize;
  if (optionalSize < entryEnd || 4 + kCoffHeaderSize + entryEnd > static_cast<std::uint32_t>(got) ||
      LoadLittleEndian32(optional + countField) <= kSecurityEntry) {
    return -1;
  }
  const std::uint32_t offset = LoadLittleEndian32(optional + entryStart);
  const std::uint32_t size = LoadLittleEndian32(optional + entryStart + 4);
  return offset != 0 && size != 0 ? offset : -1;
}

}  // namespace

std::int64_t CertificateTableStart(const ArchiveInput& input) {
  const std::int64_t position = TellInput(input);
  const std::int64_t offset = SecurityTableOffset(input);
  SeekInput(input, position);
  return offset;
}

bool InputReaches(const ArchiveInput& input, std::int64_t end) {
  if (end <= 0) return end == 0;
  const std::int64_t position = TellInput(input);
  std::uint8_t byte;
  const bool reached = SeekInput(input, end - 1) == 0 && ReadInput(input, &byte, 1) == 1;
  SeekInput(input, position);
  return reached;
}
