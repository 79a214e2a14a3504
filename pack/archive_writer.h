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
  // Nonzero: the next entry has the same bytes, or mostly (a near twin). This
  // one is then packed even when that is no smaller than storing it, so that
  // the next is a copy of it.
  int twinFollows = 0;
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
  int restartStream;           // the stream cannot go on: the next entry starts a new one
  std::uint64_t streamLimit;   // bytes a solid stream holds before the next entry starts a new one
  std::int64_t offset;         // bytes written so far
  // Called as input is packed, with the bytes just done; may be null.
  void (*progress)(void* user, std::uint32_t bytes);
  void* progressUser;
};

// Past this much a solid stream ends and the next entry starts a new one
// (without the solid flag): a damaged byte then costs at most the rest of its
// stream, for one window's worth of context per 64 MiB.
inline constexpr std::uint64_t kDefaultStreamLimit = 64u << 20;

// Results of the archive writer's operations.
inline constexpr int kArchiveOk = 0;
inline constexpr int kArchiveWriteFailed = 1;  // the output took fewer bytes than given
inline constexpr int kArchiveTooLarge = 2;     // an entry or the archive would pass 2 GiB
inline constexpr int kArchiveNoMemory = 3;
inline constexpr int kArchiveReadFailed = 4;   // the source failed, or gave other bytes than `size`

// Writes marker and main header. `base` is the offset the archive starts at in
// its file (a stub before it), counted against the 2 GiB limit.
int BeginArchive(ArchiveWriter* writer, std::FILE* out, std::int64_t base, int level, int encrypt, int solid);
// Where an entry's bytes come from, read in pieces.
struct EntrySource {
  // Up to `size` next bytes into `buffer`: how many, 0 at the end, -1 on failure.
  std::int64_t (*read)(void* user, std::uint8_t* buffer, std::uint32_t size);
  // Back to the first byte (for storing what did not shrink): 0, or nonzero.
  int (*rewind)(void* user);
  void* user;
};

// Packs one file of `size` bytes from `source` and writes its header and
// data, holding a few MiB whatever the size; the output must be seekable (the
// header is completed last). `stored` receives 1 when it was stored
// (incompressible or empty), 0 when packed; may be null.
int AddArchiveEntryFrom(ArchiveWriter* writer, const ArchiveEntryInfo* entry, std::uint32_t size,
                        const EntrySource* source, int* stored);
// The same for bytes in memory.
int AddArchiveEntry(ArchiveWriter* writer, const ArchiveEntryInfo* entry, const std::uint8_t* data,
                    std::uint32_t size, int* stored);
// Releases the writer's memory; the caller closes the output.
void EndArchive(ArchiveWriter* writer);
