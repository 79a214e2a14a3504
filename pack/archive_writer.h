// Writes a RAR 2.0 archive: marker, main header, then per file a header and
// its packed (or stored) data, optionally enciphered.
//
//   marker | main header | file header, name, data | file header, name, data | ...
#pragma once
#include <cstdint>
#include <cstdio>

#include "archive/checksum.h"
#include "archive/cipher.h"

struct StreamPacker;

struct ArchiveEntryInfo {
  const char* name;          // 8-bit, '\' separated, at most 259 bytes
  std::uint32_t dosTime;     // DOS date (high 16 bits) and time (low 16), local time
  std::uint32_t attributes;  // Windows attributes
};

struct ArchiveWriter {
  std::FILE* out;
  Crc32Table* crcTable;        // for the data and header CRCs and the cipher
  CipherState cipher;          // the entry cipher, prepared afresh for each entry
  StreamPacker* packer;        // the stream packed entries continue
  int level;                   // 1..5, also the method byte's digit
  int encrypt;                 // nonzero: entries are enciphered with the setup's password
  int solid;                   // nonzero: packed entries continue one another
  int packedBefore;            // a packed entry is in the stream already
  std::uint64_t streamLimit;   // bytes a solid stream holds before the next entry starts a new one
  std::int64_t offset;         // bytes written so far
  // Called as input is packed, with the bytes just done; may be null.
  void (*progress)(void* user, std::uint32_t bytes);
  void* progressUser;
};

// The compressor keeps a solid stream's bytes in memory: past this much the
// next entry starts a new stream (without the solid flag), at the cost of one
// window's worth of context per 64 MiB.
inline constexpr std::uint64_t kDefaultStreamLimit = 64u << 20;

// Results of the archive writer's operations.
inline constexpr int kArchiveOk = 0;
inline constexpr int kArchiveWriteFailed = 1;  // the output took fewer bytes than given
inline constexpr int kArchiveTooLarge = 2;     // an entry or the archive would pass 2 GiB
inline constexpr int kArchiveNoMemory = 3;

// Writes marker and main header. `base` is the offset the archive starts at in
// its file (a stub before it), counted against the 2 GiB limit.
int BeginArchive(ArchiveWriter* writer, std::FILE* out, std::int64_t base, int level, int encrypt, int solid);
// Packs one file and writes its header and data. `stored` receives 1 when it
// was stored (incompressible or empty), 0 when packed; may be null.
int AddArchiveEntry(ArchiveWriter* writer, const ArchiveEntryInfo* entry, const std::uint8_t* data,
                    std::uint32_t size, int* stored);
// Releases the writer's memory; the caller closes the output.
void EndArchive(ArchiveWriter* writer);
