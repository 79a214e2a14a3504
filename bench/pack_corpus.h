// The compressor benchmark's corpus: a folder of files, or by default the
// files of a few packages every Debian system carries (the C library and the
// base Perl: shared objects, executables, modules of text, documents).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PackCorpus {
  std::string folder;              // what `mksetup pack` is given
  std::vector<std::string> files;  // every file below it, sorted by path
  std::uint64_t bytes;             // their total size
  std::string description;
};

// Lists `folder`: false (and a message) when it holds no readable file.
bool OpenFolderCorpus(const char* folder, PackCorpus* corpus);
// Links the default packages' files into `scratch` and lists them there.
bool MakeDefaultCorpus(const std::string& scratch, PackCorpus* corpus);
// Writes every file of the corpus, in its order, into one file.
bool ConcatenateCorpus(const PackCorpus& corpus, const std::string& path);
// Whether the file at `path` holds exactly the concatenation.
bool SameAsConcatenation(const PackCorpus& corpus, const std::string& path);
