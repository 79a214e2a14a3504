#include "pack/archive_writer.h"

#include <cstring>
#include <new>
#include <vector>

#include "archive/checksum.h"
#include "archive/cipher.h"
#include "archive/reader.h"
#include "common/little_endian.h"
#include "common/memory.h"
#include "common/product.h"
#include "pack/stream_packer.h"

namespace {

constexpr std::uint16_t kDictionary1MiB = 0x0080;
constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kVersion20 = 20;
constexpr std::uint8_t kMethodStored = '0';
constexpr std::int64_t kMaxArchiveOffset = 0x7FFFFFFF;  // the reader's offsets are signed 32-bit


// The header CRC: low 16 bits of the CRC-32 of everything after the CRC field.
void SealHeader(const Crc32Table* crcTable, std::uint8_t* header, std::uint32_t size) {
  const std::uint32_t crc = ~Crc32Update(crcTable, 0xFFFFFFFFu, header + 2, size - 2);
  StoreLittleEndian16(header, crc & 0xFFFF);
}

int WriteBytes(ArchiveWriter* writer, const void* bytes, std::size_t count) {
  if (count != 0 && std::fwrite(bytes, 1, count, writer->out) != count) return kArchiveWriteFailed;
  writer->offset += static_cast<std::int64_t>(count);
  return kArchiveOk;
}

void Encipher(ArchiveWriter* writer, std::vector<std::uint8_t>* data) {
  data->resize((data->size() + kCipherBlockSize - 1) / kCipherBlockSize * kCipherBlockSize, 0);
  PrepareEntryCipher(&writer->cipher, writer->crcTable, kArchivePassword);
  for (std::size_t off = 0; off < data->size(); off += kCipherBlockSize)
    EncipherBlock(&writer->cipher, writer->crcTable, data->data() + off);
}

std::size_t CipherSize(std::size_t size, int encrypt) {
  return encrypt ? (size + kCipherBlockSize - 1) / kCipherBlockSize * kCipherBlockSize : size;
}

}  // namespace

int BeginArchive(ArchiveWriter* writer, std::FILE* out, std::int64_t base, int level, int encrypt,
                 int solid) {
  *writer = {};
  writer->out = out;
  writer->offset = base;
  writer->level = level;
  writer->encrypt = encrypt;
  writer->solid = solid;
  writer->streamLimit = kDefaultStreamLimit;
  writer->crcTable = static_cast<Crc32Table*>(AllocateZeroed(sizeof(Crc32Table)));
  writer->packer = new (std::nothrow) StreamPacker;
  if (writer->crcTable == nullptr || writer->packer == nullptr) {
    EndArchive(writer);
    return kArchiveNoMemory;
  }
  BuildCrcTable(writer->crcTable);
  InitStreamPacker(writer->packer, level);

  std::uint8_t main[kMainHeaderSize] = {};
  main[2] = kBlockMain;
  StoreLittleEndian16(main + 3, solid ? kMainSolid : 0);
  StoreLittleEndian16(main + 5, kMainHeaderSize);
  SealHeader(writer->crcTable, main, kMainHeaderSize);
  int result = WriteBytes(writer, kMarkerBlock, sizeof kMarkerBlock);
  if (result == kArchiveOk) result = WriteBytes(writer, main, sizeof main);
  return result;
}

int AddArchiveEntry(ArchiveWriter* writer, const ArchiveEntryInfo* entry, const std::uint8_t* data,
                    std::uint32_t size, int* stored) {
  // A new stream begins with a non-solid entry, which the decoder handles
  // like the first.
  const std::uint64_t streamSize = writer->packer->finder.data.size();
  if (!writer->solid || streamSize + size > writer->streamLimit) {
    InitStreamPacker(writer->packer, writer->level);
    writer->packedBefore = 0;
  }
  writer->packer->progress = writer->progress;
  writer->packer->progressUser = writer->progressUser;
  std::vector<std::uint8_t> packed;
  std::uint8_t method = static_cast<std::uint8_t>('0' + writer->level);
  const int continues = writer->packedBefore;
  if (size > 0) {
    StreamCheckpoint checkpoint;
    SaveCheckpoint(writer->packer, &checkpoint);
    PackStreamEntry(writer->packer, data, size, writer->encrypt, &packed);
    if (CipherSize(packed.size(), writer->encrypt) >= CipherSize(size, writer->encrypt)) {
      RestoreCheckpoint(writer->packer, &checkpoint);
      packed.clear();
    }
  }
  if (packed.empty()) {
    method = kMethodStored;
    packed.assign(data, data + size);
  } else {
    writer->packedBefore = 1;
  }
  if (stored != nullptr) *stored = method == kMethodStored;
  if (writer->encrypt) Encipher(writer, &packed);

  const std::uint32_t nameSize = static_cast<std::uint32_t>(std::strlen(entry->name));
  const std::uint32_t headerSize = kFileHeaderFixedSize + nameSize;
  if (writer->offset + headerSize + static_cast<std::int64_t>(packed.size()) > kMaxArchiveOffset)
    return kArchiveTooLarge;
  std::vector<std::uint8_t> header(headerSize);
  std::uint8_t* h = header.data();
  std::uint16_t flags = kLongBlock | kDictionary1MiB;
  if (continues) flags |= kFileSolid;
  if (writer->encrypt) flags |= kFileEncrypted;
  h[2] = kBlockFile;
  StoreLittleEndian16(h + 3, flags);
  StoreLittleEndian16(h + 5, headerSize);
  StoreLittleEndian32(h + 7, static_cast<std::uint32_t>(packed.size()));
  StoreLittleEndian32(h + 11, size);
  h[15] = kHostWin32;
  StoreLittleEndian32(h + 16, ~Crc32Update(writer->crcTable, 0xFFFFFFFFu, data, size));
  StoreLittleEndian32(h + 20, entry->dosTime);
  h[24] = kVersion20;
  h[25] = method;
  StoreLittleEndian16(h + 26, nameSize);
  StoreLittleEndian32(h + 28, entry->attributes);
  std::memcpy(h + kFileHeaderFixedSize, entry->name, nameSize);
  SealHeader(writer->crcTable, h, headerSize);
  int result = WriteBytes(writer, header.data(), header.size());
  if (result == kArchiveOk) result = WriteBytes(writer, packed.data(), packed.size());
  return result;
}

void EndArchive(ArchiveWriter* writer) {
  delete writer->packer;
  writer->packer = nullptr;
  ReleaseBlock(writer->crcTable);
}
