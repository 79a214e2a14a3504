#include "pack/stream_packer.h"

#include <algorithm>

#include "pack/bit_writer.h"
#include "pack/block_splitter.h"
#include "pack/huffman_code.h"
#include "pack/optimal_parser.h"
#include "pack/symbol_costs.h"
#include "pack/table_set_writer.h"

namespace {

// Input parsed at a time before it is split into blocks.
constexpr std::uint32_t kStretchInput = 1u << 18;
// Stretches this long have tables of their own: sharing them saves too
// little to try.
constexpr std::uint32_t kShareTablesInput = 1u << 16;
constexpr std::uint32_t kSmallStretch = 1u << 12;

void CountCommands(const std::vector<LzCommand>& commands, SymbolCounts* counts) {
  *counts = {};
  for (const LzCommand& command : commands) CountCommand(counts, command);
}

// Parses [start, end) into commands, each pass priced by the statistics of the
// one before, the first by `costs`; leaves the last pass's statistics in
// `counts` and `costs`.
void ParseWithRefinement(StreamPacker* packer, const MatchCache* cache, std::uint32_t start,
                         std::uint32_t end, int passes, SymbolCosts* costs, CopyHistory* history,
                         std::vector<LzCommand>* commands, SymbolCounts* counts) {
  const CopyHistory before = *history;
  for (int pass = 0; pass < passes; ++pass) {
    commands->clear();
    *history = before;
    ParseRange(&packer->finder, cache, start, end, costs, packer->level.parse, history, commands);
    CountCommands(*commands, counts);
    SetCostsFromCounts(costs, counts);
  }
}

// Adds what was written to the stream's statistics, halving the old ones now
// and then so that they follow the data.
void NoteWritten(StreamState* state, const std::vector<LzCommand>& commands) {
  constexpr std::uint32_t kFadeAfter = 1u << 16;
  std::uint64_t total = 0;
  for (const LzCommand& command : commands) CountCommand(&state->streamCounts, command);
  for (std::uint32_t count : state->streamCounts.counts) total += count;
  if (total > kFadeAfter)
    for (std::uint32_t& count : state->streamCounts.counts) count = (count + 1) / 2;
}

// Writes a block whose code is fitted to `tableCounts` (its own statistics, or
// ones that also suit the entries after it).
// Returns the bits its table set took.
std::uint64_t WriteBlock(StreamPacker* packer, const std::vector<LzCommand>& commands,
                         SymbolCounts tableCounts, BitWriter* writer) {
  StreamState* state = &packer->state;
  // Keep the marker codable so that whatever follows can bring new tables.
  ++tableCounts.counts[kNewTablesSymbol];
  if (state->haveTables) WriteSymbol(writer, &state->code, kNewTablesSymbol);
  BuildBlockCode(&tableCounts, &state->code);
  const std::uint64_t tableStart = BitsWritten(writer);
  WriteTableSet(writer, state->code.lengths, state->previousLengths);
  const std::uint64_t tableBits = BitsWritten(writer) - tableStart;
  state->haveTables = 1;
  for (const LzCommand& command : commands) WriteCommand(writer, &state->code, command);
  state->lastCounts = tableCounts;
  NoteWritten(state, commands);
  return tableBits;
}

// Parses a stretch of the entry as a whole, splits it where new tables pay,
// and parses and writes each block again with costs of its own. Returns the
// bits its table sets took.
std::uint64_t PackStretch(StreamPacker* packer, const MatchCache& cache, std::uint32_t start,
                          std::uint32_t end, BitWriter* writer) {
  SymbolCosts costs;
  if (packer->state.haveTables)
    SetCostsFromCounts(&costs, &packer->state.lastCounts);
  else
    SetInitialCosts(&costs);
  std::vector<LzCommand> commands;
  SymbolCounts counts;
  CopyHistory history = packer->state.history;
  ParseWithRefinement(packer, &cache, start, end, packer->level.passes, &costs, &history, &commands, &counts);

  std::vector<std::size_t> blockStarts;
  SplitIntoBlocks(commands, &blockStarts);
  blockStarts.push_back(commands.size());
  std::uint32_t blockStart = start;
  std::vector<LzCommand> blockCommands;
  std::uint64_t tableBits = 0;
  for (std::size_t b = 0; b + 1 < blockStarts.size(); ++b) {
    std::uint32_t blockEnd = blockStart;
    SymbolCounts blockCounts = {};
    for (std::size_t i = blockStarts[b]; i < blockStarts[b + 1]; ++i) {
      blockEnd += CommandLength(commands[i]);
      CountCommand(&blockCounts, commands[i]);
    }
    if (blockStarts.size() > 2) {
      SetCostsFromCounts(&costs, &blockCounts);
      ParseWithRefinement(packer, &cache, blockStart, blockEnd, packer->level.passes, &costs,
                          &packer->state.history, &blockCommands, &blockCounts);
      tableBits += WriteBlock(packer, blockCommands, blockCounts, writer);
    } else {
      packer->state.history = history;
      tableBits += WriteBlock(packer, commands, counts, writer);
    }
    blockStart = blockEnd;
  }
  return tableBits;
}

// Codes [start, end) with the tables in force, when every symbol the parse
// needs has a code in them; false when one has not.
bool PackWithTablesInForce(StreamPacker* packer, const MatchCache& cache, std::uint32_t start,
                           std::uint32_t end, BitWriter* writer) {
  SymbolCosts costs;
  SetCostsFromCode(&costs, &packer->state.code);
  std::vector<LzCommand> commands;
  CopyHistory history = packer->state.history;
  ParseRange(&packer->finder, &cache, start, end, &costs, packer->level.parse, &history, &commands);
  for (const LzCommand& command : commands)
    if (CommandCost(&costs, command) >= kUnusableCost) return false;
  for (const LzCommand& command : commands) WriteCommand(writer, &packer->state.code, command);
  packer->state.history = history;
  NoteWritten(&packer->state, commands);
  return true;
}

// Codes [start, end) as one block with tables fitted to the whole stream so
// far, which later small entries can often go on using. Always succeeds.
bool PackWithStreamTables(StreamPacker* packer, const MatchCache& cache, std::uint32_t start,
                          std::uint32_t end, BitWriter* writer) {
  StreamState* state = &packer->state;
  SymbolCosts costs;
  SetCostsFromCounts(&costs, &state->streamCounts);
  std::vector<LzCommand> commands;
  SymbolCounts counts;
  ParseWithRefinement(packer, &cache, start, end, 1, &costs, &state->history, &commands, &counts);
  SymbolCounts tableCounts = state->streamCounts;
  for (int i = 0; i < kLzSetSize; ++i) tableCounts.counts[i] += counts.counts[i];
  // Every byte value keeps a code, so that the entries after this one can
  // always go on with these tables.
  for (std::uint32_t i = 0; i < kLiteralSymbols; ++i)
    tableCounts.counts[i] = std::max(tableCounts.counts[i], 1u);
  WriteBlock(packer, commands, tableCounts, writer);
  return true;
}

// Packs a stretch of a solid entry the shortest of three ways: with the
// tables in force (when they fit), with tables fitted to the stretch, or with
// tables fitted to the stream so far. The last are given the bits of a table
// set as a head start: entries after this one can go on with them and save a
// table set of their own. The first stretch of a stream has no choice.
void PackStretchOrContinue(StreamPacker* packer, std::uint32_t start, std::uint32_t end, BitWriter* writer) {
  MatchCache cache;
  CollectMatches(&packer->finder, start, end, &cache);
  if (!packer->state.haveTables || end - start > kShareTablesInput) {
    PackStretch(packer, cache, start, end, writer);
    return;
  }
  const StreamState before = packer->state;
  BitWriter best = *writer;
  const std::uint64_t tableBits = PackStretch(packer, cache, start, end, &best);
  StreamState bestState = packer->state;
  // Input that does not shrink will be stored: no use trying harder.
  if (BitsWritten(&best) - BitsWritten(writer) >= 8ull * (end - start)) {
    *writer = std::move(best);
    return;
  }
  // Small entries tend to come in runs (text and language files), so tables
  // that suit the stream are likely to serve more than one entry after them.
  std::uint64_t allowance = end - start < kSmallStretch ? 2 * tableBits : tableBits;
  auto consider =
      [&](bool (*pack)(StreamPacker*, const MatchCache&, std::uint32_t, std::uint32_t, BitWriter*)) {
        packer->state = before;
        BitWriter trial = *writer;
        if (pack(packer, cache, start, end, &trial) && BitsWritten(&trial) < BitsWritten(&best) + allowance) {
          best = std::move(trial);
          bestState = packer->state;
        }
      };
  consider(PackWithStreamTables);
  allowance = 0;  // going on with the tables in force keeps them for later entries too
  consider(PackWithTablesInForce);
  *writer = std::move(best);
  packer->state = bestState;
}

// The shortest-coded main symbol that is not the new-table marker.
int FillerSymbol(const BlockCode* code) {
  int best = -1;
  for (int s = 0; s < kMainSymbols; ++s) {
    if (s == kNewTablesSymbol || code->lengths[s] == 0) continue;
    if (best < 0 || code->lengths[s] < code->lengths[best]) best = s;
  }
  return best;
}

}  // namespace

