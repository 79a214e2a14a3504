#include "pack/optimal_parser.h"

#include <algorithm>

#include "pack/copy_classes.h"

namespace {

// A copy, a literal, and a copy from the first copy's distance again: the
// cheapest path to one position rarely leaves the ring set up for such a
// repeat, so these three steps are weighed as one edge.
constexpr int kMaxSteps = 3;

struct ParseNode {
  std::uint32_t cost;          // cheapest known cost of reaching this position
  std::uint32_t from;          // position the cheapest path came from
  LzCommand steps[kMaxSteps];  // the commands it took from there
  std::uint32_t stepCount;
  CopyHistory history;         // the decoder's copy history at this position on that path
};

constexpr std::uint32_t kNoPath = 0xFFFFFFFFu;

// Per-pass prices of length values 0..255 for new and old-distance copies.
struct LengthPrices {
  std::uint32_t newCopy[kMaxLengthValue + 1];
  std::uint32_t oldCopy[kMaxLengthValue + 1];
};

void PriceLengths(const SymbolCosts* costs, LengthPrices* prices) {
  for (std::uint32_t v = 0; v <= kMaxLengthValue; ++v) {
    const ClassCode l = SplitLengthValue(v);
    const std::uint32_t extra = static_cast<std::uint32_t>(l.extraBitCount) * kCostScale;
    prices->newCopy[v] = costs->cost[kCopySymbol + l.classIndex] + extra;
    prices->oldCopy[v] = costs->cost[kRepeatCodeOffset + l.classIndex] + extra;
  }
}

}  // namespace

void CollectMatches(MatchFinder* finder, std::uint32_t start, std::uint32_t end, MatchCache* cache) {
  cache->start = start;
  cache->firstMatch.clear();
  cache->matches.clear();
  cache->pairDistance.clear();
  MatchCandidate found[kMaxCandidates];
  for (std::uint32_t pos = start; pos < end; ++pos) {
    const std::uint32_t room = std::min(end - pos, kMaxCopyLength);
    std::uint32_t pair = 0;
    const int count = FindMatches(finder, pos, room, found, &pair);
    cache->firstMatch.push_back(static_cast<std::uint32_t>(cache->matches.size()));
    cache->matches.insert(cache->matches.end(), found, found + count);
    cache->pairDistance.push_back(pair);
  }
  cache->firstMatch.push_back(static_cast<std::uint32_t>(cache->matches.size()));
}

