// The one record holding all state of an extraction run: header copies, streams,
// per-entry counters and checksum, the CRC-32 table, the cipher state and the
// decoder state. Obtained zero-filled by ExtractPayload and released when it returns.
#pragma once
#include <cstdint>
#include <cstdio>

#include "common/product.h"
#include "unpack/decode_table.h"

inline constexpr std::uint32_t kWindowSize = 1u << 20;  // 1 MiB sliding window
inline constexpr std::uint32_t kWindowMask = kWindowSize - 1;
inline constexpr int kInputBufferSize = 8192;
inline constexpr int kPreviousLengthsSize = 4 * kChannelSymbols;  // largest table set: 1028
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
  std::uint16_t headCrc;
  std::uint8_t headType;
  std::uint16_t headFlags;
  std::uint16_t headSize;
  std::uint32_t addSize;  // the 32-bit value at offset 7 (data size under flag 0x8000)
};

struct ExtractionContext {
  // Header copies.
  std::uint8_t marker[7];   // last 7 bytes read as a candidate marker block
  MainHeader mainHeader;    // the archive's main header
  FileHeader fileHeader;    // fixed part of the current file header
  BlockHeader lastBlock;    // common part of the block ReadNextHeader stopped at

  char* outputFolder;       // caller's target folder (kPathSize buffer), ends in '\'
  const char* archivePath;  // caller's path of the file that holds the archive
  std::uint8_t* windowMemory;  // the run's 1 MiB window, owned by ExtractEntries
  char fileName[kPathSize];    // current entry's name, '\' separated, NUL-terminated
  std::FILE* archiveFile;      // open archive stream, nullptr when closed
  std::int32_t archiveKind;    // 0 none, 1 at the start, 2 volume, 3 found by the scan
  std::int32_t archiveStart;   // file offset of the marker when found by the scan
  std::int32_t skipOutput;     // 1 while the current entry is decoded without output
  char password[kPasswordSize];  // NUL-terminated; empty turns deciphering off
  std::int32_t mainHeaderBad;    // 1 when the main header's CRC did not match
  std::int32_t fileHeaderBad;    // 1 when the last file header's CRC did not match
  std::int32_t mainHeaderRead;   // main-header bytes consumed: 13
  std::int32_t blockStart;       // file offset of the block just read
  std::int32_t nextBlock;        // file offset of the block after it
  std::FILE* packedSource;       // where packed bytes come from (archiveFile)
  std::FILE* outputStream;       // current entry's output, nullptr when discarded
  std::int32_t packedLeft;       // packed bytes of the entry not yet read
  std::int32_t unpackedLeft;     // unpacked bytes still to produce
  std::uint32_t dataCrc;         // running checksum of the entry's written data
  std::uint32_t headerCrc;       // running CRC-32 of the header just read
  std::int32_t cipherVersion;    // 0 plain; else the entry's unpVer (20+ deciphers)
  std::int32_t formatKind;       // 0 unknown, 1 old format, 2 RAR 2.0
  std::uint32_t cipherKey[4];    // the four key words K0..K3
  std::uint32_t crcTable[256];   // CRC-32 table, built once per run
  std::uint32_t crcSlices[7][256];  // crcSlices[k - 1][b]: byte b followed by k zero bytes, for 8 bytes at a time
  std::uint8_t cipherSubst[256]; // password-dependent byte substitution

  // Decoder state.
  std::uint8_t* window;          // the sliding window (windowMemory)
  std::uint32_t unpackPos;       // where the next decoded byte goes
  std::uint32_t flushedPos;      // bytes before this have been handed out
  std::uint32_t bitField;        // value of the last 16-bit peek
  std::uint32_t symbol;          // last decoded symbol
  std::uint8_t inputBuffer[kInputBufferSize];       // packed input
  std::uint8_t previousLengths[kPreviousLengthsSize];  // code lengths of the last table set
  std::uint32_t inputPos;        // byte holding the next unread bit
  std::uint32_t inputBit;        // bits of that byte already consumed, 0..7
  std::int32_t inputTop;         // valid bytes in inputBuffer
  std::uint32_t lastDistance;    // distance of the last copy
  std::uint32_t lastLength;      // length of the last copy
  std::uint32_t matchLength;     // length of the copy being decoded
  std::uint32_t matchDistance;   // distance of the copy being decoded
  std::uint32_t oldDistances[4]; // ring of the last four copy distances
  std::uint32_t oldDistanceIndex;  // copies so far; low two bits pick the next slot
  ChannelTable* multimediaTables[4];  // the four channelTables, in order
  std::uint32_t multimediaMode;  // 0 LZ tables, 0x8000 multimedia tables
  std::int32_t channelCount;     // multimedia channels, 1..4
  std::int32_t currentChannel;   // channel whose table decodes next
  std::uint32_t windowWritten;   // window bytes from the start that may be nonzero since it was cleared
  BitLengthTable bitLengthTable; // code of the code lengths
  MainTable mainTable;           // literals, copy commands, length classes
  DistanceTable distanceTable;   // distance classes
  RepeatTable repeatTable;       // length classes after an old-distance copy
  ChannelTable channelTables[4]; // one table per multimedia channel
};
