#include "pack/stream_packer.h"

#include <algorithm>

#include "pack/bit_writer.h"
#include "pack/block_splitter.h"
#include "pack/huffman_code.h"
#include "pack/lazy_parser.h"
#include "pack/optimal_parser.h"
#include "pack/symbol_costs.h"
#include "pack/table_set_writer.h"
#include "platform/system.h"
#include "platform/thread.h"

namespace {

// Input parsed at a time before it is split into blocks.
constexpr std::uint32_t kStretchInput = 1u << 18;
// Once the stream, or a long entry, has this much in memory, the bytes more
// than a window behind are let go.
constexpr std::uint32_t kSlideAfter = 4u << 20;
// Stretches this long have tables of their own: sharing them saves too
// little to try.
constexpr std::uint32_t kShareTablesInput = 1u << 16;
constexpr std::uint32_t kSmallStretch = 1u << 12;

void CountCommands(const std::vector<LzCommand>& commands, SymbolCounts* counts) {
  *counts = {};
  for (const LzCommand& command : commands) CountCommand(counts, command);
}

void AddCounts(SymbolCounts* total, const SymbolCounts& more) {
  for (int i = 0; i < kLzSetSize; ++i) total->counts[i] += more.counts[i];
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
void NoteWritten(StreamState* state, const SymbolCounts& counts) {
  constexpr std::uint32_t kFadeAfter = 1u << 16;
  std::uint64_t total = 0;
  AddCounts(&state->streamCounts, counts);
  for (std::uint32_t count : state->streamCounts.counts) total += count;
  if (total > kFadeAfter)
    for (std::uint32_t& count : state->streamCounts.counts) count = (count + 1) / 2;
}

// Writes a block of `commands` (whose statistics are `counts`) with a code
// fitted to `tableCounts` (the same, or ones that also suit the entries after it).
void WriteBlock(StreamPacker* packer, const std::vector<LzCommand>& commands, const SymbolCounts& counts,
                SymbolCounts tableCounts, BitWriter* writer) {
  StreamState* state = &packer->state;
  // Keep the marker codable so that whatever follows can bring new tables.
  ++tableCounts.counts[kNewTablesSymbol];
  if (state->haveTables) WriteSymbol(writer, &state->code, kNewTablesSymbol);
  BuildBlockCode(&tableCounts, &state->code);
  WriteTableSet(writer, state->code.lengths, state->previousLengths);
  state->haveTables = 1;
  WriteCommands(writer, &state->code, commands.data(), commands.size());
  state->lastCounts = tableCounts;
  NoteWritten(state, counts);
}

// A part of a stretch that is to have tables of its own.
struct ParsedBlock {
  std::vector<LzCommand> commands;
  SymbolCounts counts;
};

// Cuts `commands` where new tables pay and appends the parts to `blocks`.
void SplitParse(std::vector<LzCommand>&& commands, std::vector<ParsedBlock>* blocks) {
  std::vector<std::size_t> starts;
  std::vector<SymbolCounts> counts;
  SplitIntoBlocks(commands, &starts, &counts);
  if (starts.size() == 1) {
    blocks->push_back({std::move(commands), counts[0]});
    return;
  }
  starts.push_back(commands.size());
  for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
    ParsedBlock block;
    block.commands.assign(commands.begin() + static_cast<std::ptrdiff_t>(starts[b]),
                          commands.begin() + static_cast<std::ptrdiff_t>(starts[b + 1]));
    block.counts = counts[b];
    blocks->push_back(std::move(block));
  }
}

// What the second thread is given: fill `cache` from `finder`.
struct CollectJob {
  MatchFinder* finder;
  MatchCache* cache;
};

void RunCollectJob(void* user) {
  const CollectJob* job = static_cast<const CollectJob*>(user);
  CollectMatches(job->finder, job->cache);
}

// Matches found by a second thread: those of the stretch being parsed, and,
// while its blocks are parsed again, those of the next one.
struct MatchPipeline {
  MatchCache caches[2];
  int current;          // the cache of the stretch being parsed
  OsThread* worker;     // filling a cache; null when none runs
  CollectJob job;       // what the worker was given
  std::uint32_t ahead;  // the end of the stretch the other cache is for; 0 for none
  std::uint32_t limit;  // the input being packed: no stretch found ahead goes past it
};

// Waits for the worker, when one runs.
void JoinCollecting(MatchPipeline* pipeline) {
  if (pipeline->worker == nullptr) return;
  OsJoinThread(pipeline->worker);
  pipeline->worker = nullptr;
}

// Starts finding the matches of [start, end) into `cache`: on the second
// thread when the machine has a core to spare and the system gives a thread,
// else here and now.
void StartCollecting(MatchFinder* finder, std::uint32_t start, std::uint32_t end, MatchCache* cache,
                     MatchPipeline* pipeline) {
  // The finder is the worker's until it is done.
  JoinCollecting(pipeline);
  // Checked once: on a single processor a second thread only takes turns
  // with the first and spoils its caches.
  static const bool spareCore = OsUsableProcessors() >= 2;
  PrepareMatchCache(cache, start, end);
  pipeline->job = {finder, cache};
  if (!spareCore || OsStartThread(RunCollectJob, &pipeline->job, &pipeline->worker) != 0) {
    pipeline->worker = nullptr;
    CollectMatches(finder, cache);
  }
}

// The cache for [start, end), full or being filled: the one found ahead, or
// one started now.
const MatchCache* MatchesFor(StreamPacker* packer, MatchPipeline* pipeline, std::uint32_t start,
                             std::uint32_t end) {
  if (pipeline->ahead == end) {
    pipeline->current ^= 1;
    pipeline->ahead = 0;
  } else {
    StartCollecting(&packer->finder, start, end, &pipeline->caches[pipeline->current], pipeline);
  }
  return &pipeline->caches[pipeline->current];
}

// Once the first parse has used every match of the stretch ending at `end`:
// the matches of the next stretch, when its input is there.
void CollectAhead(StreamPacker* packer, MatchPipeline* pipeline, std::uint32_t end) {
  JoinCollecting(pipeline);
  const std::uint32_t next = std::min(pipeline->limit, end + kStretchInput);
  if (next <= end) return;
  pipeline->ahead = next;
  StartCollecting(&packer->finder, end, next, &pipeline->caches[pipeline->current ^ 1], pipeline);
}

// Parses [start, end) from the stream's copy history into blocks; `history`
// receives the history after them.
void ParseStretch(StreamPacker* packer, MatchPipeline* pipeline, std::uint32_t start, std::uint32_t end,
                  std::vector<ParsedBlock>* blocks, CopyHistory* history) {
  SymbolCosts costs;
  if (packer->state.haveTables)
    SetCostsFromCounts(&costs, &packer->state.lastCounts);
  else
    SetInitialCosts(&costs);
  *history = packer->state.history;
  std::vector<LzCommand> commands;
  if (packer->level.lookahead >= 0) {
    LazyParseRange(&packer->finder, start, end, &costs, packer->level.lookahead, history, &commands);
    SplitParse(std::move(commands), blocks);
    return;
  }
  // The whole stretch first, to find where the statistics change; then each
  // block again with costs of its own.
  const MatchCache* cache = MatchesFor(packer, pipeline, start, end);
  const CopyHistory before = *history;
  SymbolCounts counts;
  ParseWithRefinement(packer, cache, start, end, packer->level.passes, &costs, history, &commands, &counts);
  CollectAhead(packer, pipeline, end);
  std::vector<ParsedBlock> firstCut;
  SplitParse(std::move(commands), &firstCut);
  if (firstCut.size() == 1) {
    blocks->push_back(std::move(firstCut[0]));
    return;
  }
  *history = before;
  std::uint32_t blockStart = start;
  for (ParsedBlock& cut : firstCut) {
    std::uint32_t blockEnd = blockStart;
    for (const LzCommand& command : cut.commands) blockEnd += CommandLength(command);
    SetCostsFromCounts(&costs, &cut.counts);
    ParsedBlock block;
    ParseWithRefinement(packer, cache, blockStart, blockEnd, std::max(1, packer->level.passes - 1), &costs,
                        history, &block.commands, &block.counts);
    blocks->push_back(std::move(block));
    blockStart = blockEnd;
  }
}

constexpr std::uint64_t kNotCodable = ~0ull;

// Bits the symbols of `counts` take under `code`, or kNotCodable.
std::uint64_t CodedBits(const SymbolCounts& counts, const BlockCode& code) {
  std::uint64_t bits = 0;
  for (int i = 0; i < kLzSetSize; ++i) {
    if (counts.counts[i] == 0) continue;
    if (code.lengths[i] == 0) return kNotCodable;
    bits += static_cast<std::uint64_t>(counts.counts[i]) * code.lengths[i];
  }
  return bits;
}

// Bits of a new table set fitted to `tableCounts` (the marker before it, the
// set itself) and of `counts` coded by it; `code` receives the code.
std::uint64_t NewTablesBits(const StreamState& state, SymbolCounts tableCounts, const SymbolCounts& counts,
                            const std::uint8_t* previous, BlockCode* code, std::uint64_t* tableBits) {
  ++tableCounts.counts[kNewTablesSymbol];
  BuildBlockCode(&tableCounts, code);
  *tableBits = TableSetBits(code->lengths, previous);
  const std::uint64_t marker = state.haveTables ? state.code.lengths[kNewTablesSymbol] : 0;
  return marker + *tableBits + CodedBits(counts, *code);
}

// Tables fitted to the stream so far and to `counts`, every byte value kept
// codable so that later entries can always go on with them.
SymbolCounts StreamTableCounts(const StreamState& state, const SymbolCounts& counts) {
  SymbolCounts tableCounts = state.streamCounts;
  AddCounts(&tableCounts, counts);
  for (std::uint32_t i = 0; i < kLiteralSymbols; ++i) tableCounts.counts[i] = std::max(tableCounts.counts[i], 1u);
  return tableCounts;
}

enum TableChoice { kOwnTables, kStreamTables, kTablesInForce };

// Which tables code the parsed stretch shortest, worked out from the symbol
// statistics alone: tables of its own per block, tables in force (when they
// code every symbol), or one set fitted to the stream so far. The last are
// given the bits of a table set as a head start: entries after this one can go
// on with them and save a table set of their own.
TableChoice ChooseTables(const StreamState& state, const std::vector<ParsedBlock>& blocks, std::uint32_t input) {
  if (!state.haveTables || input > kShareTablesInput) return kOwnTables;
  std::uint8_t previous[kLzSetSize];
  std::copy(state.previousLengths, state.previousLengths + kLzSetSize, previous);
  std::uint64_t ownBits = 0, ownTableBits = 0;
  SymbolCounts total = {};
  BlockCode code;
  for (const ParsedBlock& block : blocks) {
    std::uint64_t tableBits = 0;
    ownBits += NewTablesBits(state, block.counts, block.counts, previous, &code, &tableBits);
    ownTableBits += tableBits;
    std::copy(code.lengths, code.lengths + kLzSetSize, previous);
    AddCounts(&total, block.counts);
  }
  TableChoice choice = kOwnTables;
  std::uint64_t bestBits = ownBits;
  // Small entries tend to come in runs (text and language files), so tables
  // that suit the stream are likely to serve more than one entry after them.
  const std::uint64_t allowance = input < kSmallStretch ? 2 * ownTableBits : ownTableBits;
  std::uint64_t streamTableBits = 0;
  const std::uint64_t streamBits =
      NewTablesBits(state, StreamTableCounts(state, total), total, state.previousLengths, &code, &streamTableBits);
  if (streamBits < ownBits + allowance) {
    choice = kStreamTables;
    bestBits = streamBits;
  }
  // Going on with the tables in force keeps them for later entries too.
  const std::uint64_t inForceBits = CodedBits(total, state.code);
  if (inForceBits != kNotCodable && inForceBits < bestBits) choice = kTablesInForce;
  return choice;
}

// Parses a stretch of an entry and writes it with the tables ChooseTables picks.
void PackStretch(StreamPacker* packer, MatchPipeline* pipeline, std::uint32_t start, std::uint32_t end,
                 BitWriter* writer) {
  std::vector<ParsedBlock> blocks;
  CopyHistory history;
  ParseStretch(packer, pipeline, start, end, &blocks, &history);
  StreamState* state = &packer->state;
  const TableChoice choice = ChooseTables(*state, blocks, end - start);
  if (choice == kOwnTables) {
    for (const ParsedBlock& block : blocks) WriteBlock(packer, block.commands, block.counts, block.counts, writer);
  } else {
    std::vector<LzCommand> commands;
    SymbolCounts total = {};
    for (const ParsedBlock& block : blocks) {
      commands.insert(commands.end(), block.commands.begin(), block.commands.end());
      AddCounts(&total, block.counts);
    }
    if (choice == kStreamTables) {
      WriteBlock(packer, commands, total, StreamTableCounts(*state, total), writer);
    } else {
      WriteCommands(writer, &state->code, commands.data(), commands.size());
      NoteWritten(state, total);
    }
  }
  state->history = history;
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
  // Search, its depth, nice length, lookahead (-1: the optimal parser),
  // parse options, passes. Measured at level 5 on a mixed corpus: a second
  // path per position (states 2) buys about 0.3% for 60% more time, a second
  // pass 0.3% for 30%, a deeper tree less than that. On the benchmark's
  // corpus of binaries, taking matches of 64 bytes or more without weighing
  // shorter ones costs 0.1% and saves 15%, a tree depth of 24 instead of 32
  // costs 0.1% and saves 7%. Two bits more per copy at level 5 drop copies
  // that save little over literals: libc6 + perl-base decodes 3% faster and
  // packs 0.1% smaller, the mixed corpus packs 0.25% larger.
  static const PackLevel kLevels[kMaxPackLevel] = {
      {kSingleProbe, 1, 24, 1, {0, 1, 0}, 1},   {kHashChains, 8, 32, 1, {0, 1, 0}, 1},
      {kHashChains, 24, 64, 1, {0, 1, 0}, 1},   {kBinaryTrees, 12, 48, -1, {48, 1, 0}, 1},
      {kBinaryTrees, 24, 258, -1, {64, 1, 2 * kCostScale}, 1},
  };
  level = std::clamp(level, kMinPackLevel, kMaxPackLevel);
  return kLevels[level - 1];
}

void InitStreamPacker(StreamPacker* packer, int level) {
  packer->level = LevelSettings(level);
  InitMatchFinder(&packer->finder, packer->level.maxChain, packer->level.niceLength, packer->level.search);
  packer->state = {};
}

void BeginStreamEntry(StreamPacker* packer) {
  MatchFinder* finder = &packer->finder;
  const std::uint32_t size = static_cast<std::uint32_t>(finder->data.size());
  if (size >= kSlideAfter) SlideWindow(finder, size);
  packer->entryBits = {};
  packer->entryStart = static_cast<std::uint32_t>(finder->data.size());
  packer->entryPacked = packer->entryStart;
}

namespace {

// Packs the entry's input from `entryPacked` up to `end` and hands out the
// whole bytes written so far.
void PackInputUpTo(StreamPacker* packer, std::uint32_t end, std::vector<std::uint8_t>* out) {
  MatchPipeline pipeline;
  pipeline.worker = nullptr;
  pipeline.current = 0;
  pipeline.ahead = 0;
  pipeline.limit = end;
  while (packer->entryPacked < end) {
    const std::uint32_t start = packer->entryPacked;
    const std::uint32_t stop = std::min(end, start + kStretchInput);
    PackStretch(packer, &pipeline, start, stop, &packer->entryBits);
    if (packer->progress != nullptr) packer->progress(packer->progressUser, stop - start);
    packer->entryPacked = stop;
  }
  // Every stretch found ahead was parsed in the loop; the thread is done.
  JoinCollecting(&pipeline);
  out->insert(out->end(), packer->entryBits.bytes.begin(), packer->entryBits.bytes.end());
  packer->entryBits.bytes.clear();
}

}  // namespace

void PackStreamInput(StreamPacker* packer, const std::uint8_t* bytes, std::uint32_t size,
                     std::vector<std::uint8_t>* out) {
  MatchFinder* finder = &packer->finder;
  finder->data.insert(finder->data.end(), bytes, bytes + size);
  const std::uint32_t available = static_cast<std::uint32_t>(finder->data.size());
  // Only whole stretches, and only those past whose end the match finder
  // already sees as far as it ever compares (it orders its trees by those
  // bytes): how input arrives must not change the packed bytes.
  const std::uint32_t seen = available - std::min(available, finder->niceLength);
  if (seen > packer->entryPacked)
    PackInputUpTo(packer, seen - (seen - packer->entryPacked) % kStretchInput, out);
  // Within an entry only when it is long: sliding takes the entry's own
  // checkpoint away (it can no longer be stored and the stream go on).
  if (packer->entryPacked - packer->entryStart >= kSlideAfter) {
    const std::uint32_t shift = SlideWindow(finder, packer->entryPacked);
    packer->entryPacked -= shift;
    packer->entryStart = packer->entryStart > shift ? packer->entryStart - shift : 0;
  }
}

void EndStreamEntry(StreamPacker* packer, int padded, std::vector<std::uint8_t>* out) {
  StreamState* state = &packer->state;
  PackInputUpTo(packer, static_cast<std::uint32_t>(packer->finder.data.size()), out);
  // After an entry's last symbol the decoder reads one more symbol when at
  // least five bytes are left, and takes the marker as a table set to read:
  // padding must start with a symbol that is not the marker.
  if (padded && state->haveTables) WriteSymbol(&packer->entryBits, &state->code, FillerSymbol(&state->code));
  AlignToByte(&packer->entryBits);
  PackInputUpTo(packer, packer->entryPacked, out);
}

void PackStreamEntry(StreamPacker* packer, const std::uint8_t* bytes, std::uint32_t size, int padded,
                     std::vector<std::uint8_t>* out) {
  BeginStreamEntry(packer);
  PackStreamInput(packer, bytes, size, out);
  EndStreamEntry(packer, padded, out);
}

std::uint64_t StreamBytes(const StreamPacker* packer) {
  return packer->finder.dropped + packer->finder.data.size();
}

void SaveCheckpoint(const StreamPacker* packer, StreamCheckpoint* checkpoint) {
  checkpoint->state = packer->state;
  checkpoint->streamSize = StreamBytes(packer);
  checkpoint->dropped = packer->finder.dropped;
}

int RestoreCheckpoint(StreamPacker* packer, const StreamCheckpoint* checkpoint) {
  if (packer->finder.dropped != checkpoint->dropped) return 1;
  packer->state = checkpoint->state;
  TruncateStream(&packer->finder, static_cast<std::uint32_t>(checkpoint->streamSize - checkpoint->dropped));
  return 0;
}
