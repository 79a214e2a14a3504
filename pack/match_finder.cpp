#include "pack/match_finder.h"

#include "pack/copy_classes.h"

namespace {

constexpr int kHashBits = 17;
constexpr std::uint32_t kWindowMask = kMaxCopyDistance - 1;

std::uint32_t HashAt(const std::uint8_t* p) {
  const std::uint32_t v = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

std::uint32_t PairAt(const std::uint8_t* p) { return (static_cast<std::uint32_t>(p[0]) << 8) | p[1]; }

}  // namespace

void InitMatchFinder(MatchFinder* finder, int maxChain, std::uint32_t niceLength) {
  finder->data = {};  // gives the memory of a previous stream back
  finder->head.assign(1u << kHashBits, 0);
  finder->chain.assign(kMaxCopyDistance, 0);
  finder->pairHead.assign(1u << 16, 0);
  finder->inserted = 0;
  finder->maxChain = maxChain;
  finder->niceLength = niceLength;
}

void TruncateStream(MatchFinder* finder, std::uint32_t size) {
  finder->data.resize(size);
  if (finder->inserted > size) finder->inserted = size;
}

void InsertPositions(MatchFinder* finder, std::uint32_t end) {
  const std::uint32_t size = static_cast<std::uint32_t>(finder->data.size());
  const std::uint8_t* data = finder->data.data();
  for (std::uint32_t pos = finder->inserted; pos < end; ++pos) {
    if (pos + 1 < size) finder->pairHead[PairAt(data + pos)] = pos + 1;
    if (pos + 2 >= size) {
      // Too near the end to hash; entered once the next bytes arrive.
      finder->inserted = pos;
      return;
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
  const std::uint8_t* there = here - distance;
  std::uint32_t length = 0;
  while (length < maxLength && here[length] == there[length]) ++length;
  return length;
}

int FindMatches(MatchFinder* finder, std::uint32_t pos, std::uint32_t maxLength, MatchCandidate* out,
                std::uint32_t* pairDistance) {
  InsertPositions(finder, pos);
  const std::uint8_t* data = finder->data.data();
  *pairDistance = 0;
  if (maxLength >= 2) {
    const std::uint32_t newest = finder->pairHead[PairAt(data + pos)];
    if (newest != 0 && newest - 1 < pos && pos - (newest - 1) <= kMaxShortDistance &&
        MatchLengthAt(finder, pos, pos - (newest - 1), 2) == 2)
      *pairDistance = pos - (newest - 1);
  }
  if (maxLength < 3 || pos + 2 >= finder->data.size()) {
    InsertPositions(finder, pos + 1);
    return 0;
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
