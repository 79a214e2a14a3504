// Cost-driven parse of a range of the stream: a shortest path over byte
// positions where every literal and every copy the format can express is an
// edge priced by the current statistics. Each position keeps the copy history
// of its cheapest path, so old-distance copies are priced as the decoder will
// see them.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "pack/lz_command.h"
#include "pack/match_finder.h"
#include "pack/symbol_costs.h"

// Matches of every position of a range, found once and parsed several times.
// They are kept in pieces, so that the first pieces can be parsed while a
// second thread is still finding the later ones.
inline constexpr std::uint32_t kPiecePositions = 1u << 12;

struct MatchPiece {
  std::vector<std::uint32_t> firstMatch;  // per position: index into matches; one more at the end
  std::vector<MatchCandidate> matches;
  std::vector<std::uint32_t> pairDistance;  // per position: two-byte match distance or 0
};

struct MatchCache {
  std::uint32_t start;             // stream position of the first entry
  std::uint32_t end;               // and one past the last
  std::vector<MatchPiece> pieces;  // kPiecePositions positions each, the last fewer
  std::atomic<std::uint32_t> piecesDone;  // pieces complete; the finder's thread counts them up
};

// Sizes the cache for [start, end) with no piece done yet.
void PrepareMatchCache(MatchCache* cache, std::uint32_t start, std::uint32_t end);
// Fills the pieces in order, announcing each when it is complete. The finder
// is the caller's alone until this returns; its bytes may be read meanwhile.
void CollectMatches(MatchFinder* finder, MatchCache* cache);

struct ParseOptions {
  std::uint32_t fastLength;  // a match this long is taken without weighing others
  // Paths kept per position, 1..4: besides the cheapest, the cheapest ones
  // leaving other last distances, which a later repeat may need.
  std::uint32_t states;
  std::uint32_t copyCost;  // added to every copy's price, in cost units: fewer, longer copies decode faster
};

// Parses [start, end), a part of the cache's range, from `history`; appends
// the commands and leaves `history` as the decoder will have it after them.
// Waits for pieces of the cache that are not done yet.
void ParseRange(const MatchFinder* finder, const MatchCache* cache, std::uint32_t start, std::uint32_t end,
                const SymbolCosts* costs, const ParseOptions& options, CopyHistory* history,
                std::vector<LzCommand>* commands);
