// The one record holding all state of an extraction run: header copies, the
// archive input and the host, per-entry counters and checksum, the cipher
// state, the CRC-32 table and the decoder state. Obtained zero-filled by
// RunExtraction and released when it returns.
#pragma once
#include <cstdint>

#include "archive/archive_input.h"
#include "archive/checksum.h"
#include "archive/cipher.h"
#include "common/product.h"
#include "unpack/unpack_state.h"

struct OutputFile;  // an output file of the host's, opaque to the walk
struct WalkHost;

inline constexpr int kPasswordSize = 128;

struct MainHeader {
  std::uint16_t headCrc;    // low 16 bits of the CRC-32 of bytes 2..12
  std::uint8_t headType;    // 0x73
  std::uint16_t headFlags;  // 0x0001 volume, 0x0008 solid
  std::uint16_t headSize;   // whole main header, 13 or more
  std::uint16_t reserved1;
  std::uint32_t reserved2;
};

struct FileHeader {
  std::uint16_t headCrc;    // low 16 bits of the CRC-32 of bytes 2..31 and the name
  std::uint8_t headType;    // 0x74
  std::uint16_t headFlags;  // see kFile* flags in archive/reader.h
  std::uint16_t headSize;   // packed data starts this far after the block start
  std::int32_t packSize;    // packed bytes after the header
  std::int32_t unpSize;     // bytes after extraction
  std::uint8_t hostOs;      // 0 DOS, 1 OS/2, 2 Win32, 3+ attributes synthesised
  std::uint32_t fileCrc;    // CRC-32 of the unpacked data
  std::uint32_t fileTime;   // DOS date (high 16) and time (low 16), local time
  std::uint8_t unpVer;      // version to extract, 10 * major + minor
  std::uint8_t method;      // '0' stored .. '5' best
  std::uint16_t nameSize;   // name bytes after the fixed part (cut to 259)
  std::uint32_t fileAttr;   // Windows attributes of the extracted file
};

struct BlockHeader {
  std::uint16_t headCrc;    // the stored header CRC
  std::uint8_t headType;    // 0x73 main, 0x74 file, 0x77 sub-block, ...
  std::uint16_t headFlags;  // 0x8000: a data size follows the header
  std::uint16_t headSize;   // header bytes, 7 or more in a readable block
  std::uint32_t addSize;    // the 32-bit value at offset 7 (data size under flag 0x8000)
};

struct ExtractionContext {
  // Header copies.
  std::uint8_t marker[7];   // last 7 bytes read as a candidate marker block
  MainHeader mainHeader;    // the archive's main header
  FileHeader fileHeader;    // fixed part of the current file header
  BlockHeader lastBlock;    // common part of the block ReadNextHeader stopped at

  char* outputFolder;       // caller's target folder (kPathSize buffer), ends in '\'
  ArchiveInput archive;     // the file that holds the archive, opened by the caller
  const WalkHost* host;     // what the walk asks of the world outside it
  std::uint8_t* windowMemory;  // the run's 1 MiB window, owned by the walk
  char fileName[kPathSize];    // current entry's name, '\' separated, NUL-terminated
  char entryName[kPathSize];   // the name it is written and reported under (fileName, or its UTF-8 form)
  std::int32_t archiveKind;    // 0 none, 1 at the start, 2 volume, 3 found by the scan
  std::int32_t archiveStart;   // file offset of the marker when found by the scan
  std::int32_t skipOutput;     // 1 while the current entry is decoded without output
  char password[kPasswordSize];  // NUL-terminated; empty turns deciphering off
  std::int32_t mainHeaderBad;    // 1 when the main header's CRC did not match
  std::int32_t fileHeaderBad;    // 1 when the last file header's CRC did not match
  std::int32_t mainHeaderRead;   // main-header bytes consumed: 13
  std::int32_t blockStart;       // file offset of the block just read
  std::int32_t nextBlock;        // file offset of the block after it
  std::int64_t archiveEnd;       // the certificate table of a signed executable; 0: the end of the file
  std::int32_t damage;           // kDamage*: what ended the walk as damage; 0 while there is none
  std::int64_t damageOffset;     // file offset of the damaged block (or header)
  OutputFile* outputFile;        // current entry's output; nullptr when discarded or only checked
  std::int32_t packedLeft;       // packed bytes of the entry not yet read
  std::int32_t unpackedLeft;     // bytes the stored copy still writes
  std::int64_t producedBytes;    // unpacked bytes the entry gave, written or not
  std::int32_t writeFailed;      // 1 once the host wrote fewer bytes than it was given
  std::uint32_t dataCrc;         // running checksum of the entry's written data
  std::uint32_t headerCrc;       // running CRC-32 of the header just read
  std::int32_t cipherVersion;    // 0 plain; else the entry's unpVer (20+ deciphers)
  std::int32_t formatKind;       // 0 unknown, 1 old format, 2 RAR 2.0
  CipherState cipher;            // key words and substitution of the current entry
  Crc32Table crcTable;           // CRC-32 tables, built once per run
  UnpackState decoder;           // the decoder's own state, one stream per run
};
