// Helpers of the compressor's tests: decode packed entries with the real
// decoder, write archives with the archive writer, and check them with the
// extraction walk.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/walk.h"
#include "common/product.h"
#include "decoder_test_support.h"
#include "install/extraction_files.h"
#include "pack/archive_writer.h"
#include "support_files.h"

using Bytes = std::vector<std::uint8_t>;

// Decodes the packed entries of one stream in order, each after the first as
// solid, and returns what each produced (sizes[i] bytes expected).
inline std::vector<Bytes> DecodeStream(const std::vector<Bytes>& packed,
                                       const std::vector<std::uint32_t>& sizes) {
  StatePtr state = MakeDecoderState();
  std::vector<Bytes> results;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    results.push_back(RunUnpack(state.get(), packed[i], static_cast<std::int32_t>(sizes[i]), i > 0));
  }
  return results;
}

struct TestEntry {
  std::string name;
  Bytes data;
  int twinFollows = 0;  // the next entry has the same bytes
};

// Writes `entries` as an archive at `path`; returns the writer's result.
inline int WriteTestArchive(const std::string& path, const std::vector<TestEntry>& entries, int level,
                            int encrypt, int solid, std::vector<int>* storedFlags = nullptr,
                            std::uint64_t streamLimit = kDefaultStreamLimit) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return -1;
  ArchiveWriter writer;
  int result = BeginArchive(&writer, out, 0, level, encrypt, solid);
  writer.streamLimit = streamLimit;
  for (std::size_t i = 0; result == kArchiveOk && i < entries.size(); ++i) {
    const ArchiveEntryInfo info = {entries[i].name.c_str(), 0x5A210000u, 0x20, entries[i].twinFollows};
    int stored = 0;
    result = AddArchiveEntry(&writer, &info, entries[i].data.data(),
                             static_cast<std::uint32_t>(entries[i].data.size()), &stored);
    if (storedFlags != nullptr) storedFlags->push_back(stored);
  }
  EndArchive(&writer);
  if (std::fclose(out) != 0 && result == kArchiveOk) result = kArchiveWriteFailed;
  return result;
}

struct CheckTally {
  int verified;
  int failed;
};

// Decodes every entry of the archive at `path` and checks its CRC: the
// extraction result; `tally` counts the outcomes.
inline std::int32_t CheckTestArchive(const std::string& path, CheckTally* tally,
                                     const char* password = kArchivePassword) {
  *tally = {};
  auto note = [](void* user, const ExtractionContext*, int outcome, const char*) {
    CheckTally* t = static_cast<CheckTally*>(user);
    if (outcome == kEntryWritten)
      ++t->verified;
    else if (outcome != kEntryFolder)
      ++t->failed;
  };
  WalkHost host = {};
  host.user = tally;
  host.entryDone = note;
  return CheckArchiveFile(path.c_str(), password, &host);
}

// Bytes that compress somewhat, like text: words from a small vocabulary
// picked by a fixed pseudo-random sequence.
inline Bytes TextLike(std::size_t size, std::uint32_t seed) {
  static const char* const kWords[] = {"setup ",   "folder ", "the ",  "archive ", "window ",   "of ",
                                       "copy\r\n", "Tarvex ", "file ", "and ",     "language ", "0x1F "};
  Bytes out;
  std::uint32_t state = seed;
  while (out.size() < size) {
    state = state * 1103515245u + 12345u;
    const char* word = kWords[(state >> 16) % (sizeof kWords / sizeof *kWords)];
    for (const char* c = word; *c && out.size() < size; ++c) out.push_back(static_cast<std::uint8_t>(*c));
  }
  return out;
}

inline Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  std::uint32_t state = seed;
  for (std::uint8_t& b : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  return out;
}

inline Bytes FileBytes(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  return Bytes(bytes.begin(), bytes.end());
}
