// The reader finds the archive inside a larger file and walks its blocks by
// absolute seeks; it never holds more of the file in memory than one header,
// except for the one bounded signature scan.
//
//   file offset 0
//   +----------------------------------+
//   | executable image (setup program) |  absent in a plain archive
//   +----------------------------------+  <- archiveStart (found by the scan)
//   | marker block  "Rar!" 1A 07 00    |  7 bytes
//   +----------------------------------+
//   | main header (type 0x73)          |  13 fixed bytes, headSize in all
//   +----------------------------------+  <- blockStart
//   | file header (type 0x74)          |  32 fixed bytes + name (+ comment)
//   |   packed data                    |  packSize bytes, ends at nextBlock
//   +----------------------------------+
//   | file header + data ...           |  one per entry; 0x77 sub-blocks may
//   +----------------------------------+  sit between them
//   | trailing block (e.g. type 0x79)  |  stepped over like any other block
//   +----------------------------------+  end of file
//
// Every block starts with header CRC (2), type (1), flags (2) and header size
// (2); under flag 0x8000 a 32-bit data size follows and adds to its extent.
#include "archive/reader.h"

#include <cstdint>
#include <cstring>

#include "archive/archive_end.h"
#include "archive/checksum.h"
#include "archive/extraction_context.h"
#include "common/file_attributes.h"
#include "common/little_endian.h"
#include "common/memory.h"

namespace {

constexpr std::uint8_t kOldSignature[4] = {0x52, 0x45, 0x7E, 0x5E};  // "RE~^"
// The old kind is only believed when the file also carries "RSFX" at 28..31.
constexpr std::uint8_t kOldSfxMark[4] = {0x52, 0x53, 0x46, 0x58};
constexpr int kOldSfxMarkOffset = 28;
// The block-type byte of the main header lies this far after the marker's 'R'.
constexpr int kMainTypeAfterMarker = 9;
constexpr int kMinimumBlockSize = 7;
constexpr int kLongBlockFixedSize = 11;  // the common 7 bytes and the 32-bit data size
constexpr int kCertificateAlignment = 8;
constexpr int kCrcSkippedBytes = 2;  // the stored CRC itself is not covered
constexpr std::uint16_t kMaxNameSize = kPathSize - 1;

// The header CRC stores only the low 16 bits of the complemented CRC-32.
bool HeaderCrcMatches(std::uint32_t state, std::uint16_t stored) {
  return static_cast<std::uint16_t>(~state) == stored;
}

std::uint32_t AttributesForHost(std::uint16_t flags) {
  return (flags & kFileDictionaryMask) == kFileDictionaryMask ? kAttrDirectory : kAttrArchive;
}

// Tests the candidate at buffer index k of the scan and takes it when it
// passes. Bytes past the buffer never match, so a marker whose main-header type
// byte would lie beyond it is not found.
void TryScanCandidate(ExtractionContext* context, const std::uint8_t* buffer, int k, int streamPos) {
  auto inBuffer = [](int index) { return index >= 0 && index < kScanBufferSize; };
  const int markIndex = kOldSfxMarkOffset - streamPos;
  if (inBuffer(k + 3) && std::memcmp(buffer + k, kOldSignature, sizeof kOldSignature) == 0 &&
      inBuffer(markIndex) && inBuffer(markIndex + 3) &&
      std::memcmp(buffer + markIndex, kOldSfxMark, sizeof kOldSfxMark) == 0) {
    context->formatKind = kFormatOld;
    context->archiveStart = streamPos + k;
    SeekInput(context->archive, context->archiveStart);
    ReadMainHeader(context);
    context->archiveKind = kArchiveScanned;
    return;
  }
  if (inBuffer(k + kMainTypeAfterMarker) &&
      std::memcmp(buffer + k, kMarkerBlock, sizeof kMarkerBlock) == 0 &&
      buffer[k + kMainTypeAfterMarker] == kBlockMain) {
    context->formatKind = kFormatRar20;
    context->archiveStart = streamPos + k;
    SeekInput(context->archive, context->archiveStart);
    ReadInput(context->archive, context->marker, sizeof context->marker);
    ReadMainHeader(context);
    context->archiveKind =
        (context->mainHeader.headFlags & kMainVolume) ? kArchiveVolume : kArchiveScanned;
  }
}

// The bounded scan for an archive that does not start where the stream stands.
void ScanForArchive(ExtractionContext* context) {
  std::uint8_t* buffer = static_cast<std::uint8_t*>(AllocateZeroed(kScanBufferSize));
  if (!buffer) return;
  const int streamPos = static_cast<int>(TellInput(context->archive));
  // One byte short of the buffer: its last byte stays 0 as a sentinel.
  const int got = ReadInput(context->archive, buffer, kScanBufferSize - 1);
  for (int k = 0; k < got && context->archiveKind == 0; ++k) {
    const void* found = std::memchr(buffer + k, kMarkerBlock[0], static_cast<std::size_t>(got - k));
    if (!found) break;
    k = static_cast<int>(static_cast<const std::uint8_t*>(found) - buffer);
    TryScanCandidate(context, buffer, k, streamPos);
  }
  ReleaseBlock(buffer);
}

// The block header just read (`n` bytes of its fixed part) against the
// archive: kDamageNone, or what is wrong with it.
std::int32_t BlockHeaderDamage(const ExtractionContext* context, std::int32_t n) {
  const FileHeader& block = context->fileHeader;
  if (n < kMinimumBlockSize) return kDamageHeaderCutShort;
  if (block.headType < kFirstBlockType || block.headType > kLastBlockType) return kDamageBlockType;
  std::int32_t fields = kMinimumBlockSize;
  if (block.headFlags & kLongBlock) fields = kLongBlockFixedSize;
  if (block.headType == kBlockFile) fields = kFileHeaderFixedSize + block.nameSize;
  if (block.headSize < fields) return kDamageHeaderSize;
  if (!LiesInArchive(context, static_cast<std::int64_t>(context->blockStart) + block.headSize)) {
    return kDamageHeaderCutShort;
  }
  return kDamageNone;
}

// A signed executable's certificate table ends the archive. The signing tool
// pads the file with zeros to align the table to 8 bytes; those are no block.
bool AtCertificateTable(const ExtractionContext* context) {
  const std::int64_t left = context->archiveEnd - context->blockStart;
  if (context->archiveEnd == 0 || left < 0 || left >= kCertificateAlignment) return false;
  std::uint8_t padding[kCertificateAlignment] = {};
  const bool read = ReadInput(context->archive, padding, static_cast<std::uint32_t>(left)) == left;
  SeekInput(context->archive, context->blockStart);
  for (std::int64_t i = 0; i < left; ++i) {
    if (padding[i] != 0) return false;
  }
  return read;
}

// Reads the name of the file header just read into fileName (cut to 259
// bytes) and checks the header CRC over the fixed part and the whole name:
// the name size as stored.
std::int32_t ReadFileName(ExtractionContext* context) {
  FileHeader& file = context->fileHeader;
  const std::uint16_t storedSize = file.nameSize;
  if (file.nameSize > kMaxNameSize) file.nameSize = kMaxNameSize;
  std::memset(context->fileName, 0, sizeof context->fileName);
  ReadInput(context->archive, context->fileName, file.nameSize);
  std::uint32_t state = Crc32Update(&context->crcTable, context->headerCrc,
                                    reinterpret_cast<const std::uint8_t*>(context->fileName), file.nameSize);
  // The part of a longer name that was cut off still counts for the CRC.
  std::uint8_t rest[kMaxNameSize];
  for (std::uint32_t left = storedSize - file.nameSize; left > 0;) {
    const std::uint32_t piece = left < sizeof rest ? left : sizeof rest;
    const std::int32_t got = ReadInput(context->archive, rest, piece);
    if (got <= 0) break;
    state = Crc32Update(&context->crcTable, state, rest, static_cast<std::uint32_t>(got));
    left -= static_cast<std::uint32_t>(got);
  }
  if (context->formatKind == kFormatRar20 && !HeaderCrcMatches(state, file.headCrc)) context->fileHeaderBad = 1;
  NormalizeFileHeader(context);
  return file.nameSize;
}

}  // namespace

