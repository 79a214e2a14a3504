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
void OfferPath(ParseNode* target, std::uint32_t states, std::uint32_t cost, std::uint32_t from,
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

// One call of ParseRange: its inputs, its prices, and the graph of paths
// over the range's positions.
struct RangeParse {
  const MatchFinder* finder;
  const MatchCache* cache;
  const std::uint8_t* data;      // the stream
  const std::uint32_t* cost;     // per table-set index
  LengthPrices prices;
  std::uint32_t end;             // stream position the range ends at
  std::uint32_t cached;          // the cache's index of the range's start
  std::uint32_t states;          // paths kept per position
  std::vector<ParseNode> nodes;  // `states` per position, the range's end included
};

// The path whose steps are being offered: node `state` at range index `i`.
struct Expansion {
  std::uint32_t i;
  std::uint32_t state;
  std::uint32_t pos;            // the stream position of index i
  std::uint32_t room;           // the longest copy that still ends inside the range
  std::uint32_t base;           // the cost of reaching pos on this path
  const CopyHistory* history;   // the decoder's copy history there
};

// One command from the expanded path to the position it reaches.
void Relax(RangeParse& parse, const Expansion& from, std::uint32_t price, const LzCommand& command) {
  const std::uint32_t lastDistance = command.kind == kLiteral ? LastDistance(from.history) : command.distance;
  OfferPath(&parse.nodes[(from.i + command.length) * parse.states], parse.states, from.base + price, from.i,
            from.state, lastDistance, &command, 1);
}

// After `copy` (priced `price`), a literal and a copy from the same distance,
// now the ring's newest.
void RelaxRepeatAfterLiteral(RangeParse& parse, const Expansion& from, std::uint32_t price, const LzCommand& copy) {
  const std::uint32_t literalAt = from.pos + copy.length;
  if (literalAt + 1 >= parse.end) return;
  const std::uint32_t distance = copy.distance;
  const std::uint32_t minLength = MinOldCopy(distance);
  const std::uint32_t room = std::min({parse.end - literalAt - 1, kMaxCopyLength, MaxOldCopy(distance)});
  const std::uint32_t length = MatchLengthAt(parse.finder, literalAt + 1, distance, room);
  if (length < minLength) return;
  const std::uint8_t literal = parse.data[literalAt];
  const std::uint32_t totalPrice = price + parse.cost[literal] + parse.cost[kOldDistanceSymbol] +
                                   parse.prices.oldCopy[length - minLength];
  const LzCommand steps[kMaxSteps] = {
      copy, {kLiteral, 0, 1, literal}, {kOldCopy, 0, static_cast<std::uint16_t>(length), distance}};
  OfferPath(&parse.nodes[(from.i + copy.length + 1 + length) * parse.states], parse.states,
            from.base + totalPrice, from.i, from.state, distance, steps, kMaxSteps);
}

// A match at least options.fastLength long is taken alone: the length it
// covers, or 0 when there is none.
std::uint32_t RelaxFastMatch(RangeParse& parse, const Expansion& from, const MatchCandidate* match,
                             const MatchCandidate* matchEnd, std::uint32_t fastLength, const SymbolCosts* costs) {
  if (match == matchEnd || matchEnd[-1].length < fastLength) return 0;
  const MatchCandidate& longest = matchEnd[-1];
  const std::uint32_t length = std::min({longest.length, MaxNewCopy(longest.distance), from.room});
  if (length < MinNewCopy(longest.distance)) return 0;
  const LzCommand command{kNewCopy, 0, static_cast<std::uint16_t>(length), longest.distance};
  Relax(parse, from, CommandCost(costs, command), command);
  return length;
}

// The last copy again, when the data repeats it here.
void RelaxRepeatLast(RangeParse& parse, const Expansion& from) {
  const CopyHistory& h = *from.history;
  const std::uint32_t lastDistance = LastDistance(&h);
  if (h.lastLength != 0 && lastDistance != 0 && lastDistance <= from.pos && h.lastLength <= from.room &&
      MatchLengthAt(parse.finder, from.pos, lastDistance, h.lastLength) == h.lastLength) {
    Relax(parse, from, parse.cost[kRepeatLastSymbol],
          {kRepeatLast, 0, static_cast<std::uint16_t>(h.lastLength), lastDistance});
  }
}

// A two-byte copy from a distance of its own short class.
void RelaxShortCopy(RangeParse& parse, const Expansion& from, const SymbolCosts* costs) {
  const std::uint32_t pairDistance = parse.cache->pairDistance[parse.cached + from.i];
  if (pairDistance == 0 || from.room < 2) return;
  const LzCommand command{kShortCopy, 0, 2, pairDistance};
  Relax(parse, from, CommandCost(costs, command), command);
}

// Copies from each distance of the ring, at every length the data allows.
void RelaxOldDistances(RangeParse& parse, const Expansion& from) {
  const CopyHistory& h = *from.history;
  for (int slot = 0; slot < 4; ++slot) {
    const std::uint32_t distance = OldDistance(&h, slot);
    if (distance == 0 || distance > from.pos) continue;
    bool seen = false;  // a distance in the ring twice: the nearer slot is enough
    for (int s = 0; s < slot; ++s) seen |= OldDistance(&h, s) == distance;
    if (seen) continue;
    const std::uint32_t minLength = MinOldCopy(distance);
    const std::uint32_t longest =
        MatchLengthAt(parse.finder, from.pos, distance, std::min(from.room, MaxOldCopy(distance)));
    const std::uint32_t symbolPrice = parse.cost[kOldDistanceSymbol + slot];
    const auto ringSlot = static_cast<std::uint8_t>(slot);
    for (std::uint32_t length = minLength; length <= longest; ++length)
      Relax(parse, from, symbolPrice + parse.prices.oldCopy[length - minLength],
            {kOldCopy, ringSlot, static_cast<std::uint16_t>(length), distance});
    if (longest >= minLength)
      RelaxRepeatAfterLiteral(parse, from, symbolPrice + parse.prices.oldCopy[longest - minLength],
                              {kOldCopy, ringSlot, static_cast<std::uint16_t>(longest), distance});
  }
}

// Copies from the matches found here, each at the lengths no nearer match
// covers already.
void RelaxNewCopies(RangeParse& parse, const Expansion& from, const MatchCandidate* match,
                    const MatchCandidate* matchEnd) {
  std::uint32_t covered = 2;  // lengths up to here have a nearer distance already
  for (; match != matchEnd; ++match) {
    const std::uint32_t distance = match->distance;
    const std::uint32_t minLength = std::max(MinNewCopy(distance), covered + 1);
    // The cache may reach past `end` when a part of its range is parsed.
    const std::uint32_t maxLength = std::min({match->length, MaxNewCopy(distance), from.room});
    if (minLength <= maxLength) {
      const ClassCode d = SplitDistance(distance);
      const std::uint32_t distancePrice = parse.cost[kDistanceCodeOffset + d.classIndex] +
                                          static_cast<std::uint32_t>(d.extraBitCount) * kCostScale;
      const std::uint32_t bonus = MinNewCopy(distance);
      for (std::uint32_t length = minLength; length <= maxLength; ++length)
        Relax(parse, from, distancePrice + parse.prices.newCopy[length - bonus],
              {kNewCopy, 0, static_cast<std::uint16_t>(length), distance});
      RelaxRepeatAfterLiteral(parse, from, distancePrice + parse.prices.newCopy[maxLength - bonus],
                              {kNewCopy, 0, static_cast<std::uint16_t>(maxLength), distance});
    }
    covered = std::max(covered, match->length);
  }
}

// The decoder's copy history at a node: its predecessor's, with the node's
// own copies entered.
void EnterHistory(RangeParse& parse, ParseNode& node) {
  node.history = parse.nodes[node.from * parse.states + node.fromState].history;
  for (std::uint32_t s = 0; s < node.stepCount; ++s)
    if (node.steps[s].kind != kLiteral) RecordCopy(&node.history, node.steps[s].distance, node.steps[s].length);
}

// Appends the commands of the cheapest path to the range's end and enters
// its copies into `history`.
void TakeCheapestPath(const RangeParse& parse, std::uint32_t n, CopyHistory* history,
                      std::vector<LzCommand>* commands) {
  std::vector<LzCommand> path;
  std::uint32_t state = 0;  // the cheapest
  for (std::uint32_t i = n; i > 0;) {
    const ParseNode& node = parse.nodes[i * parse.states + state];
    for (std::uint32_t s = node.stepCount; s > 0; --s) path.push_back(node.steps[s - 1]);
    i = node.from;
    state = node.fromState;
  }
  commands->insert(commands->end(), path.rbegin(), path.rend());
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (it->kind != kLiteral) RecordCopy(history, it->distance, it->length);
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
  const std::uint32_t n = end - start;
  RangeParse parse;
  parse.finder = finder;
  parse.cache = cache;
  parse.data = finder->data.data();
  parse.cost = costs->cost;
  PriceLengths(costs, &parse.prices);
  parse.end = end;
  parse.cached = start - cache->start;
  parse.states = std::clamp(options.states, 1u, kMaxStates);
  parse.nodes.resize((n + 1) * parse.states);
  for (ParseNode& node : parse.nodes) {
    node.cost = kNoPath;
    node.lastDistance = 0;
  }
  parse.nodes[0].cost = 0;
  parse.nodes[0].history = *history;
  parse.nodes[0].lastDistance = LastDistance(history);

  std::uint32_t skipUntil = 0;  // positions inside a taken fast match are not expanded
  for (std::uint32_t i = 0; i < n; ++i) {
    for (std::uint32_t state = 0; state < parse.states; ++state) {
      ParseNode& node = parse.nodes[i * parse.states + state];
      if (node.cost == kNoPath) continue;  // an unused state, or inside a fast match
      if (i > 0) EnterHistory(parse, node);
      if (i < skipUntil) continue;
      const std::uint32_t pos = start + i;
      const Expansion from = {i, state, pos, std::min(end - pos, kMaxCopyLength), node.cost, &node.history};
      Relax(parse, from, parse.cost[parse.data[pos]], {kLiteral, 0, 1, parse.data[pos]});

      const MatchCandidate* match = cache->matches.data() + cache->firstMatch[parse.cached + i];
      const MatchCandidate* matchEnd = cache->matches.data() + cache->firstMatch[parse.cached + i + 1];
      const std::uint32_t fastLength = RelaxFastMatch(parse, from, match, matchEnd, options.fastLength, costs);
      if (fastLength != 0) {
        skipUntil = i + fastLength;
        continue;
      }
      RelaxRepeatLast(parse, from);
      RelaxShortCopy(parse, from, costs);
      RelaxOldDistances(parse, from);
      RelaxNewCopies(parse, from, match, matchEnd);
    }
  }
  TakeCheapestPath(parse, n, history, commands);
}
