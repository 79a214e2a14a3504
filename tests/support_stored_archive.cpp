/*
 * Writes archives of stored entries byte by byte for tests: little-endian field writers, a bitwise
 * CRC-32, and header builders that put the low 16 bits of each header's CRC in front of it.
 * BuildStoredArchive lays out the prefix, marker, main header and, for each entry, its extra
 * blocks, header and data; PatchFileHeader edits a built file header and gives it a matching CRC
 * again; SignedPeImage makes the executable image that a signed setup begins with.
 */
#include "tests/support_stored_archive.h"

namespace {

constexpr std::uint16_t kLongBlockFlag = 0x8000;
constexpr int kFileHeaderFixed = 32;

// Little-endian: Put32 of 0x12345678 writes 78 56 34 12.
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Stores the low 16 bits of the complemented CRC-32 of `covered` in front.
std::string WithHeaderCrc(const std::string& covered, std::optional<std::uint16_t> forced) {
  std::string block;
  // A forced value lets a test store a wrong header CRC; otherwise only the low 16 bits of the
  // full CRC are kept.
  Put16(block, forced ? *forced : ReferenceCrc32(covered) & 0xFFFF);
  return block + covered;
}

}  // namespace

std::uint32_t ReferenceCrc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : data) {
    crc ^= byte;
    // Reflected polynomial: 0u - (crc & 1) is all ones when the low bit is set and zero otherwise,
    // so the polynomial is XORed in only for a set bit. For "123456789" the result is 0xCBF43926.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

StoredEntry Stored(std::string name, std::string data) {
  StoredEntry entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  return entry;
}

std::string MakeBlock(std::uint8_t type, std::uint16_t flags, const std::string& headerRest,
                      const std::string& data) {
  std::string covered(1, static_cast<char>(type));
  std::string rest;
  // Only a block with data gets the long-block flag and a 4-byte data size, which goes before
  // headerRest.
  if (!data.empty()) {
    flags |= kLongBlockFlag;
    Put32(rest, static_cast<std::uint32_t>(data.size()));
  }
  rest += headerRest;
  Put16(covered, flags);
  // The size counts the 2-byte CRC, the 3 bytes written so far, itself and rest: data "abc" with
  // an empty headerRest gives 2 + 3 + 2 + 4 = 11.
  Put16(covered, static_cast<std::uint32_t>(2 + covered.size() + 2 + rest.size()));
  return WithHeaderCrc(covered + rest, std::nullopt) + data;
}

std::string FileHeaderBytes(const StoredEntry& entry) {
  // The 32 fixed bytes are CRC 2, type 1, flags 2, size 2, packed and unpacked sizes 4 each, host
  // 1, file CRC 4, time 4, version 1, method 1, name length 2 and attributes 4.
  const std::uint16_t size = entry.headerSize ? *entry.headerSize
                                              : static_cast<std::uint16_t>(kFileHeaderFixed + entry.name.size() +
                                                                           entry.headerExtra.size());
  std::string covered(1, '\x74');
  Put16(covered, entry.flags | kLongBlockFlag);
  Put16(covered, size);
  Put32(covered, static_cast<std::uint32_t>(entry.data.size()));
  // A forced unpacked size lets a header claim a size other than its data's.
  Put32(covered, static_cast<std::uint32_t>(entry.unpackedSize ? *entry.unpackedSize
                                                                : static_cast<std::int32_t>(entry.data.size())));
  covered.push_back(static_cast<char>(entry.hostOs));
  Put32(covered, entry.crc ? *entry.crc : ReferenceCrc32(entry.data));
  Put32(covered, entry.dosTime);
  covered.push_back(static_cast<char>(entry.version));
  covered.push_back(static_cast<char>(entry.method));
  Put16(covered, static_cast<std::uint32_t>(entry.name.size()));
  Put32(covered, entry.attributes);
  covered += entry.name;
  // The header CRC covers the fixed part and the name, not what follows.
  return WithHeaderCrc(covered, entry.headerCrc) + entry.headerExtra;
}

void PatchFileHeader(std::string& file, std::size_t blockStart, std::size_t offset, std::uint32_t value,
                     int bytes) {
  for (int i = 0; i < bytes; ++i) file[blockStart + offset + i] = static_cast<char>(value >> (8 * i));
  // The name length sits 26 bytes in, after 2+1+2+2+4+4+1+4+4+1+1 bytes; it is read after the
  // patch, so patching it also changes how much the new CRC covers.
  const std::size_t nameSize = static_cast<unsigned char>(file[blockStart + 26]) |
                               static_cast<unsigned char>(file[blockStart + 27]) << 8;
  // Covers the same range WithHeaderCrc did: from the type byte through the name, leaving out any
  // headerExtra.
  const std::uint32_t crc = ReferenceCrc32(file.substr(blockStart + 2, kFileHeaderFixed - 2 + nameSize));
  file[blockStart] = static_cast<char>(crc & 0xFF);
  file[blockStart + 1] = static_cast<char>((crc >> 8) & 0xFF);
}

std::string BuildStoredArchive(const StoredArchive& archive) {
  std::string out = archive.prefix;
  out.append(kMarkerBlockBytes, sizeof kMarkerBlockBytes);
  std::string main(1, '\x73');
  Put16(main, archive.mainFlags);
  // 13 bytes: CRC 2, type 1, flags 2, size 2, then a 16-bit and a 32-bit zero.
  Put16(main, static_cast<std::uint32_t>(13 + archive.mainExtra.size()));
  Put16(main, 0);
  Put32(main, 0);
  out += WithHeaderCrc(main, std::nullopt) + archive.mainExtra;
  for (const StoredEntry& entry : archive.entries) {
    for (const std::string& block : entry.blocksBefore) out += block;
    out += FileHeaderBytes(entry) + entry.data;
  }
  for (const std::string& block : archive.trailingBlocks) out += block;
  return out;
}

std::string SignedPeImage(std::size_t imageSize, std::uint32_t tableOffset, std::uint32_t tableSize) {
  constexpr std::size_t kPe = 0x80;
  // The optional header follows the 4-byte signature and the 20-byte file header: 0x80 + 24 =
  // 0x98.
  constexpr std::size_t kOptional = kPe + 4 + 20;
  auto put32 = [](std::string& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
  };
  std::string image(imageSize, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  // Offset 0x3C gives where the PE signature starts.
  put32(image, 0x3C, kPe);
  image.replace(kPe, 4, std::string("PE\0\0", 4));
  put32(image, kPe + 4, 0x014C);           // machine i386, no sections
  put32(image, kPe + 4 + 16, 0x010200E0);  // optional header 224 bytes; characteristics
  put32(image, kOptional, 0x010B);         // PE32
  put32(image, kOptional + 92, 16);        // data directory entries
  // Directory entries start 96 bytes into the optional header and take 8 bytes each, so entry 4
  // holds the table's offset at 0x98 + 128 and its size just after, ending at byte 288, inside the
  // 0x200 minimum.
  put32(image, kOptional + 96 + 4 * 8, tableOffset);
  put32(image, kOptional + 96 + 4 * 8 + 4, tableSize);
  return image;
}
