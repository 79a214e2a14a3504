// Packs the entries of one stream: a single entry, or every packed entry of a
// solid archive, each continuing the window, copy history and tables of the
// one before, as the decoder will.
#pragma once
#include <cstdint>
#include <vector>

#include "pack/bit_writer.h"
#include "pack/lz_command.h"
#include "pack/match_finder.h"
#include "pack/optimal_parser.h"

inline constexpr int kMinPackLevel = 1;
inline constexpr int kMaxPackLevel = 5;

struct PackLevel {
  MatchSearch search;        // how matches are looked for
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
  BitWriter entryBits;         // the entry being packed: bits not yet handed out
  std::uint32_t entryStart;    // the finder's position of its first byte (0 once slid past)
  std::uint32_t entryPacked;   // and up to which its input is packed
  // Called with the input bytes of each stretch once it is packed; may be null.
  void (*progress)(void* user, std::uint32_t bytes) = nullptr;
  void* progressUser = nullptr;
};

PackLevel LevelSettings(int level);
void InitStreamPacker(StreamPacker* packer, int level);

// Packs the next entry in pieces: its input as it comes, each call appending
// to `out` the packed bytes that are complete; the end finishes on a byte
// boundary. Save a checkpoint after BeginStreamEntry, which may let old bytes go. `padded`: bytes will follow the last symbol (cipher padding), so a
// symbol that cannot be read as a new table set is written after it. The
// packer holds a few MiB of input whatever the entry's size.
void BeginStreamEntry(StreamPacker* packer);
void PackStreamInput(StreamPacker* packer, const std::uint8_t* bytes, std::uint32_t size,
                     std::vector<std::uint8_t>* out);
void EndStreamEntry(StreamPacker* packer, int padded, std::vector<std::uint8_t>* out);
// The three in one, for an entry in memory.
void PackStreamEntry(StreamPacker* packer, const std::uint8_t* bytes, std::uint32_t size, int padded,
                     std::vector<std::uint8_t>* out);
// Bytes the stream has taken in so far.
std::uint64_t StreamBytes(const StreamPacker* packer);

// Taking an entry back (it is stored instead): the decoder never sees it, so
// the stream continues from the state before it.
struct StreamCheckpoint {
  StreamState state;
  std::uint64_t streamSize;
  std::uint64_t dropped;  // the finder's, to tell whether the bytes before are still there
};
void SaveCheckpoint(const StreamPacker* packer, StreamCheckpoint* checkpoint);
// 0, or 1 when the entry was so long that the window before it is gone: the
// stream cannot go on, and the next entry must start a new one.
int RestoreCheckpoint(StreamPacker* packer, const StreamCheckpoint* checkpoint);
