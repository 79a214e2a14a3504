// Single-probe hashes, hash chains or binary trees over everything the decoder's window will have held: the bytes
// of the packed entries of a solid stream, in stream order.
#pragma once
#include <cstdint>
#include <vector>

struct MatchCandidate {
  std::uint32_t length;
  std::uint32_t distance;
};

// Longest list FindMatches fills: each entry is longer than the one before.
inline constexpr int kMaxCandidates = 260;

enum MatchSearch {
  kSingleProbe,  // the newest position of the same four bytes, no more
  kHashChains,   // positions of the same three bytes, newest first
  kBinaryTrees,  // positions of the same three bytes, ordered by the bytes after them
};

struct MatchFinder {
  // The stream's bytes from `dropped` on: position 0 is stream byte `dropped`.
  std::vector<std::uint8_t> data;
  std::uint64_t dropped;                // bytes slid out of `data` so far
  std::vector<std::uint32_t> head;      // hash -> newest position + 1 (0: none)
  // Hash chains: position within the window -> older position + 1. Trees:
  // two links per position, the subtrees of smaller and of larger strings.
  // A single probe has none.
  std::vector<std::uint32_t> chain;
  std::vector<std::uint32_t> pairHead;  // 2 bytes -> newest position + 1
  std::uint32_t inserted;               // positions below this are in the chains
  int maxChain;                         // candidates examined per position
  MatchSearch search;
  std::uint32_t niceLength;             // a match this long ends the search
};

// Trees cost twice the memory and find the longest matches in far fewer
// steps, for the parse that wants every length; chains suit the fast levels,
// which skip most positions; a single probe, the fastest, reads one
// candidate and keeps no links at all.
void InitMatchFinder(MatchFinder* finder, int maxChain, std::uint32_t niceLength, MatchSearch search);
// Forgets the bytes from `size` on (an entry that ends up stored). Links into
// them stay behind and only cost time: a chain's candidates are checked
// against the bytes; in a tree only the heads and the cut nodes link to cut
// nodes (a node's subtrees are older than it), so a walk stops at one (at or
// past its position) or finds it entered anew, its subtrees ordered for its
// new bytes.
void TruncateStream(MatchFinder* finder, std::uint32_t size);
// Drops whole windows of bytes that lie more than a window before `keep`
// (positions move down by what was dropped): a stream of any length needs a
// few MiB. Returns the shift, 0 when nothing moved.
std::uint32_t SlideWindow(MatchFinder* finder, std::uint32_t keep);
// Enters positions up to `end` (exclusive) into the chains.
void InsertPositions(MatchFinder* finder, std::uint32_t end);
// Copies at `pos` of at most `maxLength` bytes, the nearest one for each
// length found, lengths increasing; returns the count. `pairDistance` gets the
// distance (at most 256) of a two-byte match, or 0. Positions are entered into
// the chains as they are asked for, so ask in ascending order.
int FindMatches(MatchFinder* finder, std::uint32_t pos, std::uint32_t maxLength, MatchCandidate* out,
                std::uint32_t* pairDistance);
// Bytes at `pos` equal to those `distance` back, at most `maxLength`.
std::uint32_t MatchLengthAt(const MatchFinder* finder, std::uint32_t pos, std::uint32_t distance,
                            std::uint32_t maxLength);
