// The files `mksetup pack` puts into an archive: every regular file below a
// folder, named relative to it: first those a list file names, in its order,
// then the rest in the order that packs smallest.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct PayloadFile {
  std::string archiveName;     // 8-bit, '\' separated, at most 259 bytes
  std::filesystem::path path;  // where to read it
  std::uint32_t dosTime;       // last write, local DOS date and time
  std::uint64_t size;
  bool twinFollows = false;    // the next file has the same bytes, or starts with them
};

// Fills `files`: 0, or 1 after printing what is wrong (unreadable folder or
// file, a name that does not fit the archive, an empty folder, a bad list file).
int CollectPayload(const char* folder, const char* orderFile, std::vector<PayloadFile>* files);

// The archive form of a relative path given as UTF-8 with '/' or '\'
// separators: 0, or 1 when a character has no 8-bit form or the name is too long.
int ArchiveNameOf(const std::string& utf8, std::string* name);

// Opens a file for reading in binary, whatever characters its path holds.
std::FILE* OpenPayloadFile(const std::filesystem::path& path);
