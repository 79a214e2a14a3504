#include "pack/stream_packer.h"

#include <algorithm>

#include "pack/bit_writer.h"
#include "pack/huffman_code.h"
#include "pack/optimal_parser.h"
#include "pack/symbol_costs.h"
#include "pack/table_set_writer.h"

namespace {

// Input parsed and coded as one block; the tables adapt at this granularity.
constexpr std::uint32_t kBlockInput = 1u << 17;

void BuildBlockCode(const SymbolCounts* counts, BlockCode* code) {
  BuildCodeLengths(counts->counts, kMainSymbols, kMaxCodeLength, code->lengths);
  BuildCodeLengths(counts->counts + kDistanceCodeOffset, kDistanceSymbols, kMaxCodeLength,
                   code->lengths + kDistanceCodeOffset);
  BuildCodeLengths(counts->counts + kRepeatCodeOffset, kRepeatSymbols, kMaxCodeLength,
                   code->lengths + kRepeatCodeOffset);
  AssignCanonicalCodes(code->lengths, kMainSymbols, code->codes);
  AssignCanonicalCodes(code->lengths + kDistanceCodeOffset, kDistanceSymbols,
                       code->codes + kDistanceCodeOffset);
  AssignCanonicalCodes(code->lengths + kRepeatCodeOffset, kRepeatSymbols,
                       code->codes + kRepeatCodeOffset);
}

void CountCommands(const std::vector<LzCommand>& commands, SymbolCounts* counts) {
  *counts = {};
  for (const LzCommand& command : commands) CountCommand(counts, command);
}

// Parses [start, end) into commands, each pass priced by the statistics of the
// one before; the first by the previous block's.
void ParseBlock(StreamPacker* packer, std::uint32_t start, std::uint32_t end,
                std::vector<LzCommand>* commands, CopyHistory* history, SymbolCounts* counts) {
  MatchCache cache;
  CollectMatches(&packer->finder, start, end, &cache);
  SymbolCosts costs;
  if (packer->state.haveTables)
    SetCostsFromCounts(&costs, &packer->state.lastCounts);
  else
    SetInitialCosts(&costs);
  for (int pass = 0; pass < packer->level.passes; ++pass) {
    commands->clear();
    *history = packer->state.history;
    ParseRange(&packer->finder, &cache, end, &costs, packer->level.fastLength, history, commands);
    CountCommands(*commands, counts);
    SetCostsFromCounts(&costs, counts);
  }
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
      {4, 32, 32, 1}, {16, 64, 64, 1}, {48, 128, 128, 2}, {128, 258, 258, 2}, {512, 260, 260, 3},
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
  std::vector<LzCommand> commands;
  for (std::uint32_t start = entryStart; start < entryEnd;) {
    const std::uint32_t end = std::min(entryEnd, start + kBlockInput);
    CopyHistory history;
    SymbolCounts counts;
    ParseBlock(packer, start, end, &commands, &history, &counts);
    // Keep the marker codable so that whatever follows can bring new tables.
    ++counts.counts[kNewTablesSymbol];
    if (state->haveTables) WriteSymbol(&writer, &state->code, kNewTablesSymbol);
    BuildBlockCode(&counts, &state->code);
    WriteTableSet(&writer, state->code.lengths, state->previousLengths);
    state->haveTables = 1;
    for (const LzCommand& command : commands) WriteCommand(&writer, &state->code, command);
    state->history = history;
    state->lastCounts = counts;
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
