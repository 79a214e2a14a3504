#include "pack/match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pack/copy_classes.h"

namespace {

constexpr int kHashBits = 17;
constexpr std::uint32_t kWindowMask = kMaxCopyDistance - 1;

std::uint32_t HashAt(const std::uint8_t* p) {
  const std::uint32_t v = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

// Four bytes for the single probe: its one candidate should rarely fail.
std::uint32_t Hash4At(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// Positions a long copy leaves behind that the single probe still enters.
constexpr std::uint32_t kProbeTail = 32;

std::uint32_t PairAt(const std::uint8_t* p) { return (static_cast<std::uint32_t>(p[0]) << 8) | p[1]; }

std::uint32_t CommonLength(const std::uint8_t* here, const std::uint8_t* there, std::uint32_t length,
                           std::uint32_t maxLength) {
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time; the first differing byte is the lowest set one.
    for (; length + 8 <= maxLength; length += 8) {
      std::uint64_t a, b;
      std::memcpy(&a, here + length, 8);
      std::memcpy(&b, there + length, 8);
      if (a != b) return length + static_cast<std::uint32_t>(std::countr_zero(a ^ b)) / 8;
    }
  }
  while (length < maxLength && here[length] == there[length]) ++length;
  return length;
}

// Enters `pos` into the binary tree of its hash bucket: the bucket's
// positions ordered by the bytes that follow them, the newest at the root.
// Walking down from the root meets the longest matches on the way, so the
// ones longer than any before go to `out` (when not null); returns their
// count. `limit` bytes at most are compared: when that is the nice length, a
// candidate that matches all of them takes the new node's place, its
// subtrees becoming the new node's.
int TreeInsert(MatchFinder* finder, std::uint32_t pos, std::uint32_t limit, MatchCandidate* out) {
  const std::uint8_t* data = finder->data.data();
  std::uint32_t& root = finder->head[HashAt(data + pos)];
  std::uint32_t candidate = root;  // positions are stored plus one; 0 is none
  root = pos + 1;
  std::uint32_t* smaller = &finder->chain[2 * (pos & kWindowMask)];  // where the next smaller node hangs
  std::uint32_t* larger = smaller + 1;
  std::uint32_t smallerLength = 0, largerLength = 0;  // bytes known equal on each side
  std::uint32_t best = 2;
  int count = 0;
  for (int depth = finder->maxChain;; --depth) {
    const std::uint32_t at = candidate - 1;
    // A link to a position at or past this one is left from a stream cut
    // back; one a window or more behind is stale (its slot is reused).
    if (candidate == 0 || depth == 0 || at >= pos || pos - at >= kMaxCopyDistance) {
      *smaller = 0;
      *larger = 0;
      return count;
    }
    std::uint32_t* pair = &finder->chain[2 * (at & kWindowMask)];
    std::uint32_t length = std::min(smallerLength, largerLength);
    length = CommonLength(data + pos, data + at, length, limit);
    if (length > best && out != nullptr) {
      best = length;
      out[count++] = {length, pos - at};
    }
    if (length == limit) {
      // Equal up to the nice length: the candidate's subtrees are ordered
      // for the new node too. Equal only up to the end of the bytes so far,
      // the bytes that would order them are not there yet: drop them, since
      // a misordered tree later claims bytes equal that are not.
      const bool full = limit == finder->niceLength;
      *smaller = full ? pair[0] : 0;
      *larger = full ? pair[1] : 0;
      return count;
    }
    if (data[at + length] < data[pos + length]) {
      *smaller = candidate;
      smaller = pair + 1;
      candidate = *smaller;
      smallerLength = length;
    } else {
      *larger = candidate;
      larger = pair;
      candidate = *larger;
      largerLength = length;
    }
  }
}

// Longest comparison for a tree node at `pos`: the nice length, or the bytes left.
std::uint32_t TreeLimit(const MatchFinder* finder, std::uint32_t pos, std::uint32_t size) {
  return std::min(finder->niceLength, size - pos);
}

// The distance of a two-byte copy at `pos` from the newest earlier position
// of the same two bytes, when within reach (256); 0 for none.
std::uint32_t PairDistanceAt(const MatchFinder* finder, std::uint32_t pos, std::uint32_t maxLength) {
  if (maxLength < 2) return 0;
  const std::uint32_t newest = finder->pairHead[PairAt(finder->data.data() + pos)];
  if (newest != 0 && newest - 1 < pos && pos - (newest - 1) <= kMaxShortDistance &&
      MatchLengthAt(finder, pos, pos - (newest - 1), 2) == 2)
    return pos - (newest - 1);
  return 0;
}

// InsertPositions for the single probe, which keeps one position per hash,
// the newest: of the bytes a long copy covered, only its last ones are worth
// the time. Its own loop, without the other searches' branches in it.
void InsertProbePositions(MatchFinder* finder, std::uint32_t end) {
  const std::uint32_t size = static_cast<std::uint32_t>(finder->data.size());
  const std::uint8_t* data = finder->data.data();
  std::uint32_t pos = finder->inserted;
  if (end > pos + kProbeTail) pos = end - kProbeTail;
  // Positions with the four bytes to hash.
  const std::uint32_t hashable = size >= 3 ? std::min(end, size - 3) : 0;
  for (; pos < hashable; ++pos) {
    finder->pairHead[PairAt(data + pos)] = pos + 1;
    finder->head[Hash4At(data + pos)] = pos + 1;
  }
  if (pos < end) {
    // Too near the end to hash; entered once the next bytes arrive.
    if (pos + 1 < size) finder->pairHead[PairAt(data + pos)] = pos + 1;
    finder->inserted = pos;
    return;
  }
  if (end > finder->inserted) finder->inserted = end;
}

// FindMatches for the single probe: the newest earlier position of the four
// bytes at `pos`, when it is a copy of three bytes or more.
int ProbeMatches(MatchFinder* finder, std::uint32_t pos, std::uint32_t maxLength, MatchCandidate* out,
                 std::uint32_t* pairDistance) {
  if (finder->inserted < pos) InsertProbePositions(finder, pos);
  *pairDistance = PairDistanceAt(finder, pos, maxLength);
  const std::uint8_t* data = finder->data.data();
  if (maxLength < 3 || pos + 3 >= finder->data.size()) {
    InsertProbePositions(finder, pos + 1);
    return 0;
  }
  std::uint32_t& slot = finder->head[Hash4At(data + pos)];
  const std::uint32_t candidate = slot;
  slot = pos + 1;
  finder->pairHead[PairAt(data + pos)] = pos + 1;
  finder->inserted = pos + 1;
  const std::uint32_t at = candidate - 1;
  // A link at or past `pos` is left from a stream cut back; positions a window
  // or more behind are out of reach.
  if (candidate == 0 || at >= pos || pos - at > kMaxCopyDistance) return 0;
  const std::uint32_t length = MatchLengthAt(finder, pos, pos - at, maxLength);
  if (length < 3) return 0;
  out[0] = {length, pos - at};
  return 1;
}

}  // namespace

void InitMatchFinder(MatchFinder* finder, int maxChain, std::uint32_t niceLength, MatchSearch search) {
  finder->data = {};  // gives the memory of a previous stream back
  finder->dropped = 0;
  finder->head.assign(1u << kHashBits, 0);
  const std::uint32_t links[] = {0, kMaxCopyDistance, 2 * kMaxCopyDistance};  // per search
  finder->chain.assign(links[search], 0);
  finder->chain.shrink_to_fit();
  finder->search = search;
  finder->pairHead.assign(1u << 16, 0);
  finder->inserted = 0;
  finder->maxChain = maxChain;
  finder->niceLength = niceLength;
}

void TruncateStream(MatchFinder* finder, std::uint32_t size) {
  finder->data.resize(size);
  if (finder->inserted > size) finder->inserted = size;
}

std::uint32_t SlideWindow(MatchFinder* finder, std::uint32_t keep) {
  // Whole windows, so that a position's slot (pos & kWindowMask) stays put.
  if (keep < 2 * kMaxCopyDistance) return 0;
  const std::uint32_t shift = (keep - kMaxCopyDistance) & ~kWindowMask;
  finder->data.erase(finder->data.begin(), finder->data.begin() + shift);
  finder->dropped += shift;
  // Links are positions plus one; those into the dropped bytes become "none".
  auto rebase = [shift](std::vector<std::uint32_t>& links) {
    for (std::uint32_t& link : links) link = link > shift ? link - shift : 0;
  };
  rebase(finder->head);
  rebase(finder->chain);
  rebase(finder->pairHead);
  finder->inserted = finder->inserted > shift ? finder->inserted - shift : 0;
  return shift;
}

void InsertPositions(MatchFinder* finder, std::uint32_t end) {
  if (finder->search == kSingleProbe) {
    InsertProbePositions(finder, end);
    return;
  }
  const std::uint32_t size = static_cast<std::uint32_t>(finder->data.size());
  const std::uint8_t* data = finder->data.data();
  for (std::uint32_t pos = finder->inserted; pos < end; ++pos) {
    if (pos + 1 < size) finder->pairHead[PairAt(data + pos)] = pos + 1;
    if (pos + 2 >= size) {
      // Too near the end to hash; entered once the next bytes arrive.
      finder->inserted = pos;
      return;
    }
    if (finder->search == kBinaryTrees) {
      TreeInsert(finder, pos, TreeLimit(finder, pos, size), nullptr);
      continue;
    }
    std::uint32_t& slot = finder->head[HashAt(data + pos)];
    finder->chain[pos & kWindowMask] = slot;
    slot = pos + 1;
  }
  if (end > finder->inserted) finder->inserted = end;
}

std::uint32_t MatchLengthAt(const MatchFinder* finder, std::uint32_t pos, std::uint32_t distance,
                            std::uint32_t maxLength) {
  const std::uint8_t* here = finder->data.data() + pos;
  return CommonLength(here, here - distance, 0, maxLength);
}

int FindMatches(MatchFinder* finder, std::uint32_t pos, std::uint32_t maxLength, MatchCandidate* out,
                std::uint32_t* pairDistance) {
  if (finder->search == kSingleProbe) return ProbeMatches(finder, pos, maxLength, out, pairDistance);
  // Mostly every position before is in already.
  if (finder->inserted < pos) InsertPositions(finder, pos);
  const std::uint8_t* data = finder->data.data();
  *pairDistance = PairDistanceAt(finder, pos, maxLength);
  if (maxLength < 3 || pos + 2 >= finder->data.size()) {
    InsertPositions(finder, pos + 1);
    return 0;
  }
  if (finder->search == kBinaryTrees) {
    // The tree compares up to the nice length; what is reported is cut to
    // `maxLength` and kept increasing.
    const std::uint32_t size = static_cast<std::uint32_t>(finder->data.size());
    finder->pairHead[PairAt(data + pos)] = pos + 1;
    const int found = TreeInsert(finder, pos, TreeLimit(finder, pos, size), out);
    finder->inserted = pos + 1;
    int count = 0;
    for (int i = 0; i < found; ++i) {
      const std::uint32_t length = std::min(out[i].length, maxLength);
      if (count > 0 && length <= out[count - 1].length) break;
      out[count++] = {length, out[i].distance};
    }
    return count;
  }
  std::uint32_t candidate = finder->head[HashAt(data + pos)];
  InsertPositions(finder, pos + 1);
  int count = 0;
  std::uint32_t best = 2;
  std::uint32_t newer = pos;  // candidates must grow older, or the link is stale
  const std::uint32_t niceLength = finder->niceLength < maxLength ? finder->niceLength : maxLength;
  for (int depth = finder->maxChain; candidate != 0 && depth > 0; --depth) {
    const std::uint32_t at = candidate - 1;
    if (at >= newer) break;
    const std::uint32_t distance = pos - at;
    if (distance > kMaxCopyDistance) break;
    newer = at;
    candidate = finder->chain[at & kWindowMask];
    if (data[at + best] != data[pos + best] || data[at] != data[pos]) continue;
    const std::uint32_t length = MatchLengthAt(finder, pos, distance, maxLength);
    if (length <= best) continue;
    best = length;
    out[count++] = {length, distance};
    if (length >= niceLength) break;
  }
  return count;
}
