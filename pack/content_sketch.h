// A small summary of a file's bytes that tells which files share much of
// their content: the smallest hashes of its 8-byte strings (a bottom-k
// min-hash). Two files that share a fraction of their strings share about
// that fraction of these hashes, whatever their sizes and wherever the
// shared strings lie.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Hashes kept per file: enough to tell a file that shares a tenth of its
// strings from one that shares none; twice as many packed no smaller.
inline constexpr std::size_t kSketchHashes = 64;

struct ContentSketch {
  std::vector<std::uint64_t> smallest;  // the distinct smallest hashes, at most kSketchHashes, ascending
  std::uint8_t tail[7];                 // the last bytes seen, the start of the strings the next piece ends
  std::size_t tailBytes;                // how many of `tail` hold bytes
};

void BeginSketch(ContentSketch* sketch);
// Adds the next `count` bytes of the file.
void AddToSketch(ContentSketch* sketch, const std::uint8_t* bytes, std::size_t count);
