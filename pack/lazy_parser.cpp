#include "pack/lazy_parser.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "pack/copy_classes.h"

namespace {

struct Choice {
  LzCommand command;  // a literal when no copy pays
  std::int32_t gain;  // cost units the command saves against literals; 0 for a literal
};

struct LazyParse {
  MatchFinder* finder;
  std::uint32_t start, end;  // the stretch parsed
  const SymbolCosts* costs;
  LengthPrices lengths;
  std::unique_ptr<std::uint32_t[]> literalPrefix;  // [i]: the stretch's first i bytes coded as literals
};

void OfferCommand(const LazyParse& parse, std::uint32_t pos, const LzCommand& command, std::uint32_t price,
                  Choice* best) {
  const std::uint32_t at = pos - parse.start;
  const std::int32_t gain =
      static_cast<std::int32_t>(parse.literalPrefix[at + command.length] - parse.literalPrefix[at]) -
      static_cast<std::int32_t>(price);
  if (gain > best->gain) *best = {command, gain};
}

// The best command at `pos` for the copy history `h`. Forced inline: it runs
// at nearly every position, and as a call its entry, exit and returned
// record cost a tenth of level 1's instructions.
[[gnu::always_inline]] inline Choice BestAt(LazyParse* parse, std::uint32_t pos, const CopyHistory& h) {
  const std::uint8_t* data = parse->finder->data.data();
  const std::uint32_t* cost = parse->costs->cost;
  const std::uint32_t room = std::min(parse->end - pos, kMaxCopyLength);
  Choice best = {{kLiteral, 0, 1, data[pos]}, 0};
  if (room >= 2) {
    std::uint16_t head;
    std::memcpy(&head, data + pos, sizeof head);
    for (int slot = 0; slot < 4; ++slot) {
      const std::uint32_t distance = OldDistance(&h, slot);
      // Unsigned: a distance of 0 (none yet) wraps and fails as one past `pos`.
      if (distance - 1 >= pos) continue;
      std::uint16_t there;
      std::memcpy(&there, data + pos - distance, sizeof there);
      if (there != head) continue;
      const std::uint32_t longest =
          MatchLengthAt(parse->finder, pos, distance, std::min(room, MaxOldCopy(distance)));
      if (slot == 0 && h.lastLength != 0 && longest >= h.lastLength)
        OfferCommand(*parse, pos, {kRepeatLast, 0, static_cast<std::uint16_t>(h.lastLength), distance},
                     cost[kRepeatLastSymbol], &best);
      const std::uint32_t minLength = MinOldCopy(distance);
      if (longest >= minLength)
        OfferCommand(*parse, pos,
                     {kOldCopy, static_cast<std::uint8_t>(slot), static_cast<std::uint16_t>(longest), distance},
                     cost[kOldDistanceSymbol + slot] + parse->lengths.oldCopy[longest - minLength], &best);
    }
  }
  MatchCandidate found[kMaxCandidates];
  std::uint32_t pairDistance = 0;
  const int count = FindMatches(parse->finder, pos, room, found, &pairDistance);
  // Longest first; a nearer, shorter one may still be cheaper.
  for (int i = count - 1; i >= 0 && found[i].length > best.command.length; --i) {
    const std::uint32_t distance = found[i].distance;
    const std::uint32_t length = std::min(found[i].length, MaxNewCopy(distance));
    const std::uint32_t minLength = MinNewCopy(distance);
    if (length >= minLength)
      OfferCommand(*parse, pos, {kNewCopy, 0, static_cast<std::uint16_t>(length), distance},
                   DistancePrice(parse->costs, distance) + parse->lengths.newCopy[length - minLength], &best);
  }
  if (pairDistance != 0 && best.command.kind == kLiteral) {
    const LzCommand pair{kShortCopy, 0, kShortCopyLength, pairDistance};
    OfferCommand(*parse, pos, pair, CommandCost(parse->costs, pair), &best);
  }
  return best;
}

}  // namespace

void LazyParseRange(MatchFinder* finder, std::uint32_t start, std::uint32_t end, const SymbolCosts* costs,
                    int lookahead, CopyHistory* history, std::vector<LzCommand>* commands) {
  // Every element is written below: no need to clear the memory first.
  LazyParse parse = {finder, start, end, costs, {}, std::make_unique_for_overwrite<std::uint32_t[]>(end - start + 1)};
  parse.literalPrefix[0] = 0;
  PriceLengths(costs, &parse.lengths);
  const std::uint8_t* data = finder->data.data();
  for (std::uint32_t i = start; i < end; ++i)
    parse.literalPrefix[i - start + 1] = parse.literalPrefix[i - start] + costs->cost[data[i]];

  Choice pending{};
  bool havePending = false;  // `pending` is the best command at `pos`, worked out ahead
  for (std::uint32_t pos = start; pos < end;) {
    Choice here = havePending ? pending : BestAt(&parse, pos, *history);
    havePending = false;
    if (lookahead && here.command.kind != kLiteral && here.command.length < finder->niceLength && pos + 1 < end) {
      pending = BestAt(&parse, pos + 1, *history);  // a literal leaves the history as it is
      if (pending.gain > here.gain) {
        here = {{kLiteral, 0, 1, data[pos]}, 0};
        havePending = true;
      }
    }
    commands->push_back(here.command);
    if (here.command.kind != kLiteral) RecordCopy(history, here.command.distance, here.command.length);
    pos += CommandLength(here.command);
  }
}
