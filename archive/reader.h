// Finds the archive inside a file and walks its block headers.
#pragma once
#include <cstdint>

struct ExtractionContext;

// "Rar!", 0x1A, 0x07, 0x00: the block every archive starts with.
inline constexpr std::uint8_t kMarkerBlock[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
inline constexpr std::uint8_t kBlockMain = 0x73;
inline constexpr std::uint8_t kBlockFile = 0x74;
inline constexpr std::uint8_t kBlockSub = 0x77;
inline constexpr std::uint8_t kBlockEnd = 0x7B;  // end of archive: nothing after it is read
// Block types run from the marker's 0x72 to 0x7B; anything else is damage.
inline constexpr std::uint8_t kFirstBlockType = 0x72;
inline constexpr std::uint8_t kLastBlockType = 0x7B;

inline constexpr std::uint16_t kMainVolume = 0x0001;
inline constexpr std::uint16_t kMainSolid = 0x0008;

inline constexpr std::uint16_t kFileContinuedFromPrevious = 0x0001;
inline constexpr std::uint16_t kFileEncrypted = 0x0004;
inline constexpr std::uint16_t kFileSolid = 0x0010;
inline constexpr std::uint16_t kFileDictionaryMask = 0x00E0;  // all set: a directory
inline constexpr std::uint16_t kFileUnicodeName = 0x0200;     // the name field also holds a Unicode form
inline constexpr std::uint16_t kLongBlock = 0x8000;

// archiveKind: where the archive was found (0: not at all).
inline constexpr std::int32_t kArchiveAtStart = 1;
inline constexpr std::int32_t kArchiveVolume = 2;  // main flag 0x0001, wherever found
inline constexpr std::int32_t kArchiveScanned = 3;

// formatKind: which data checksum the entries carry.
inline constexpr std::int32_t kFormatOld = 1;    // 16-bit rotating checksum
inline constexpr std::int32_t kFormatRar20 = 2;  // CRC-32

inline constexpr int kMainHeaderSize = 13;
inline constexpr int kFileHeaderFixedSize = 32;
// The scan looks at most this far into a file: 'R' at offsets 7..250,005.
inline constexpr int kScanBufferSize = 250000;

// What made the archive damaged (context->damage, at context->damageOffset,
// the offset of the block concerned). The walk ends there and fails.
inline constexpr std::int32_t kDamageNone = 0;
inline constexpr std::int32_t kDamageHeaderCutShort = 1;  // the file ends inside a block header
inline constexpr std::int32_t kDamageHeaderSize = 2;      // a header size too small for its own fields
inline constexpr std::int32_t kDamageBlockType = 3;       // a block type no archive has
inline constexpr std::int32_t kDamageBlockPastEnd = 4;    // a block's data runs past the archive's end
inline constexpr std::int32_t kDamageMainHeaderCrc = 5;   // the main header's CRC does not match
// The damage kinds from here on concern a file entry whose name was read.
inline constexpr std::int32_t kDamageFileHeaderCrc = 6;   // a file header's CRC does not match
inline constexpr std::int32_t kDamageDataPastEnd = 7;     // an entry's packed data runs past the end
inline constexpr std::int32_t kDamageSizeMismatch = 8;    // the data gives another size than the header

// Result of OpenArchive when no archive is found (or its main header cannot be read).
inline constexpr std::int32_t kArchiveNotFound = 1;

// Finds the archive where the input stands or, failing that, by the bounded
// scan: 0 with archiveKind set (1, 2 or 3) and the input just after the 13
// main-header bytes, or kArchiveNotFound with archiveKind 0.
std::int32_t OpenArchive(ExtractionContext* context);
// The 13 fixed bytes of a main header into mainHeader: the count read.
std::int32_t ReadMainHeader(ExtractionContext* context);
// The 32 fixed bytes of a file header into fileHeader, whatever block lies at
// the input's position: the count read.
std::int32_t ReadFileHeader(ExtractionContext* context);
// Steps over blocks up to the next one of `wantedType` (0: any block), or of
// type 0x77 when `stopAtSubBlock`. Bytes read for the header found (32 + name
// size for a file header), 0 when no further header can be read: at the end of
// the archive (end of the file on a block boundary, an end-of-archive block,
// the certificate table at archiveEnd), or after setting context->damage.
std::int32_t ReadNextHeader(ExtractionContext* context, std::uint8_t wantedType, bool stopAtSubBlock);
// Records damage of `kind` at file offset `offset`: 0, the count of a header
// not found.
std::int32_t MarkDamaged(ExtractionContext* context, std::int32_t kind, std::int64_t offset);
// True when an extent ending at file offset `end` lies inside the archive:
// before archiveEnd when there is one, else inside the file.
bool LiesInArchive(const ExtractionContext* context, std::int64_t end);
void NormalizeFileHeader(ExtractionContext* context);
void ApplyHostAttributes(ExtractionContext* context);
