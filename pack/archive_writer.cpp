#include "pack/archive_writer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "archive/checksum.h"
#include "archive/cipher.h"
#include "archive/reader.h"
#include "common/little_endian.h"
#include "common/memory.h"
#include "common/product.h"
#include "pack/copy_classes.h"
#include "pack/stream_packer.h"

namespace {

constexpr std::uint16_t kDictionary1MiB = 0x0080;
constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kVersion20 = 20;
constexpr std::uint8_t kMethodStored = '0';
constexpr std::int64_t kMaxArchiveOffset = 0x7FFFFFFF;  // the reader's offsets are signed 32-bit
// Input read at a time: memory stays the same whatever a file's size.
constexpr std::uint32_t kInputChunk = 1u << 20;
// An entry followed by a twin is packed regardless only up to this size: the
// twin's copy of it must reach back to its first byte.
constexpr std::uint32_t kTwinWithinWindow = kMaxCopyDistance;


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

std::size_t CipherSize(std::size_t size, int encrypt) {
  return encrypt ? (size + kCipherBlockSize - 1) / kCipherBlockSize * kCipherBlockSize : size;
}

// Writes `pending`, enciphered when the archive is: whole cipher blocks, the
// rest kept back for the next call, unless `last` pads it to a whole block.
int WriteEntryData(ArchiveWriter* writer, std::vector<std::uint8_t>* pending, bool last) {
  if (last) pending->resize(CipherSize(pending->size(), writer->encrypt), 0);
  const std::size_t ready = writer->encrypt ? pending->size() / kCipherBlockSize * kCipherBlockSize : pending->size();
  if (writer->encrypt)
    for (std::size_t off = 0; off < ready; off += kCipherBlockSize) EncipherBlock(&writer->cipher, writer->crcTable, pending->data() + off);
  const int result = WriteBytes(writer, pending->data(), ready);
  pending->erase(pending->begin(), pending->begin() + static_cast<std::ptrdiff_t>(ready));
  return result;
}

// Reads exactly `size` bytes from `source` into `buffer`.
bool ReadExactly(const EntrySource* source, std::uint8_t* buffer, std::uint32_t size) {
  for (std::uint32_t done = 0; done < size;) {
    const std::int64_t got = source->read(source->user, buffer + done, size - done);
    if (got <= 0) return false;
    done += static_cast<std::uint32_t>(got);
  }
  return true;
}

// Packs the entry from `source` into the file as its bytes arrive. False when
// packing stopped because the packed form would be no smaller than the
// stored one (the stream is then as before the entry, or to be restarted);
// `crc` receives the data's running CRC-32 either way, `result` the first failure.
bool PackEntryData(ArchiveWriter* writer, std::uint32_t size, int twinFollows, const EntrySource* source,
                   std::uint32_t* crc, int* result) {
  StreamPacker* packer = writer->packer;
  BeginStreamEntry(packer);
  StreamCheckpoint checkpoint;
  SaveCheckpoint(packer, &checkpoint);
  // Stored, the entry would not be in the window for its twin to copy.
  const std::uint64_t storedSize = twinFollows && writer->solid && size <= kTwinWithinWindow
                                       ? ~0ull
                                       : CipherSize(size, writer->encrypt);
  std::vector<std::uint8_t> input(std::min(size, kInputChunk)), packed;
  std::uint64_t written = 0;
  bool packing = size > 0;
  *crc = 0xFFFFFFFFu;
  for (std::uint32_t done = 0; done < size && *result == kArchiveOk;) {
    const std::uint32_t chunk = std::min(size - done, kInputChunk);
    if (!ReadExactly(source, input.data(), chunk)) {
      *result = kArchiveReadFailed;
      break;
    }
    *crc = Crc32Update(writer->crcTable, *crc, input.data(), chunk);
    done += chunk;
    if (!packing) {
      // Read for the CRC only; the stored copy follows.
      if (writer->progress != nullptr) writer->progress(writer->progressUser, chunk);
      continue;
    }
    PackStreamInput(packer, input.data(), chunk, &packed);
    // Once it cannot end smaller than stored, stop; the stored data will
    // cover everything written so far.
    if (written + packed.size() >= storedSize) {
      packing = false;
      continue;
    }
    written += packed.size();
    *result = WriteEntryData(writer, &packed, false);
    written -= packed.size();  // kept back for the cipher
  }
  std::uint8_t extra;
  if (*result == kArchiveOk && source->read(source->user, &extra, 1) != 0) *result = kArchiveReadFailed;
  if (packing && *result == kArchiveOk) {
    EndStreamEntry(packer, writer->encrypt, &packed);
    if (written + CipherSize(packed.size(), writer->encrypt) < storedSize) {
      *result = WriteEntryData(writer, &packed, true);
      return true;
    }
  }
  // The decoder never sees this entry: the stream goes on from before it.
  if (RestoreCheckpoint(packer, &checkpoint) != 0) writer->restartStream = 1;
  return false;
}

// Writes the entry's bytes from `source` as they are.
int StoreEntryData(ArchiveWriter* writer, std::uint32_t size, const EntrySource* source, std::uint32_t crc) {
  if (source->rewind(source->user) != 0) return kArchiveReadFailed;
  std::vector<std::uint8_t> pending(std::min(size, kInputChunk));
  std::uint32_t again = 0xFFFFFFFFu;
  int result = kArchiveOk;
  for (std::uint32_t done = 0; done < size && result == kArchiveOk;) {
    const std::uint32_t chunk = std::min(size - done, kInputChunk);
    pending.resize(chunk);
    if (!ReadExactly(source, pending.data(), chunk)) return kArchiveReadFailed;
    again = Crc32Update(writer->crcTable, again, pending.data(), chunk);
    done += chunk;
    result = WriteEntryData(writer, &pending, done == size);
  }
  // The file must not have changed since the packing attempt read it.
  return result == kArchiveOk && again != crc ? kArchiveReadFailed : result;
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

int AddArchiveEntryFrom(ArchiveWriter* writer, const ArchiveEntryInfo* entry, std::uint32_t size,
                        const EntrySource* source, int* stored) {
  // A new stream begins with a non-solid entry, which the decoder handles
  // like the first.
  if (!writer->solid || writer->restartStream || StreamBytes(writer->packer) + size > writer->streamLimit) {
    InitStreamPacker(writer->packer, writer->level);
    writer->packedBefore = 0;
    writer->restartStream = 0;
  }
  writer->packer->progress = writer->progress;
  writer->packer->progressUser = writer->progressUser;
  const int continues = writer->packedBefore;

  // The header goes first with its sizes and CRC unknown, and is written
  // again once the data is out.
  const std::uint32_t nameSize = static_cast<std::uint32_t>(std::strlen(entry->name));
  const std::uint32_t headerSize = kFileHeaderFixedSize + nameSize;
  const std::int64_t headerOffset = writer->offset;
  const long headerAt = std::ftell(writer->out);
  if (headerOffset + headerSize > kMaxArchiveOffset) return kArchiveTooLarge;
  std::vector<std::uint8_t> header(headerSize);
  int result = WriteBytes(writer, header.data(), header.size());
  if (result != kArchiveOk) return result;
  const std::int64_t dataOffset = writer->offset;
  const long dataAt = std::ftell(writer->out);

  if (writer->encrypt) PrepareEntryCipher(&writer->cipher, writer->crcTable, kArchivePassword);
  std::uint32_t crc = 0;
  std::uint8_t method = static_cast<std::uint8_t>('0' + writer->level);
  if (PackEntryData(writer, size, entry->twinFollows, source, &crc, &result)) {
    writer->packedBefore = 1;
  } else if (result == kArchiveOk) {
    method = kMethodStored;
    if (std::fseek(writer->out, dataAt, SEEK_SET) != 0) return kArchiveWriteFailed;
    writer->offset = dataOffset;
    if (writer->encrypt) PrepareEntryCipher(&writer->cipher, writer->crcTable, kArchivePassword);
    result = StoreEntryData(writer, size, source, crc);
  }
  if (result != kArchiveOk) return result;
  if (writer->offset > kMaxArchiveOffset) return kArchiveTooLarge;
  if (stored != nullptr) *stored = method == kMethodStored;

  std::uint8_t* h = header.data();
  std::uint16_t flags = kLongBlock | kDictionary1MiB;
  if (continues) flags |= kFileSolid;
  if (writer->encrypt) flags |= kFileEncrypted;
  h[2] = kBlockFile;
  StoreLittleEndian16(h + 3, flags);
  StoreLittleEndian16(h + 5, headerSize);
  StoreLittleEndian32(h + 7, static_cast<std::uint32_t>(writer->offset - dataOffset));
  StoreLittleEndian32(h + 11, size);
  h[15] = kHostWin32;
  StoreLittleEndian32(h + 16, ~crc);
  StoreLittleEndian32(h + 20, entry->dosTime);
  h[24] = kVersion20;
  h[25] = method;
  StoreLittleEndian16(h + 26, nameSize);
  StoreLittleEndian32(h + 28, entry->attributes);
  std::memcpy(h + kFileHeaderFixedSize, entry->name, nameSize);
  SealHeader(writer->crcTable, h, headerSize);
  const long endAt = std::ftell(writer->out);
  if (std::fseek(writer->out, headerAt, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), writer->out) != header.size() ||
      std::fseek(writer->out, endAt, SEEK_SET) != 0)
    return kArchiveWriteFailed;
  return kArchiveOk;
}

namespace {

struct MemorySource {
  const std::uint8_t* data;
  std::uint32_t size;
  std::uint32_t read;
};

std::int64_t ReadMemory(void* user, std::uint8_t* buffer, std::uint32_t size) {
  MemorySource* source = static_cast<MemorySource*>(user);
  const std::uint32_t count = std::min(size, source->size - source->read);
  if (count != 0) std::memcpy(buffer, source->data + source->read, count);
  source->read += count;
  return count;
}

int RewindMemory(void* user) {
  static_cast<MemorySource*>(user)->read = 0;
  return 0;
}

}  // namespace

int AddArchiveEntry(ArchiveWriter* writer, const ArchiveEntryInfo* entry, const std::uint8_t* data,
                    std::uint32_t size, int* stored) {
  MemorySource memory = {data, size, 0};
  const EntrySource source = {ReadMemory, RewindMemory, &memory};
  return AddArchiveEntryFrom(writer, entry, size, &source, stored);
}

void EndArchive(ArchiveWriter* writer) {
  delete writer->packer;
  writer->packer = nullptr;
  ReleaseBlock(writer->crcTable);
}
