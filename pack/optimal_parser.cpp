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

void PrepareMatchCache(MatchCache* cache, std::uint32_t start, std::uint32_t end) {
  cache->start = start;
  cache->end = end;
  cache->pieces.resize((end - start + kPiecePositions - 1) / kPiecePositions);
  cache->piecesDone.store(0);
}

void CollectMatches(MatchFinder* finder, MatchCache* cache) {
  MatchCandidate found[kMaxCandidates];
  std::uint32_t pos = cache->start;
  for (std::uint32_t p = 0; p < cache->pieces.size(); ++p) {
    MatchPiece& piece = cache->pieces[p];
    piece.firstMatch.clear();
    piece.matches.clear();
    piece.pairDistance.clear();
    const std::uint32_t pieceEnd = std::min(cache->end, pos + kPiecePositions);
    for (; pos < pieceEnd; ++pos) {
      const std::uint32_t room = std::min(cache->end - pos, kMaxCopyLength);
      std::uint32_t pair = 0;
      const int count = FindMatches(finder, pos, room, found, &pair);
      piece.firstMatch.push_back(static_cast<std::uint32_t>(piece.matches.size()));
      piece.matches.insert(piece.matches.end(), found, found + count);
      piece.pairDistance.push_back(pair);
    }
    piece.firstMatch.push_back(static_cast<std::uint32_t>(piece.matches.size()));
    cache->piecesDone.store(p + 1, std::memory_order_release);
    cache->piecesDone.notify_all();
  }
}

