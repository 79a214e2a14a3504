#include "pack/block_splitter.h"

#include <algorithm>
#include <cmath>

#include "pack/huffman_code.h"
#include "pack/table_set_writer.h"

namespace {

// Statistics are compared over runs of this many commands.
constexpr std::size_t kUnitCommands = 256;

struct Span {
  std::size_t first;  // unit index
  std::size_t last;   // one past
};

// Coded bits of a block with counts `counts`: its symbols under a code fitted
// to them, plus the table set that carries that code.
std::uint64_t BlockBits(const SymbolCounts& counts) {
  SymbolCounts marked = counts;
  ++marked.counts[kNewTablesSymbol];
  BlockCode code;
  BuildBlockCode(&marked, &code);
  std::uint64_t bits = 0;
  for (int i = 0; i < kLzSetSize; ++i) bits += static_cast<std::uint64_t>(counts.counts[i]) * code.lengths[i];
  const std::uint8_t none[kLzSetSize] = {};
  return bits + TableSetBits(code.lengths, none);
}

// A quick estimate of BlockBits for searching: the entropy of each code's
// symbols, and a table set at a few bits per coded symbol. Kept as running
// sums, so that moving one unit from one side of a cut to the other costs
// only the symbols that unit holds.
struct Estimate {
  double total[3];    // symbols of each code: main, distance, repeat
  double weighted[3]; // their sum of c * log2(c)
  int coded;          // symbols with a nonzero count
};

constexpr double kTableHeaderBits = 80;
constexpr double kBitsPerCodedSymbol = 4;
// A cut is looked for only where it saves this much more than its table set:
// each set costs the decoder a read and a table build. At level 5 on libc6 +
// perl-base: 1137 -> 851 sets, 0.3% larger, decoding about 2.5% faster.
constexpr double kTableSetDecodeBits = 620;

int CodeOf(int symbol) { return symbol < kDistanceCodeOffset ? 0 : symbol < kRepeatCodeOffset ? 1 : 2; }

// c * log2(c) for the small counts that most symbols have, built before
// main so that a lookup costs no check of whether it is built yet.
constexpr std::uint32_t kTabledLogs = 4096;
const std::vector<double> kWeightedLogs = [] {
  std::vector<double> t(kTabledLogs);
  for (std::uint32_t i = 1; i < kTabledLogs; ++i) t[i] = i * std::log2(static_cast<double>(i));
  return t;
}();

inline double WeightedLog(std::uint32_t c) {
  return c < kTabledLogs ? kWeightedLogs[c] : c * std::log2(static_cast<double>(c));
}

// Moves symbol `symbol` from count `from` to count `to`.
void ChangeCount(Estimate* e, int symbol, std::uint32_t from, std::uint32_t to) {
  const int code = CodeOf(symbol);
  e->total[code] += static_cast<double>(to) - static_cast<double>(from);
  e->weighted[code] += WeightedLog(to) - WeightedLog(from);
  e->coded += (to != 0) - (from != 0);
}

double EstimatedBits(const Estimate& e) {
  double bits = kTableHeaderBits + kTableSetDecodeBits + kBitsPerCodedSymbol * e.coded;
  for (int code = 0; code < 3; ++code)
    if (e.total[code] > 0) bits += e.total[code] * std::log2(e.total[code]) - e.weighted[code];
  return bits;
}

// The command statistics of a stretch by unit: running totals, and each
// unit's own nonzero counts, also for groups of kGroupUnits units.
struct UnitStatistics {
  std::vector<SymbolCounts> prefix;  // [u]: the counts of units before u
  struct Entry {
    std::uint16_t symbol;
    std::uint32_t count;
  };
  std::vector<Entry> entries;               // each unit's symbols that occur in it
  std::vector<std::size_t> firstEntry;      // [u]: unit u's first entry; one more at the end
  std::vector<Entry> groupEntries;          // the same for each group
  std::vector<std::size_t> groupFirstEntry;
};

// A cut is first looked for between groups of this many units, which hold
// fewer entries than their units together (a symbol once per group), and
// then placed to the unit within a group either side of the best.
constexpr std::size_t kGroupUnits = 8;

SymbolCounts CountsOf(const UnitStatistics& units, std::size_t first, std::size_t last) {
  SymbolCounts counts;
  for (int i = 0; i < kLzSetSize; ++i)
    counts.counts[i] = units.prefix[last].counts[i] - units.prefix[first].counts[i];
  return counts;
}

// The nonzero counts of units [first, last) appended to `entries`.
void AppendEntries(const UnitStatistics& units, std::size_t first, std::size_t last,
                   std::vector<UnitStatistics::Entry>* entries) {
  for (int i = 0; i < kLzSetSize; ++i) {
    const std::uint32_t count = units.prefix[last].counts[i] - units.prefix[first].counts[i];
    if (count != 0) entries->push_back({static_cast<std::uint16_t>(i), count});
  }
}

// The two sides of a cut through a span, as estimates and as counts.
struct Cut {
  Estimate before, after;
  SymbolCounts beforeCounts, afterCounts;
};

// A cut at `at` in [first, last), its sides worked out from the running totals.
Cut CutAt(const UnitStatistics& units, std::size_t first, std::size_t at, std::size_t last) {
  Cut cut = {{}, {}, CountsOf(units, first, at), CountsOf(units, at, last)};
  for (int i = 0; i < kLzSetSize; ++i) {
    ChangeCount(&cut.before, i, 0, cut.beforeCounts.counts[i]);
    ChangeCount(&cut.after, i, 0, cut.afterCounts.counts[i]);
  }
  return cut;
}

// Moves the counts of [begin, end) from after the cut to before it.
void MoveAcross(Cut* cut, const UnitStatistics::Entry* begin, const UnitStatistics::Entry* end) {
  for (const UnitStatistics::Entry* e = begin; e != end; ++e) {
    std::uint32_t& before = cut->beforeCounts.counts[e->symbol];
    std::uint32_t& after = cut->afterCounts.counts[e->symbol];
    ChangeCount(&cut->before, e->symbol, before, before + e->count);
    ChangeCount(&cut->after, e->symbol, after, after - e->count);
    before += e->count;
    after -= e->count;
  }
}

double CutBits(const Cut& cut) { return EstimatedBits(cut.before) + EstimatedBits(cut.after); }

// The estimated best cut of `span` (0: none beats the whole): between groups
// where whole groups lie inside the span, else between units; then between
// the units around the best.
std::size_t FindCut(const UnitStatistics& units, Span span) {
  Cut cut = CutAt(units, span.first, span.first, span.last);
  double best = EstimatedBits(cut.after);
  std::size_t bestCut = 0;
  for (std::size_t at = span.first; at + 1 < span.last;) {
    const std::size_t group = at / kGroupUnits;
    if (at % kGroupUnits == 0 && at + kGroupUnits < span.last) {
      MoveAcross(&cut, units.groupEntries.data() + units.groupFirstEntry[group],
                 units.groupEntries.data() + units.groupFirstEntry[group + 1]);
      at += kGroupUnits;
    } else {
      MoveAcross(&cut, units.entries.data() + units.firstEntry[at], units.entries.data() + units.firstEntry[at + 1]);
      ++at;
    }
    const double bits = CutBits(cut);
    if (bits < best) {
      best = bits;
      bestCut = at;
    }
  }
  if (bestCut == 0) return 0;
  const std::size_t from = std::max(span.first + 1, bestCut < kGroupUnits ? 0 : bestCut - kGroupUnits + 1);
  const std::size_t to = std::min(span.last - 1, bestCut + kGroupUnits - 1);
  cut = CutAt(units, span.first, from, span.last);
  for (std::size_t at = from;; ++at) {
    const double bits = CutBits(cut);
    if (bits < best) {
      best = bits;
      bestCut = at;
    }
    if (at == to) break;
    MoveAcross(&cut, units.entries.data() + units.firstEntry[at], units.entries.data() + units.firstEntry[at + 1]);
  }
  return bestCut;
}

// Cuts `span`, whose BlockBits are `wholeBits`, where two blocks code it
// shorter than one, and each part again.
void SplitSpan(const UnitStatistics& units, Span span, std::uint64_t wholeBits, std::vector<std::size_t>* unitStarts) {
  if (span.last - span.first < 2) return;
  const std::size_t bestCut = FindCut(units, span);
  // The estimate finds the place; the real codes decide whether it pays.
  if (bestCut == 0) return;
  const std::uint64_t beforeBits = BlockBits(CountsOf(units, span.first, bestCut));
  const std::uint64_t afterBits = BlockBits(CountsOf(units, bestCut, span.last));
  if (beforeBits + afterBits >= wholeBits) return;
  SplitSpan(units, {span.first, bestCut}, beforeBits, unitStarts);
  unitStarts->push_back(bestCut);
  SplitSpan(units, {bestCut, span.last}, afterBits, unitStarts);
}

}  // namespace