std::int32_t ReadMainHeader(ExtractionContext* context) {
  std::uint8_t bytes[kMainHeaderSize] = {};
  const std::int32_t got = ReadInput(context->archive, bytes, kMainHeaderSize);
  MainHeader& main = context->mainHeader;
  main.headCrc = LoadLittleEndian16(bytes);
  main.headType = bytes[2];
  main.headFlags = LoadLittleEndian16(bytes + 3);
  main.headSize = LoadLittleEndian16(bytes + 5);
  main.reserved1 = LoadLittleEndian16(bytes + 7);
  main.reserved2 = LoadLittleEndian32(bytes + 9);
  context->headerCrc =
      Crc32Update(&context->crcTable, 0xFFFFFFFF, bytes + kCrcSkippedBytes, kMainHeaderSize - kCrcSkippedBytes);
  return got;
}

std::int32_t ReadFileHeader(ExtractionContext* context) {
  std::uint8_t bytes[kFileHeaderFixedSize] = {};
  const std::int32_t got = ReadInput(context->archive, bytes, kFileHeaderFixedSize);
  FileHeader& file = context->fileHeader;
  file.headCrc = LoadLittleEndian16(bytes);
  file.headType = bytes[2];
  file.headFlags = LoadLittleEndian16(bytes + 3);
  file.headSize = LoadLittleEndian16(bytes + 5);
  file.packSize = static_cast<std::int32_t>(LoadLittleEndian32(bytes + 7));
  file.unpSize = static_cast<std::int32_t>(LoadLittleEndian32(bytes + 11));
  file.hostOs = bytes[15];
  file.fileCrc = LoadLittleEndian32(bytes + 16);
  file.fileTime = LoadLittleEndian32(bytes + 20);
  file.unpVer = bytes[24];
  file.method = bytes[25];
  file.nameSize = LoadLittleEndian16(bytes + 26);
  file.fileAttr = LoadLittleEndian32(bytes + 28);
  context->headerCrc = Crc32Update(&context->crcTable, 0xFFFFFFFF, bytes + kCrcSkippedBytes,
                                   kFileHeaderFixedSize - kCrcSkippedBytes);
  return got;
}