namespace {

// One range being parsed: what every step reads, and the paths found so far.
struct RangeParse {
  const MatchFinder* finder;
  const MatchCache* cache;
  const std::uint8_t* data;    // the finder's bytes
  const std::uint32_t* cost;   // per table-set index
  const SymbolCosts* costs;   // `priced`
  SymbolCosts priced;         // the costs given, each copy dearer by the options' copy cost
  LengthPrices prices;
  std::uint32_t shortCopyPrice[kMaxShortDistance + 1];  // a two-byte copy from each distance
  std::uint32_t start, end;   // the range, as stream positions
  std::uint32_t cached;       // the cache's index of `start`
  std::uint32_t piecesSeen;   // pieces of the cache known to be done
  std::uint32_t states;       // paths kept per position
  std::uint32_t fastLength;   // a match this long is taken without weighing others
  std::vector<ParseNode> nodes;  // `states` per position of the range and one more at its end
};

// One kept path at one position, from which arcs leave.
struct ArcSource {
  std::uint32_t offset;        // position within the range
  std::uint32_t state;         // which of its paths
  std::uint32_t pos;           // stream position
  std::uint32_t room;          // the longest copy that fits before the range's end
  std::uint32_t base;          // cost of the path
  const CopyHistory* history;  // the decoder's copy history on it
};

void StartRangeParse(RangeParse* parse, const MatchFinder* finder, const MatchCache* cache, std::uint32_t start,
                     std::uint32_t end, const SymbolCosts* costs, const ParseOptions& options,
                     const CopyHistory& history) {
  parse->finder = finder;
  parse->cache = cache;
  parse->data = finder->data.data();
  // Every copy codes exactly one main symbol past the literals.
  parse->priced = *costs;
  for (std::uint32_t s = kRepeatLastSymbol; s < kMainSymbols; ++s) parse->priced.cost[s] += options.copyCost;
  parse->cost = parse->priced.cost;
  parse->costs = &parse->priced;
  PriceLengths(parse->costs, &parse->prices);
  for (std::uint32_t distance = 1; distance <= kMaxShortDistance; ++distance)
    parse->shortCopyPrice[distance] = CommandCost(parse->costs, {kShortCopy, 0, 2, distance});
  parse->start = start;
  parse->end = end;
  parse->cached = start - cache->start;
  parse->piecesSeen = 0;
  parse->states = std::clamp(options.states, 1u, kMaxStates);
  parse->fastLength = options.fastLength;
  parse->nodes.assign((end - start + 1) * parse->states, ParseNode{});
  for (ParseNode& node : parse->nodes) {
    node.cost = kNoPath;
    node.lastDistance = 0;
  }
  parse->nodes[0].cost = 0;
  parse->nodes[0].history = history;
  parse->nodes[0].lastDistance = LastDistance(&history);
}

// Sets a kept path's copy history from the one it came from and its steps.
void ReplayHistory(RangeParse* parse, ParseNode* node) {
  node->history = parse->nodes[node->from * parse->states + node->fromState].history;
  for (std::uint32_t s = 0; s < node->stepCount; ++s)
    if (node->steps[s].kind != kLiteral)
      RecordCopy(&node->history, node->steps[s].distance, node->steps[s].length);
}

// Offers the arc of one command from `from`.
void Relax(RangeParse* parse, const ArcSource& from, std::uint32_t price, const LzCommand& command) {
  const std::uint32_t lastDistance = command.kind == kLiteral ? LastDistance(from.history) : command.distance;
  OfferPath(&parse->nodes[(from.offset + CommandLength(command)) * parse->states], parse->states,
            from.base + price, from.offset, from.state, lastDistance, &command, 1);
}

// Offers `copy` (priced `price`), a literal and a copy from the same
// distance, now the ring's newest, as one arc.
void RelaxRepeatAfterLiteral(RangeParse* parse, const ArcSource& from, std::uint32_t price, const LzCommand& copy) {
  const std::uint32_t literalAt = from.pos + copy.length;
  if (literalAt + 1 >= parse->end) return;
  const std::uint32_t distance = copy.distance;
  const std::uint32_t minLength = MinOldCopy(distance);
  const std::uint32_t room = std::min({parse->end - literalAt - 1, kMaxCopyLength, MaxOldCopy(distance)});
  const std::uint32_t length = MatchLengthAt(parse->finder, literalAt + 1, distance, room);
  if (length < minLength) return;
  const std::uint32_t total = copy.length + 1 + length;
  const std::uint8_t literal = parse->data[literalAt];
  const std::uint32_t totalPrice = price + parse->cost[literal] + parse->cost[kOldDistanceSymbol] +
                                   parse->prices.oldCopy[length - minLength];
  const LzCommand steps[kMaxSteps] = {
      copy, {kLiteral, 0, 1, literal}, {kOldCopy, 0, static_cast<std::uint16_t>(length), distance}};
  OfferPath(&parse->nodes[(from.offset + total) * parse->states], parse->states, from.base + totalPrice,
            from.offset, from.state, distance, steps, kMaxSteps);
}

void OfferLiteral(RangeParse* parse, const ArcSource& from) {
  const std::uint8_t byte = parse->data[from.pos];
  Relax(parse, from, parse->cost[byte], {kLiteral, 0, 1, byte});
}

// Waits until the cache's piece holding `offset` is done.
void AwaitMatches(RangeParse* parse, std::uint32_t offset) {
  const std::uint32_t piece = (parse->cached + offset) / kPiecePositions;
  if (piece < parse->piecesSeen) return;
  const std::atomic<std::uint32_t>& done = parse->cache->piecesDone;
  for (std::uint32_t seen = done.load(std::memory_order_acquire);; seen = done.load(std::memory_order_acquire)) {
    parse->piecesSeen = seen;
    if (piece < seen) return;
    done.wait(seen, std::memory_order_acquire);
  }
}

const MatchPiece& PieceOf(const RangeParse* parse, std::uint32_t offset) {
  return parse->cache->pieces[(parse->cached + offset) / kPiecePositions];
}

// The finder's matches at `from`: nearest first, each longer than the one before.
const MatchCandidate* MatchesBegin(const RangeParse* parse, const ArcSource& from) {
  const MatchPiece& piece = PieceOf(parse, from.offset);
  return piece.matches.data() + piece.firstMatch[(parse->cached + from.offset) % kPiecePositions];
}
const MatchCandidate* MatchesEnd(const RangeParse* parse, const ArcSource& from) {
  const MatchPiece& piece = PieceOf(parse, from.offset);
  return piece.matches.data() + piece.firstMatch[(parse->cached + from.offset) % kPiecePositions + 1];
}

// When the longest match reaches the fast length it is the only arc taken:
// returns its length, or 0 when there is no such match.
std::uint32_t OfferFastMatch(RangeParse* parse, const ArcSource& from) {
  const MatchCandidate* first = MatchesBegin(parse, from);
  const MatchCandidate* last = MatchesEnd(parse, from);
  if (first == last || last[-1].length < parse->fastLength) return 0;
  const MatchCandidate& longest = last[-1];
  const std::uint32_t length = std::min({longest.length, MaxNewCopy(longest.distance), from.room});
  if (length < MinNewCopy(longest.distance)) return 0;
  const LzCommand command{kNewCopy, 0, static_cast<std::uint16_t>(length), longest.distance};
  Relax(parse, from, CommandCost(parse->costs, command), command);
  return length;
}

// The arcs of copies from the decoder's copy history are offered from length
// `shortest` on: after a fast match, only those reaching as far still count.
void OfferRepeatLast(RangeParse* parse, const ArcSource& from, std::uint32_t shortest) {
  const CopyHistory& h = *from.history;
  const std::uint32_t distance = LastDistance(&h);
  if (h.lastLength != 0 && h.lastLength >= shortest && distance != 0 && distance <= from.pos &&
      h.lastLength <= from.room && MatchLengthAt(parse->finder, from.pos, distance, h.lastLength) == h.lastLength)
    Relax(parse, from, parse->cost[kRepeatLastSymbol],
          {kRepeatLast, 0, static_cast<std::uint16_t>(h.lastLength), distance});
}

void OfferShortCopy(RangeParse* parse, const ArcSource& from) {
  const std::uint32_t distance =
      PieceOf(parse, from.offset).pairDistance[(parse->cached + from.offset) % kPiecePositions];
  if (distance != 0 && from.room >= 2)
    Relax(parse, from, parse->shortCopyPrice[distance], {kShortCopy, 0, 2, distance});
}

// Copies from each distance of the ring, at every length they reach.
void OfferOldDistances(RangeParse* parse, const ArcSource& from, std::uint32_t shortest) {
  const CopyHistory& h = *from.history;
  const std::uint8_t* data = parse->data;
  const std::uint32_t pos = from.pos;
  for (int slot = 0; slot < 4; ++slot) {
    const std::uint32_t distance = OldDistance(&h, slot);
    // Every old-distance copy is at least two bytes long.
    if (distance == 0 || distance > pos || from.room < 2 || data[pos] != data[pos - distance] ||
        data[pos + 1] != data[pos + 1 - distance])
      continue;
    bool seen = false;  // a distance in the ring twice: the nearer slot is enough
    for (int s = 0; s < slot; ++s) seen |= OldDistance(&h, s) == distance;
    if (seen) continue;
    const std::uint32_t minLength = MinOldCopy(distance);
    const std::uint32_t longest =
        MatchLengthAt(parse->finder, pos, distance, std::min(from.room, MaxOldCopy(distance)));
    const std::uint32_t symbolPrice = parse->cost[kOldDistanceSymbol + slot];
    const std::uint8_t slotIndex = static_cast<std::uint8_t>(slot);
    for (std::uint32_t length = std::max(minLength, shortest); length <= longest; ++length)
      Relax(parse, from, symbolPrice + parse->prices.oldCopy[length - minLength],
            {kOldCopy, slotIndex, static_cast<std::uint16_t>(length), distance});
    if (longest >= minLength && longest >= shortest)
      RelaxRepeatAfterLiteral(parse, from, symbolPrice + parse->prices.oldCopy[longest - minLength],
                              {kOldCopy, slotIndex, static_cast<std::uint16_t>(longest), distance});
  }
}

// Copies from the finder's distances, each at the lengths no nearer one reaches.
void OfferNewCopies(RangeParse* parse, const ArcSource& from) {
  std::uint32_t covered = 2;  // lengths up to here have a nearer distance already
  const MatchCandidate* last = MatchesEnd(parse, from);
  for (const MatchCandidate* match = MatchesBegin(parse, from); match != last; ++match) {
    const std::uint32_t distance = match->distance;
    const std::uint32_t minLength = std::max(MinNewCopy(distance), covered + 1);
    // The cache may reach past `end` when a part of its range is parsed.
    const std::uint32_t maxLength = std::min({match->length, MaxNewCopy(distance), from.room});
    if (minLength <= maxLength) {
      const std::uint32_t distancePrice = DistancePrice(parse->costs, distance);
      const std::uint32_t bonus = MinNewCopy(distance);
      for (std::uint32_t length = minLength; length <= maxLength; ++length)
        Relax(parse, from, distancePrice + parse->prices.newCopy[length - bonus],
              {kNewCopy, 0, static_cast<std::uint16_t>(length), distance});
      RelaxRepeatAfterLiteral(parse, from, distancePrice + parse->prices.newCopy[maxLength - bonus],
                              {kNewCopy, 0, static_cast<std::uint16_t>(maxLength), distance});
    }
    covered = std::max(covered, match->length);
  }
}

// Appends the cheapest path's commands and records its copies in `history`.
void TakeCheapestPath(const RangeParse& parse, CopyHistory* history, std::vector<LzCommand>* commands) {
  std::vector<LzCommand> path;
  std::uint32_t state = 0;  // the cheapest
  for (std::uint32_t i = parse.end - parse.start; i > 0;) {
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

void ParseRange(const MatchFinder* finder, const MatchCache* cache, std::uint32_t start, std::uint32_t end,
                const SymbolCosts* costs, const ParseOptions& options, CopyHistory* history,
                std::vector<LzCommand>* commands) {
  RangeParse parse;
  StartRangeParse(&parse, finder, cache, start, end, costs, options, *history);
  const std::uint32_t n = end - start;
  std::uint32_t skipUntil = 0;  // positions inside a taken fast match are not expanded
  for (std::uint32_t i = 0; i < n; ++i) {
    for (std::uint32_t state = 0; state < parse.states; ++state) {
      ParseNode& node = parse.nodes[i * parse.states + state];
      if (node.cost == kNoPath) continue;  // an unused state, or inside a fast match
      if (i > 0) ReplayHistory(&parse, &node);
      if (i < skipUntil) continue;
      AwaitMatches(&parse, i);
      const std::uint32_t pos = start + i;
      const ArcSource from = {i, state, pos, std::min(end - pos, kMaxCopyLength), node.cost, &node.history};
      OfferLiteral(&parse, from);
      if (const std::uint32_t length = OfferFastMatch(&parse, from); length != 0) {
        // The same bytes from a distance the decoder holds are often cheaper.
        OfferRepeatLast(&parse, from, length);
        OfferOldDistances(&parse, from, length);
        skipUntil = i + length;
        continue;
      }
      OfferRepeatLast(&parse, from, 0);
      OfferShortCopy(&parse, from);
      OfferOldDistances(&parse, from, 0);
      OfferNewCopies(&parse, from);
    }
  }
  TakeCheapestPath(parse, history, commands);
}
