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
// symbols, and a table set at a few bits per coded symbol.
double EstimatedBits(const SymbolCounts& counts) {
  constexpr double kTableHeaderBits = 80;
  constexpr double kBitsPerCodedSymbol = 4;
  double bits = kTableHeaderBits;
  const int ranges[3][2] = {
      {0, kMainSymbols}, {kDistanceCodeOffset, kDistanceSymbols}, {kRepeatCodeOffset, kRepeatSymbols}};
  for (const auto& range : ranges) {
    double total = 0, sum = 0;
    for (int i = range[0]; i < range[0] + range[1]; ++i) {
      const double c = counts.counts[i];
      if (c == 0) continue;
      total += c;
      sum += c * std::log2(c);
      bits += kBitsPerCodedSymbol;
    }
    if (total > 0) bits += total * std::log2(total) - sum;
  }
  return bits;
}

SymbolCounts CountsOf(const std::vector<SymbolCounts>& prefix, std::size_t first, std::size_t last) {
  SymbolCounts counts;
  for (int i = 0; i < kLzSetSize; ++i) counts.counts[i] = prefix[last].counts[i] - prefix[first].counts[i];
  return counts;
}

void SplitSpan(const std::vector<SymbolCounts>& prefix, Span span, std::vector<std::size_t>* unitStarts) {
  if (span.last - span.first < 2) return;
  const SymbolCounts whole = CountsOf(prefix, span.first, span.last);
  double best = EstimatedBits(whole);
  std::size_t bestCut = 0;
  for (std::size_t cut = span.first + 1; cut < span.last; ++cut) {
    const double bits =
        EstimatedBits(CountsOf(prefix, span.first, cut)) + EstimatedBits(CountsOf(prefix, cut, span.last));
    if (bits < best) {
      best = bits;
      bestCut = cut;
    }
  }
  // The estimate finds the place; the real codes decide whether it pays.
  if (bestCut == 0 ||
      BlockBits(CountsOf(prefix, span.first, bestCut)) + BlockBits(CountsOf(prefix, bestCut, span.last)) >=
          BlockBits(whole))
    return;
  SplitSpan(prefix, {span.first, bestCut}, unitStarts);
  unitStarts->push_back(bestCut);
  SplitSpan(prefix, {bestCut, span.last}, unitStarts);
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

void SplitIntoBlocks(const std::vector<LzCommand>& commands, std::vector<std::size_t>* starts) {
  const std::size_t units = (commands.size() + kUnitCommands - 1) / kUnitCommands;
  std::vector<SymbolCounts> prefix(units + 1);
  prefix[0] = {};
  for (std::size_t u = 0; u < units; ++u) {
    prefix[u + 1] = prefix[u];
    const std::size_t end = std::min(commands.size(), (u + 1) * kUnitCommands);
    for (std::size_t i = u * kUnitCommands; i < end; ++i) CountCommand(&prefix[u + 1], commands[i]);
  }
  std::vector<std::size_t> unitStarts;
  SplitSpan(prefix, {0, units}, &unitStarts);
  starts->assign(1, 0);
  for (std::size_t unit : unitStarts) starts->push_back(unit * kUnitCommands);
}