PackLevel LevelSettings(int level) {
  static const PackLevel kLevels[kMaxPackLevel] = {
      {2, 16, {16, 1}, 1},  {4, 32, {32, 1}, 1},    {8, 48, {48, 1}, 1},
      {16, 64, {64, 1}, 2}, {64, 258, {258, 2}, 3},
  };
  level = std::clamp(level, kMinPackLevel, kMaxPackLevel);
  return kLevels[level - 1];
}

void InitStreamPacker(StreamPacker* packer, int level) {
  packer->level = LevelSettings(level);
  InitMatchFinder(&packer->finder, packer->level.maxChain, packer->level.niceLength);
  packer->state = {};
}

void PackStreamEntry(StreamPacker* packer, const std::uint8_t* bytes, std::uint32_t size, int padded,
                     std::vector<std::uint8_t>* out) {
  MatchFinder* finder = &packer->finder;
  StreamState* state = &packer->state;
  const std::uint32_t entryStart = static_cast<std::uint32_t>(finder->data.size());
  finder->data.insert(finder->data.end(), bytes, bytes + size);
  const std::uint32_t entryEnd = entryStart + size;

  BitWriter writer{};
  for (std::uint32_t start = entryStart; start < entryEnd;) {
    const std::uint32_t end = std::min(entryEnd, start + kStretchInput);
    PackStretchOrContinue(packer, start, end, &writer);
    if (packer->progress != nullptr) packer->progress(packer->progressUser, end - start);
    start = end;
  }
  // After an entry's last symbol the decoder reads one more symbol when at
  // least five bytes are left, and takes the marker as a table set to read:
  // padding must start with a symbol that is not the marker.
  if (padded && state->haveTables) WriteSymbol(&writer, &state->code, FillerSymbol(&state->code));
  AlignToByte(&writer);
  out->insert(out->end(), writer.bytes.begin(), writer.bytes.end());
}

void SaveCheckpoint(const StreamPacker* packer, StreamCheckpoint* checkpoint) {
  checkpoint->state = packer->state;
  checkpoint->streamSize = static_cast<std::uint32_t>(packer->finder.data.size());
}

void RestoreCheckpoint(StreamPacker* packer, const StreamCheckpoint* checkpoint) {
  packer->state = checkpoint->state;
  TruncateStream(&packer->finder, checkpoint->streamSize);
}
