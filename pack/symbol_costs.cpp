/*
 * Turns what is known of the stream into per-symbol prices in sixteenths of a bit, then prices
 * whole commands, length values and distances from them. Prices start as fixed guesses, or are set
 * from symbol counts or from the code lengths of the tables in force; whichever was set last is
 * what CommandCost, PriceLengths and DistancePrice read.
 */
#include "pack/symbol_costs.h"

#include <cmath>

#include "pack/copy_classes.h"

namespace {

// Bits for a symbol whose share is count/total, rounded to sixteenths: a count of 1 out of 4 gives
// log2(4)·16 = 32. Callers never pass a zero count.
std::uint32_t CostOfShare(double count, double total) {
  return static_cast<std::uint32_t>(std::lround(std::log2(total / count) * kCostScale));
}

// Prices one range against its own total, and the unseen half-count is added to that total once.
// For counts {3, 1, 0}, the total is 4.5 and the costs come out as 9 (raised to 16), 35 and 51.
void SetRangeFromCounts(SymbolCosts* costs, const SymbolCounts* counts, int first, int count) {
  double total = 0;
  for (int i = first; i < first + count; ++i) total += counts->counts[i];
  const double unseen = 0.5;
  total += unseen;
  for (int i = first; i < first + count; ++i) {
    const double c = counts->counts[i] != 0 ? counts->counts[i] : unseen;
    std::uint32_t cost = CostOfShare(c, total);
    if (cost < kCostScale) cost = kCostScale;  // every code has at least one bit
    costs->cost[i] = cost;
  }
}

}  // namespace

// Each loop overwrites its own range, so an index that no later range covers keeps the 6-bit
// default.
void SetInitialCosts(SymbolCosts* costs) {
  for (int i = 0; i < kLzSetSize; ++i) costs->cost[i] = 6 * kCostScale;
  for (int i = 0; i < 256; ++i) costs->cost[i] = 8 * kCostScale;
  for (int i = kCopySymbol; i < kMainSymbols; ++i) costs->cost[i] = 7 * kCostScale;
  for (int i = kDistanceCodeOffset; i < kRepeatCodeOffset; ++i) costs->cost[i] = 5 * kCostScale;
  for (int i = kRepeatCodeOffset; i < kLzSetSize; ++i) costs->cost[i] = 3 * kCostScale;
}

// Main symbols, distance codes and repeat codes are each priced against their own total; an index
// outside these ranges keeps its price.
void SetCostsFromCounts(SymbolCosts* costs, const SymbolCounts* counts) {
  SetRangeFromCounts(costs, counts, 0, kMainSymbols);
  SetRangeFromCounts(costs, counts, kDistanceCodeOffset, kDistanceSymbols);
  SetRangeFromCounts(costs, counts, kRepeatCodeOffset, kRepeatSymbols);
}

void SetCostsFromCode(SymbolCosts* costs, const BlockCode* code) {
  for (int i = 0; i < kLzSetSize; ++i)
    costs->cost[i] = code->lengths[i] != 0 ? code->lengths[i] * kCostScale : kUnusableCost;
}

// A literal keeps its byte in distance. A copy's length is counted from the minimum for its
// distance, so length values start at 0, and each extra bit costs one full bit.
std::uint32_t CommandCost(const SymbolCosts* costs, const LzCommand& command) {
  const std::uint32_t* c = costs->cost;
  switch (command.kind) {
    case kLiteral:
      return c[command.distance];
    case kRepeatLast:
      return c[kRepeatLastSymbol];
    case kShortCopy: {
      const ClassCode d = SplitShortDistance(command.distance);
      return c[kShortCopySymbol + d.classIndex] + static_cast<std::uint32_t>(d.extraBitCount) * kCostScale;
    }
    case kOldCopy: {
      const ClassCode l = SplitLengthValue(command.length - MinOldCopy(command.distance));
      return c[kOldDistanceSymbol + command.slot] + c[kRepeatCodeOffset + l.classIndex] +
             static_cast<std::uint32_t>(l.extraBitCount) * kCostScale;
    }
    default: {
      const ClassCode l = SplitLengthValue(command.length - MinNewCopy(command.distance));
      const ClassCode d = SplitDistance(command.distance);
      return c[kCopySymbol + l.classIndex] + c[kDistanceCodeOffset + d.classIndex] +
             static_cast<std::uint32_t>(l.extraBitCount + d.extraBitCount) * kCostScale;
    }
  }
}

// Old-distance copies code their length with the repeat-code range and new copies with the copy
// symbols; adding DistancePrice to newCopy gives what CommandCost charges a new copy.
void PriceLengths(const SymbolCosts* costs, LengthPrices* prices) {
  for (std::uint32_t v = 0; v <= kMaxLengthValue; ++v) {
    const ClassCode l = SplitLengthValue(v);
    const std::uint32_t extra = static_cast<std::uint32_t>(l.extraBitCount) * kCostScale;
    prices->newCopy[v] = costs->cost[kCopySymbol + l.classIndex] + extra;
    prices->oldCopy[v] = costs->cost[kRepeatCodeOffset + l.classIndex] + extra;
  }
}

std::uint32_t DistancePrice(const SymbolCosts* costs, std::uint32_t distance) {
  const ClassCode d = SplitDistance(distance);
  return costs->cost[kDistanceCodeOffset + d.classIndex] + static_cast<std::uint32_t>(d.extraBitCount) * kCostScale;
}
