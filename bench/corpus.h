// A benchmark corpus: the packed entries of RAR 2.0 archives, each with the
// plaintext it decodes to, kept in archive order so solid chains replay.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct ExtractionContext;

struct CorpusEntry {
  std::string name;
  std::vector<std::uint8_t> packed;
  std::vector<std::uint8_t> plain;  // what the decoder produced; its CRC matched the header's
  std::int32_t unpackedSize;
  int solid;  // continues the entry before it
};

struct CorpusArchive {
  std::string path;
  std::vector<CorpusEntry> entries;
};

// Reads every packed, unenciphered entry of the archive at `path` and decodes
// it once; entries whose checksum fails are left out (and named on stderr).
// False when the file holds no RAR 2.0 archive.
bool LoadCorpusArchive(const char* path, CorpusArchive* archive);

// A zero-filled context with its CRC table and window, for DecodeCorpusEntry.
struct DecoderRun {
  ExtractionContext* context;
  std::uint8_t* window;
};
DecoderRun StartDecoderRun();
void EndDecoderRun(DecoderRun* run);
// Decodes one entry through UnpackEntry; its bytes go to `output`, or nowhere
// (and unchecksummed) when output is null. Returns the data's CRC-32.
std::uint32_t DecodeCorpusEntry(DecoderRun* run, const CorpusEntry& entry, std::FILE* output);
