// What each coded part of a command costs, in sixteenths of a bit: the
// parser's view of the current statistics.
#pragma once
#include <cstdint>

#include "pack/copy_classes.h"
#include "pack/lz_command.h"

inline constexpr std::uint32_t kCostScale = 16;  // cost units per bit

struct SymbolCosts {
  std::uint32_t cost[kLzSetSize];  // per table-set index
};

// Rough costs for a stream nothing is known about yet.
void SetInitialCosts(SymbolCosts* costs);
// Costs from observed frequencies; unseen symbols cost a little more than the
// rarest seen one, so the parser may still try them.
void SetCostsFromCounts(SymbolCosts* costs, const SymbolCounts* counts);
// Costs from the code lengths of tables in force; symbols without a code cost
// so much that no parse uses them.
void SetCostsFromCode(SymbolCosts* costs, const BlockCode* code);

inline constexpr std::uint32_t kUnusableCost = 1u << 24;

std::uint32_t CommandCost(const SymbolCosts* costs, const LzCommand& command);

// Prices of length values 0..255 for new and old-distance copies, worked out
// once per set of costs.
struct LengthPrices {
  std::uint32_t newCopy[kMaxLengthValue + 1];
  std::uint32_t oldCopy[kMaxLengthValue + 1];
};
void PriceLengths(const SymbolCosts* costs, LengthPrices* prices);
// The distance part of a new copy: its class's code and extra bits.
std::uint32_t DistancePrice(const SymbolCosts* costs, std::uint32_t distance);
