// Finds the archive inside a file and walks its block headers.
#pragma once
#include <cstdint>

struct ExtractionContext;

// "Rar!", 0x1A, 0x07, 0x00: the block every archive starts with.
inline constexpr std::uint8_t kMarkerBlock[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
inline constexpr std::uint8_t kBlockMain = 0x73;
inline constexpr std::uint8_t kBlockFile = 0x74;
inline constexpr std::uint8_t kBlockSub = 0x77;

inline constexpr std::uint16_t kMainVolume = 0x0001;
inline constexpr std::uint16_t kMainSolid = 0x0008;

inline constexpr std::uint16_t kFileContinuedFromPrevious = 0x0001;
inline constexpr std::uint16_t kFileEncrypted = 0x0004;
inline constexpr std::uint16_t kFileSolid = 0x0010;
inline constexpr std::uint16_t kFileDictionaryMask = 0x00E0;  // all set: a directory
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
// size for a file header), 0 when no further header can be read.
std::int32_t ReadNextHeader(ExtractionContext* context, std::uint8_t wantedType, bool stopAtSubBlock);
void NormalizeFileHeader(ExtractionContext* context);
void ApplyHostAttributes(ExtractionContext* context);