std::int32_t OpenArchive(ExtractionContext* context) {
  context->archiveKind = 0;
  context->archiveStart = 0;
  context->mainHeaderBad = 0;
  context->formatKind = 0;

  if (ReadInput(context->archive, context->marker, sizeof context->marker) <
      static_cast<std::int32_t>(sizeof context->marker)) {
    return kArchiveNotFound;
  }
  if (std::memcmp(context->marker, kMarkerBlock, sizeof kMarkerBlock) == 0) {
    context->formatKind = kFormatRar20;
    // A main header cut short is found all the same; the walk reports it as damage.
    ReadMainHeader(context);
    context->archiveKind =
        (context->mainHeader.headFlags & kMainVolume) ? kArchiveVolume : kArchiveAtStart;
  } else {
    ScanForArchive(context);
    if (context->archiveKind == 0) return kArchiveNotFound;
  }

  context->mainHeaderRead = kMainHeaderSize;
  if (!HeaderCrcMatches(context->headerCrc, context->mainHeader.headCrc)) context->mainHeaderBad = 1;
  return 0;
}

std::int32_t MarkDamaged(ExtractionContext* context, std::int32_t kind, std::int64_t offset) {
  context->damage = kind;
  context->damageOffset = offset;
  return 0;
}

bool LiesInArchive(const ExtractionContext* context, std::int64_t end) {
  if (context->archiveEnd > 0) return end <= context->archiveEnd;
  return InputReaches(context->archive, end);
}

std::int32_t ReadNextHeader(ExtractionContext* context, std::uint8_t wantedType, bool stopAtSubBlock) {
  context->fileHeaderBad = 0;
  const FileHeader saved = context->fileHeader;

  for (;;) {
    context->blockStart = static_cast<std::int32_t>(TellInput(context->archive));
    if (AtCertificateTable(context)) return 0;
    const std::int32_t n = ReadFileHeader(context);
    const FileHeader& block = context->fileHeader;
    // Nothing more to read: every extent before was checked to lie inside the
    // file, so this is its end on a block boundary.
    const std::int32_t damage = n == 0 ? kDamageNone : BlockHeaderDamage(context, n);
    if (n == 0 || damage != kDamageNone || block.headType == kBlockEnd) {
      context->fileHeader = saved;
      return MarkDamaged(context, damage, context->blockStart);
    }
    // Worked out in 64 bits: a huge data size must not wrap.
    std::int64_t next = static_cast<std::int64_t>(context->blockStart) + block.headSize;
    if (block.headFlags & kLongBlock) next += static_cast<std::uint32_t>(block.packSize);
    const bool fits = next <= INT32_MAX && LiesInArchive(context, next);
    context->nextBlock = static_cast<std::int32_t>(fits ? next : context->blockStart);
    context->lastBlock = {block.headCrc, block.headType, block.headFlags, block.headSize,
                          static_cast<std::uint32_t>(block.packSize)};

    if (wantedType == kBlockFile && block.headType == kBlockFile) {
      const std::int32_t nameSize = ReadFileName(context);
      // A damaged name or size field shows as the header CRC first.
      if (context->fileHeaderBad) return MarkDamaged(context, kDamageFileHeaderCrc, context->blockStart);
      if (!fits) return MarkDamaged(context, kDamageDataPastEnd, context->blockStart);
      return n + nameSize;
    }
    if (!fits) {
      context->fileHeader = saved;
      return MarkDamaged(context, kDamageBlockPastEnd, context->blockStart);
    }
    if (wantedType == 0 || block.headType == wantedType || (stopAtSubBlock && block.headType == kBlockSub)) {
      context->fileHeader = saved;
      SeekInput(context->archive, context->blockStart);
      return n;
    }
    SeekInput(context->archive, context->nextBlock);
  }
}

void NormalizeFileHeader(ExtractionContext* context) {
  FileHeader& file = context->fileHeader;
  if (file.hostOs > 3) {
    file.hostOs = 0;
    file.fileAttr = AttributesForHost(file.headFlags);
  }
  for (char* p = context->fileName; *p; ++p) {
    if (*p == '/') *p = '\\';
  }
}

void ApplyHostAttributes(ExtractionContext* context) {
  FileHeader& file = context->fileHeader;
  if (file.hostOs >= 3) file.fileAttr = AttributesForHost(file.headFlags);
}
