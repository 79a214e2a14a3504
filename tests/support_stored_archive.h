// A tiny writer of RAR 2.0 archives with stored entries, for tests: every
// header carries a correct CRC unless a test asks otherwise, and the archive can
// be placed after any prefix (a stand-in for the setup program's image).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// CRC-32 worked out bit by bit: an independent reference for the table-driven
// code under test.
std::uint32_t ReferenceCrc32(const std::string& data);

struct StoredEntry {
  std::string name;
  std::string data;                    // the packed bytes; stored, so also the file's content
  std::uint32_t attributes = 0x20;
  std::uint32_t dosTime = 0x2C820000;  // DOS date 0x2C82 (2 April 2002), time 00:00:00
  std::uint16_t flags = 0;             // besides the long-block flag 0x8000 every entry has
  std::uint8_t hostOs = 2;             // Win32
  std::uint8_t version = 20;
  std::uint8_t method = '0';
  std::optional<std::uint32_t> crc;            // the stored file CRC; default: CRC-32 of data
  std::optional<std::int32_t> unpackedSize;    // default: data.size()
  std::optional<std::uint16_t> headerCrc;      // default: the correct one
  std::optional<std::uint16_t> headerSize;     // default: 32 + name + headerExtra
  std::string headerExtra;             // bytes after the name inside the header, like a comment
  std::vector<std::string> blocksBefore;  // whole blocks (MakeBlock) placed before this entry
};

struct StoredArchive {
  std::string prefix;          // bytes before the marker block
  std::uint16_t mainFlags = 0;
  std::string mainExtra;       // bytes after the 13 fixed main-header bytes
  std::vector<StoredEntry> entries;
  std::vector<std::string> trailingBlocks;  // whole blocks after the last entry
};

// An entry with the given name and data and every other field at its default.
StoredEntry Stored(std::string name, std::string data);

inline constexpr char kMarkerBlockBytes[] = "Rar!\x1a\x07";  // with its terminator: the 7-byte marker

// One block with a correct header CRC over everything but the CRC itself:
// type, flags, size, then `headerRest`. Non-empty `data` follows the header,
// with the long-block flag set and its size stored first in `headerRest`'s place.
std::string MakeBlock(std::uint8_t type, std::uint16_t flags, const std::string& headerRest,
                      const std::string& data = "");
// The file header of `entry` (fixed part, name, headerExtra), without its data.
std::string FileHeaderBytes(const StoredEntry& entry);
// Marker, main header, entries with their data, trailing blocks, after the prefix.
std::string BuildStoredArchive(const StoredArchive& archive);
// Overwrites `bytes` bytes (little-endian `value`) at `offset` in the file
// header that starts at `blockStart` of `file`, then gives the header the CRC
// that matches: a header that is consistent but states what it should not.
void PatchFileHeader(std::string& file, std::size_t blockStart, std::size_t offset, std::uint32_t value,
                     int bytes);

// A PE32 image of `imageSize` bytes (at least 0x200) with no sections, whose
// data directory's security entry names a certificate table of `tableSize`
// bytes at file offset `tableOffset`: the executable a signed setup starts with.
std::string SignedPeImage(std::size_t imageSize, std::uint32_t tableOffset, std::uint32_t tableSize);
