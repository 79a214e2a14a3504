#include "pack/content_sketch.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"

namespace {

// A multiply by an odd constant: the high bits of the product, which decide
// which hashes are the smallest, depend on every byte of the string. Read
// least significant byte first, so that the order of the files does not
// depend on the machine's.
std::uint64_t HashOfString(const std::uint8_t* at) {
  const std::uint64_t x = LoadLittleEndian32(at) | static_cast<std::uint64_t>(LoadLittleEndian32(at + 4)) << 32;
  return x * 0x9E3779B97F4A7C15ull;
}

// Keeps `hash` if it is among the smallest seen; the list stays sorted, so
// that a string repeated all over the file (a run of zeros) costs a binary
// search, not a scan.
void Offer(ContentSketch* sketch, std::uint64_t hash) {
  std::vector<std::uint64_t>& kept = sketch->smallest;
  const auto at = std::lower_bound(kept.begin(), kept.end(), hash);
  if (at != kept.end() && *at == hash) return;
  if (kept.size() == kSketchHashes) {
    if (at == kept.end()) return;
    kept.pop_back();
  }
  kept.insert(at, hash);
}

}  // namespace

void BeginSketch(ContentSketch* sketch) {
  sketch->smallest.clear();
  sketch->smallest.reserve(kSketchHashes);
  sketch->tailBytes = 0;
}

void AddToSketch(ContentSketch* sketch, const std::uint8_t* bytes, std::size_t count) {
  // The strings that start in the tail and end in these bytes.
  std::uint8_t joint[14];
  const std::size_t head = std::min<std::size_t>(count, 7);
  std::memcpy(joint, sketch->tail, sketch->tailBytes);
  std::memcpy(joint + sketch->tailBytes, bytes, head);
  for (std::size_t i = 0; i + 8 <= sketch->tailBytes + head; ++i) Offer(sketch, HashOfString(joint + i));
  // Most strings are rejected by one comparison with the largest kept hash.
  std::uint64_t bound = sketch->smallest.size() == kSketchHashes ? sketch->smallest.back() : ~0ull;
  // A run of one byte gives the same string, and so the same hash, over and over.
  std::uint64_t offered = ~0ull;
  for (std::size_t i = 0; i + 8 <= count; ++i) {
    const std::uint64_t hash = HashOfString(bytes + i);
    if (hash >= bound || hash == offered) continue;
    offered = hash;
    Offer(sketch, hash);
    if (sketch->smallest.size() == kSketchHashes) bound = sketch->smallest.back();
  }
  // Keep the last 7 bytes (of the tail and these together).
  std::uint8_t last[7];
  const std::size_t total = sketch->tailBytes + count;
  const std::size_t keep = std::min<std::size_t>(total, 7);
  for (std::size_t k = 0; k < keep; ++k) {
    const std::size_t at = total - keep + k;
    last[k] = at < sketch->tailBytes ? sketch->tail[at] : bytes[at - sketch->tailBytes];
  }
  std::memcpy(sketch->tail, last, keep);
  sketch->tailBytes = keep;
}
