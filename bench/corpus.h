// A benchmark corpus: the packed entries of RAR 2.0 archives, each with the
// plaintext it decodes to, kept in archive order so solid chains replay.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/checksum.h"
#include "unpack/memory_source.h"
#include "unpack/unpack_state.h"

struct CorpusEntry {
  std::string name;
  std::vector<std::uint8_t> packed;
  std::vector<std::uint8_t> plain;  // what the decoder produced; its CRC matched the header's
  std::int32_t unpackedSize;
  std::uint32_t crc;  // the CRC-32 the header states
  int solid;          // continues the entry before it
};

struct CorpusArchive {
  std::string path;
  std::vector<CorpusEntry> entries;
};

// Reads every packed, unenciphered entry of the archive at `path` and decodes
// it once; entries whose checksum fails are left out (and named on stderr).
// False when the file holds no RAR 2.0 archive.
bool LoadCorpusArchive(const char* path, CorpusArchive* archive);

// A decoder with its window, for DecodeCorpusEntry.
struct DecoderRun {
  UnpackState* state;
  std::uint8_t* window;
  MemorySource input;                 // the packed data of the entry being decoded
  std::vector<std::uint8_t>* output;  // where its bytes go; null: dropped
  const Crc32Table* crcTable;         // set: the bytes also go through the CRC-32, as extraction does
  std::uint32_t crc;                  // the running CRC-32 of the entry's bytes (start 0xFFFFFFFF)
};
void StartDecoderRun(DecoderRun* run);
void EndDecoderRun(DecoderRun* run);
// Decodes one entry through UnpackEntry, appending its bytes to `output`, or
// dropping them when it is null, and checksumming them when the run has a
// CRC table: UnpackEntry's result.
std::int32_t DecodeCorpusEntry(DecoderRun* run, const CorpusEntry& entry, std::vector<std::uint8_t>* output);
