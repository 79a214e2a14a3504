#include "pack/optimal_parser.h"

#include <algorithm>

#include "pack/copy_classes.h"

namespace {

// A copy, a literal, and a copy from the first copy's distance again: the
// cheapest path to one position rarely leaves the ring set up for such a
// repeat, so these three steps are weighed as one edge.
constexpr int kMaxSteps = 3;

// At most this many paths are kept per position (ParseOptions::states).
constexpr std::uint32_t kMaxStates = 4;

struct ParseNode {
  std::uint32_t cost;          // cheapest known cost of reaching this position
  std::uint32_t from;          // position the path came from
  std::uint32_t fromState;     // and which of its states
  std::uint32_t lastDistance;  // the last copy distance the path leaves
  LzCommand steps[kMaxSteps];  // the commands it took from there
  std::uint32_t stepCount;
  CopyHistory history;  // the decoder's copy history at this position on that path
};

constexpr std::uint32_t kNoPath = 0xFFFFFFFFu;

// Offers a path to `target` (the `states` paths kept for one position,
// cheapest first, no two leaving the same last distance).
inline void OfferPath(ParseNode* target, std::uint32_t states, std::uint32_t cost, std::uint32_t from,
               std::uint32_t fromState, std::uint32_t lastDistance, const LzCommand* steps,
               std::uint32_t stepCount) {
  std::uint32_t slot = states - 1;  // the path to replace: the same last distance, or the dearest
  for (std::uint32_t k = 0; k < states; ++k)
    if (target[k].cost != kNoPath && target[k].lastDistance == lastDistance) slot = k;
  if (cost >= target[slot].cost) return;
  while (slot > 0 && target[slot - 1].cost > cost) {
    target[slot] = target[slot - 1];
    --slot;
  }
  ParseNode& node = target[slot];
  node.cost = cost;
  node.from = from;
  node.fromState = fromState;
  node.lastDistance = lastDistance;
  for (std::uint32_t s = 0; s < stepCount; ++s) node.steps[s] = steps[s];
  node.stepCount = stepCount;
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
                const SymbolCosts* costs, const ParseOptions& options, CopyHistory* history,
                std::vector<LzCommand>* commands) {
  const std::uint32_t states = std::clamp(options.states, 1u, kMaxStates);
  const std::uint32_t fastLength = options.fastLength;
  const std::uint32_t cached = start - cache->start;  // the cache's index of `start`
  const std::uint32_t n = end - start;
  const std::uint8_t* data = finder->data.data();
  const std::uint32_t* cost = costs->cost;
  LengthPrices prices;
  PriceLengths(costs, &prices);
  std::uint32_t shortCopyPrice[kMaxShortDistance + 1];
  for (std::uint32_t distance = 1; distance <= kMaxShortDistance; ++distance)
    shortCopyPrice[distance] = CommandCost(costs, {kShortCopy, 0, 2, distance});

  std::vector<ParseNode> nodes((n + 1) * states);
  for (ParseNode& node : nodes) {
    node.cost = kNoPath;
    node.lastDistance = 0;
  }
  nodes[0].cost = 0;
  nodes[0].history = *history;
  nodes[0].lastDistance = LastDistance(history);

  std::uint32_t skipUntil = 0;  // positions inside a taken fast match are not expanded
  for (std::uint32_t i = 0; i < n; ++i) {
    for (std::uint32_t state = 0; state < states; ++state) {
      ParseNode& node = nodes[i * states + state];
      if (node.cost == kNoPath) continue;  // an unused state, or inside a fast match
      if (i > 0) {
        node.history = nodes[node.from * states + node.fromState].history;
        for (std::uint32_t s = 0; s < node.stepCount; ++s)
          if (node.steps[s].kind != kLiteral)
            RecordCopy(&node.history, node.steps[s].distance, node.steps[s].length);
      }
      if (i < skipUntil) continue;
      const std::uint32_t pos = start + i;
      const std::uint32_t room = std::min(end - pos, kMaxCopyLength);
      const std::uint32_t base = node.cost;
      const std::uint32_t lastHere = LastDistance(&node.history);
      auto relax = [&](std::uint32_t length, std::uint32_t price, LzCommand command) {
        OfferPath(&nodes[(i + length) * states], states, base + price, i, state,
                  command.kind == kLiteral ? lastHere : command.distance, &command, 1);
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
        const std::uint32_t totalPrice =
            price + cost[data[literalAt]] + cost[kOldDistanceSymbol] + prices.oldCopy[length2 - minLength];
        const LzCommand steps[kMaxSteps] = {copy,
                                            {kLiteral, 0, 1, data[literalAt]},
                                            {kOldCopy, 0, static_cast<std::uint16_t>(length2), distance}};
        OfferPath(&nodes[(i + total) * states], states, base + totalPrice, i, state, distance, steps,
                  kMaxSteps);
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
        relax(2, shortCopyPrice[pairDistance], {kShortCopy, 0, 2, pairDistance});
      }

      for (int slot = 0; slot < 4; ++slot) {
        const std::uint32_t distance = OldDistance(&h, slot);
        // Every old-distance copy is at least two bytes long.
        if (distance == 0 || distance > pos || room < 2 || data[pos] != data[pos - distance] ||
            data[pos + 1] != data[pos + 1 - distance])
          continue;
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
          relaxRepeatAfterLiteral(
              symbolPrice + prices.oldCopy[longest - minLength],
              {kOldCopy, static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(longest), distance});
      }

      std::uint32_t covered = 2;  // lengths up to here have a nearer distance already
      for (; match != matchEnd; ++match) {
        const std::uint32_t distance = match->distance;
        const std::uint32_t minLength = std::max(MinNewCopy(distance), covered + 1);
        // The cache may reach past `end` when a part of its range is parsed.
        const std::uint32_t maxLength = std::min({match->length, MaxNewCopy(distance), room});
        if (minLength <= maxLength) {
          const std::uint32_t distancePrice = DistancePrice(costs, distance);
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
  }

  // Walk the cheapest path back from the end.
  std::vector<LzCommand> path;
  std::uint32_t state = 0;  // the cheapest
  for (std::uint32_t i = n; i > 0;) {
    const ParseNode& node = nodes[i * states + state];
    for (std::uint32_t s = node.stepCount; s > 0; --s) path.push_back(node.steps[s - 1]);
    i = node.from;
    state = node.fromState;
  }
  commands->insert(commands->end(), path.rbegin(), path.rend());
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (it->kind != kLiteral) RecordCopy(history, it->distance, it->length);
}
