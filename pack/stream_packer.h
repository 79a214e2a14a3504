// Packs the entries of one stream: a single entry, or every packed entry of a
// solid archive, each continuing the window, copy history and tables of the
// one before, as the decoder will.
#pragma once
#include <cstdint>
#include <vector>

#include "pack/lz_command.h"
#include "pack/match_finder.h"
#include "pack/optimal_parser.h"

inline constexpr int kMinPackLevel = 1;
inline constexpr int kMaxPackLevel = 5;

struct PackLevel {
  int maxChain;              // match candidates examined per position
  std::uint32_t niceLength;  // a match this long ends the search
  int lookahead;             // the fast parse: 0 greedy, 1 lazy; -1 the optimal parser instead
  ParseOptions parse;        // the optimal parser's
  int passes;  // parses per block, each priced by the one before
};

// Everything the decoder carries from one entry to the next, mirrored.
struct StreamState {
  CopyHistory history;
  std::uint8_t previousLengths[kLzSetSize];  // lengths of the last table set
  BlockCode code;                            // the tables in force
  int haveTables;                            // 0 until the first table set
  SymbolCounts lastCounts;                   // statistics of the last block
  SymbolCounts streamCounts;                 // statistics of the stream so far, fading
};

struct StreamPacker {
  MatchFinder finder;
  StreamState state;
  PackLevel level;
  // Called with the input bytes of each stretch once it is packed; may be null.
  void (*progress)(void* user, std::uint32_t bytes) = nullptr;
  void* progressUser = nullptr;
};

PackLevel LevelSettings(int level);
void InitStreamPacker(StreamPacker* packer, int level);

// Appends the packed form of the next entry to `out`, ending on a byte
// boundary. `padded`: bytes will follow the last symbol (cipher padding), so a
// symbol that cannot be read as a new table set is written after it.
void PackStreamEntry(StreamPacker* packer, const std::uint8_t* bytes, std::uint32_t size, int padded,
                     std::vector<std::uint8_t>* out);

// Taking an entry back (it is stored instead): the decoder never sees it, so
// the stream continues from the state before it.
struct StreamCheckpoint {
  StreamState state;
  std::uint32_t streamSize;
};
void SaveCheckpoint(const StreamPacker* packer, StreamCheckpoint* checkpoint);
void RestoreCheckpoint(StreamPacker* packer, const StreamCheckpoint* checkpoint);