void ParseRange(const MatchFinder* finder, const MatchCache* cache, std::uint32_t start, std::uint32_t end,
                const SymbolCosts* costs, std::uint32_t fastLength, CopyHistory* history,
                std::vector<LzCommand>* commands) {
  const std::uint32_t cached = start - cache->start;  // the cache's index of `start`
  const std::uint32_t n = end - start;
  const std::uint8_t* data = finder->data.data();
  const std::uint32_t* cost = costs->cost;
  LengthPrices prices;
  PriceLengths(costs, &prices);

  std::vector<ParseNode> nodes(n + 1);
  for (ParseNode& node : nodes) node.cost = kNoPath;
  nodes[0].cost = 0;
  nodes[0].history = *history;

  std::uint32_t skipUntil = 0;  // positions inside a taken fast match are not expanded
  for (std::uint32_t i = 0; i < n; ++i) {
    ParseNode& node = nodes[i];
    if (node.cost == kNoPath) continue;  // inside a fast match, reached by nothing else
    if (i > 0) {
      node.history = nodes[node.from].history;
      for (std::uint32_t s = 0; s < node.stepCount; ++s)
        if (node.steps[s].kind != kLiteral) RecordCopy(&node.history, node.steps[s].distance, node.steps[s].length);
    }
    if (i < skipUntil) continue;
    const std::uint32_t pos = start + i;
    const std::uint32_t room = std::min(end - pos, kMaxCopyLength);
    const std::uint32_t base = node.cost;
    auto relax = [&](std::uint32_t length, std::uint32_t price, LzCommand command) {
      ParseNode& target = nodes[i + length];
      if (base + price < target.cost) {
        target.cost = base + price;
        target.from = i;
        target.steps[0] = command;
        target.stepCount = 1;
      }
    };
    // After `copy` (priced `price`), a literal and a copy from the same
    // distance, now the ring's newest.
    auto relaxRepeatAfterLiteral = [&](std::uint32_t price, LzCommand copy) {
      const std::uint32_t literalAt = pos + copy.length;
      if (literalAt + 1 >= end) return;
      const std::uint32_t distance = copy.distance;
      const std::uint32_t minLength = MinOldCopy(distance);
      const std::uint32_t room2 = std::min({end - literalAt - 1, kMaxCopyLength, MaxOldCopy(distance)});
      const std::uint32_t length2 = MatchLengthAt(finder, literalAt + 1, distance, room2);
      if (length2 < minLength) return;
      const std::uint32_t total = copy.length + 1 + length2;
      const std::uint32_t totalPrice = price + cost[data[literalAt]] + cost[kOldDistanceSymbol] +
                                       prices.oldCopy[length2 - minLength];
      ParseNode& target = nodes[i + total];
      if (base + totalPrice < target.cost) {
        target.cost = base + totalPrice;
        target.from = i;
        target.steps[0] = copy;
        target.steps[1] = {kLiteral, 0, 1, data[literalAt]};
        target.steps[2] = {kOldCopy, 0, static_cast<std::uint16_t>(length2), distance};
        target.stepCount = 3;
      }
    };

    relax(1, cost[data[pos]], {kLiteral, 0, 1, data[pos]});

    const MatchCandidate* match = cache->matches.data() + cache->firstMatch[cached + i];
    const MatchCandidate* matchEnd = cache->matches.data() + cache->firstMatch[cached + i + 1];
    if (match != matchEnd && matchEnd[-1].length >= fastLength) {
      const MatchCandidate& longest = matchEnd[-1];
      const std::uint32_t length = std::min({longest.length, MaxNewCopy(longest.distance), room});
      if (length >= MinNewCopy(longest.distance)) {
        const LzCommand command{kNewCopy, 0, static_cast<std::uint16_t>(length), longest.distance};
        relax(length, CommandCost(costs, command), command);
        skipUntil = i + length;
        continue;
      }
    }

    const CopyHistory& h = node.history;
    const std::uint32_t lastDistance = LastDistance(&h);
    if (h.lastLength != 0 && lastDistance != 0 && lastDistance <= pos && h.lastLength <= room &&
        MatchLengthAt(finder, pos, lastDistance, h.lastLength) == h.lastLength)
      relax(h.lastLength, cost[kRepeatLastSymbol],
            {kRepeatLast, 0, static_cast<std::uint16_t>(h.lastLength), lastDistance});

    const std::uint32_t pairDistance = cache->pairDistance[cached + i];
    if (pairDistance != 0 && room >= 2) {
      const LzCommand command{kShortCopy, 0, 2, pairDistance};
      relax(2, CommandCost(costs, command), command);
    }

    for (int slot = 0; slot < 4; ++slot) {
      const std::uint32_t distance = OldDistance(&h, slot);
      if (distance == 0 || distance > pos) continue;
      bool seen = false;  // a distance in the ring twice: the nearer slot is enough
      for (int s = 0; s < slot; ++s) seen |= OldDistance(&h, s) == distance;
      if (seen) continue;
      const std::uint32_t minLength = MinOldCopy(distance);
      const std::uint32_t longest =
          MatchLengthAt(finder, pos, distance, std::min(room, MaxOldCopy(distance)));
      const std::uint32_t symbolPrice = cost[kOldDistanceSymbol + slot];
      for (std::uint32_t length = minLength; length <= longest; ++length)
        relax(length, symbolPrice + prices.oldCopy[length - minLength],
              {kOldCopy, static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(length), distance});
      if (longest >= minLength)
        relaxRepeatAfterLiteral(symbolPrice + prices.oldCopy[longest - minLength],
                                {kOldCopy, static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(longest), distance});
    }

    std::uint32_t covered = 2;  // lengths up to here have a nearer distance already
    for (; match != matchEnd; ++match) {
      const std::uint32_t distance = match->distance;
      const std::uint32_t minLength = std::max(MinNewCopy(distance), covered + 1);
      // The cache may reach past `end` when a part of its range is parsed.
      const std::uint32_t maxLength = std::min({match->length, MaxNewCopy(distance), room});
      if (minLength <= maxLength) {
        const ClassCode d = SplitDistance(distance);
        const std::uint32_t distancePrice = cost[kDistanceCodeOffset + d.classIndex] +
                                            static_cast<std::uint32_t>(d.extraBitCount) * kCostScale;
        const std::uint32_t bonus = MinNewCopy(distance);
        for (std::uint32_t length = minLength; length <= maxLength; ++length)
          relax(length, distancePrice + prices.newCopy[length - bonus],
                {kNewCopy, 0, static_cast<std::uint16_t>(length), distance});
        relaxRepeatAfterLiteral(distancePrice + prices.newCopy[maxLength - bonus],
                                {kNewCopy, 0, static_cast<std::uint16_t>(maxLength), distance});
      }
      covered = std::max(covered, match->length);
    }
  }

  // Walk the cheapest path back from the end.
  std::vector<LzCommand> path;
  for (std::uint32_t i = n; i > 0; i = nodes[i].from)
    for (std::uint32_t s = nodes[i].stepCount; s > 0; --s) path.push_back(nodes[i].steps[s - 1]);
  commands->insert(commands->end(), path.rbegin(), path.rend());
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (it->kind != kLiteral) RecordCopy(history, it->distance, it->length);
}
