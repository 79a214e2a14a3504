#include "pack/table_set_writer.h"

#include <algorithm>
#include <cstring>

#include "pack/huffman_code.h"
#include "pack/lz_command.h"

namespace {

constexpr int kLengthCodeSymbols = 19;
constexpr int kRepeatPrevious = 16;                      // 3..6 copies of the length before, 2 extra bits
constexpr int kShortZeros = 17;                          // 3..10 zeros, 3 extra bits
constexpr int kLongZeros = 18;                           // 11..138 zeros, 7 extra bits
constexpr int kHeaderBits = 2 + kLengthCodeSymbols * 4;  // two flags, 19 four-bit lengths

struct LengthItem {
  std::uint8_t symbol;
  std::uint8_t extra;
};

struct TablePlan {
  int keep;
  int itemCount;
  LengthItem items[kLzSetSize];
  std::uint8_t codeLengths[kLengthCodeSymbols];
  std::uint32_t bits;
};

int ExtraBitsOf(int symbol) {
  return symbol == kRepeatPrevious ? 2 : symbol == kShortZeros ? 3 : symbol == kLongZeros ? 7 : 0;
}

// Cheapest split of the lengths into items under the given code-length costs,
// worked from the end: cost[i] is the cheapest coding of lengths i and after.
void ChooseItems(const std::uint8_t* lengths, const std::uint8_t* previous, int keep,
                 const std::uint32_t* symbolCost, TablePlan* plan) {
  constexpr int kMinLongRun = 11, kMaxLongRun = 138;
  std::uint32_t cost[kLzSetSize + 1];
  LengthItem choice[kLzSetSize];
  int step[kLzSetSize];
  cost[kLzSetSize] = 0;
  // A long zero run may end at any of 128 places; the cheapest one is kept by
  // a sliding minimum over the ends a run from i can reach: a queue of end
  // positions, nearest first, whose costs fall strictly from front to back,
  // so the back is the cheapest and the nearest among equals.
  int queue[kLzSetSize];
  int front = kLzSetSize, back = kLzSetSize;  // the queue is queue[front..back)
  int zeros = 0;                              // zero lengths from i on
  int equal = 0;                              // lengths from i on equal to lengths[i]
  // What an item costs before the lengths after it.
  std::uint32_t itemCost[kLengthCodeSymbols];
  for (int symbol = 0; symbol < kLengthCodeSymbols; ++symbol)
    itemCost[symbol] = symbolCost[symbol] + static_cast<std::uint32_t>(ExtraBitsOf(symbol));
  for (int i = kLzSetSize - 1; i >= 0; --i) {
    const int delta = (lengths[i] - (keep ? previous[i] : 0)) & 15;
    cost[i] = symbolCost[delta] + cost[i + 1];
    choice[i] = {static_cast<std::uint8_t>(delta), 0};
    step[i] = 1;
    auto consider = [&](int symbol, int run, int extra) {
      const std::uint32_t c = itemCost[symbol] + cost[i + run];
      if (c < cost[i]) {
        cost[i] = c;
        choice[i] = {static_cast<std::uint8_t>(symbol), static_cast<std::uint8_t>(extra)};
        step[i] = run;
      }
    };
    equal = i + 1 < kLzSetSize && lengths[i] == lengths[i + 1] ? equal + 1 : 1;
    // The length before, repeated 3 to 6 times from here.
    if (i > 0 && lengths[i] == lengths[i - 1])
      for (int run = 3; run <= std::min(6, equal); ++run) consider(kRepeatPrevious, run, run - 3);
    zeros = lengths[i] == 0 ? zeros + 1 : 0;
    if (zeros == 0) front = back = kLzSetSize;
    for (int run = 3; run <= 10 && run <= zeros; ++run) consider(kShortZeros, run, run - 3);
    if (zeros >= kMinLongRun) {
      const int end = i + kMinLongRun;
      while (front < back && cost[queue[front]] >= cost[end]) ++front;
      queue[--front] = end;
      while (queue[back - 1] > i + kMaxLongRun) --back;
      const int run = queue[back - 1] - i;
      consider(kLongZeros, run, run - kMinLongRun);
    }
  }
  plan->itemCount = 0;
  for (int i = 0; i < kLzSetSize; i += step[i]) plan->items[plan->itemCount++] = choice[i];
}

// The code of the length symbols fitted to the plan's items.
void FitLengthCode(TablePlan* plan) {
  std::uint32_t frequencies[kLengthCodeSymbols] = {};
  for (int i = 0; i < plan->itemCount; ++i) ++frequencies[plan->items[i].symbol];
  BuildCodeLengths(frequencies, kLengthCodeSymbols, kMaxCodeLength, plan->codeLengths);
}

void PlanTableSet(const std::uint8_t* lengths, const std::uint8_t* previous, int keep, TablePlan* plan) {
  plan->keep = keep;
  std::uint32_t symbolCost[kLengthCodeSymbols];
  for (std::uint32_t& c : symbolCost) c = 5;
  // Items and their code depend on each other: items chosen at a flat cost,
  // then again under the code those call for. A third round saves about a
  // byte in ten thousand tables and costs a third of the time.
  ChooseItems(lengths, previous, keep, symbolCost, plan);
  FitLengthCode(plan);
  for (int s = 0; s < kLengthCodeSymbols; ++s) symbolCost[s] = plan->codeLengths[s] != 0 ? plan->codeLengths[s] : 16;
  ChooseItems(lengths, previous, keep, symbolCost, plan);
  // The last choice may use a symbol the code does not have yet: fitted once more.
  FitLengthCode(plan);
  plan->bits = kHeaderBits;
  for (int i = 0; i < plan->itemCount; ++i)
    plan->bits += plan->codeLengths[plan->items[i].symbol] +
                  static_cast<std::uint32_t>(ExtraBitsOf(plan->items[i].symbol));
}

void ChoosePlan(const std::uint8_t* lengths, const std::uint8_t* previous, TablePlan* plan) {
  PlanTableSet(lengths, previous, 0, plan);
  // Against a set of zeros, keeping codes the same items: the fresh plan wins the tie.
  if (std::all_of(previous, previous + kLzSetSize, [](std::uint8_t length) { return length == 0; })) return;
  TablePlan kept;
  PlanTableSet(lengths, previous, 1, &kept);
  if (kept.bits < plan->bits) *plan = kept;
}

}  // namespace

std::uint32_t TableSetBits(const std::uint8_t* lengths, const std::uint8_t* previous) {
  TablePlan plan;
  ChoosePlan(lengths, previous, &plan);
  return plan.bits;
}

void WriteTableSet(BitWriter* writer, const std::uint8_t* lengths, std::uint8_t* previous) {
  TablePlan plan;
  ChoosePlan(lengths, previous, &plan);
  PutBits(writer, 0, 1);  // not a multimedia set
  PutBits(writer, static_cast<std::uint32_t>(plan.keep), 1);
  for (int s = 0; s < kLengthCodeSymbols; ++s) PutBits(writer, plan.codeLengths[s], 4);
  std::uint16_t codes[kLengthCodeSymbols];
  AssignCanonicalCodes(plan.codeLengths, kLengthCodeSymbols, codes);
  for (int i = 0; i < plan.itemCount; ++i) {
    const LengthItem& item = plan.items[i];
    PutBits(writer, codes[item.symbol], plan.codeLengths[item.symbol]);
    const int extra = ExtraBitsOf(item.symbol);
    if (extra > 0) PutBits(writer, item.extra, extra);
  }
  std::memcpy(previous, lengths, kLzSetSize);
}