void BuildBlockCode(const SymbolCounts* counts, BlockCode* code) {
  BuildCodeLengths(counts->counts, kMainSymbols, kMaxCodeLength, code->lengths);
  BuildCodeLengths(counts->counts + kDistanceCodeOffset, kDistanceSymbols, kMaxCodeLength,
                   code->lengths + kDistanceCodeOffset);
  BuildCodeLengths(counts->counts + kRepeatCodeOffset, kRepeatSymbols, kMaxCodeLength,
                   code->lengths + kRepeatCodeOffset);
  AssignCanonicalCodes(code->lengths, kMainSymbols, code->codes);
  AssignCanonicalCodes(code->lengths + kDistanceCodeOffset, kDistanceSymbols,
                       code->codes + kDistanceCodeOffset);
  AssignCanonicalCodes(code->lengths + kRepeatCodeOffset, kRepeatSymbols, code->codes + kRepeatCodeOffset);
}

void SplitIntoBlocks(const std::vector<LzCommand>& commands, std::vector<std::size_t>* starts,
                     std::vector<SymbolCounts>* blockCounts) {
  const std::size_t unitCount = (commands.size() + kUnitCommands - 1) / kUnitCommands;
  UnitStatistics units;
  units.prefix.resize(unitCount + 1);
  units.prefix[0] = {};
  units.firstEntry.assign(1, 0);
  for (std::size_t u = 0; u < unitCount; ++u) {
    SymbolCounts& counts = units.prefix[u + 1];
    counts = units.prefix[u];
    const std::size_t end = std::min(commands.size(), (u + 1) * kUnitCommands);
    for (std::size_t i = u * kUnitCommands; i < end; ++i) CountCommand(&counts, commands[i]);
    AppendEntries(units, u, u + 1, &units.entries);
    units.firstEntry.push_back(units.entries.size());
  }
  units.groupFirstEntry.assign(1, 0);
  for (std::size_t u = 0; u < unitCount; u += kGroupUnits) {
    AppendEntries(units, u, std::min(unitCount, u + kGroupUnits), &units.groupEntries);
    units.groupFirstEntry.push_back(units.groupEntries.size());
  }
  std::vector<std::size_t> unitStarts;
  if (unitCount >= 2) SplitSpan(units, {0, unitCount}, BlockBits(CountsOf(units, 0, unitCount)), &unitStarts);
  unitStarts.push_back(unitCount);
  starts->assign(1, 0);
  blockCounts->clear();
  std::size_t first = 0;
  for (std::size_t unit : unitStarts) {
    if (unit != unitCount) starts->push_back(unit * kUnitCommands);
    blockCounts->push_back(CountsOf(units, first, unit));
    first = unit;
  }
}
