// The LZ block decoder: symbols of the main table become literals, copies
// from the window, and new table sets, until the entry's size is reached.
#include "unpack/unpack.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "unpack/bit_accumulator.h"
#include "unpack/bit_input.h"
#include "unpack/code_tables.h"
#include "unpack/huffman.h"
#include "unpack/table_reader.h"
#include "unpack/window.h"

namespace {

// Every step starts with a refill, after which a whole step fits in the
// register; the lookup before that refill sees what the last step left.
constexpr std::uint32_t kMaxStepBits = 51;  // symbol 15 + length 5 + distance 15 + 16
static_assert(kMaxStepBits <= 56, "a refill leaves room for a whole step");
static_assert(64 - kMaxStepBits >= MainTable::kQuickBits, "the quick lookup needs no refill");
// Refills happen at a step's start, which is at a byte no later than
// kMainLoopRefillAfter.
static_assert(LastRefilledByte(kMainLoopRefillAfter) < kInputBufferSize);

std::uint32_t LengthAdjustment(std::uint32_t distance) {
  return (distance >= kFarDistance) + (distance >= kMidDistance);
}

// Decodes main-loop steps for as long as no refill, flush or end of input is
// due; the caller has checked that the first step may run. Returns true when
// the step just taken announced a new table set.
bool DecodeSteps(UnpackState* state) {
  std::uint8_t* window = state->window;
  // A step may start while the bytes produced stay within both the entry's
  // size and the room in front of the write position less the flush margin;
  // `budget` counts down what is left of that.
  const std::uint32_t room = state->flushedPos == state->unpackPos
                                 ? kWindowSize
                                 : (state->flushedPos - state->unpackPos) & kWindowMask;
  const std::int32_t budgetAtStart = std::min(state->unpackedLeft, static_cast<std::int32_t>(room - kFlushMargin));
  const std::uint32_t lastStartByte = state->inputTop < static_cast<std::int32_t>(kMainLoopRefillAfter)
                                          ? static_cast<std::uint32_t>(state->inputTop)
                                          : kMainLoopRefillAfter;
  const std::uint32_t lastStartBit = lastStartByte * 8 + 7;
  // Kept in locals: window stores may alias the state, so fields would be
  // reloaded after every byte.
  BitAccumulator in = StartAccumulator(state);
  std::uint32_t out = state->unpackPos;
  // Also in locals for the same reason: the copy history.
  std::uint32_t oldDistances[4];
  std::memcpy(oldDistances, state->oldDistances, sizeof oldDistances);
  std::uint32_t oldDistanceIndex = state->oldDistanceIndex;
  std::uint32_t lastLength = state->lastLength;
  std::uint32_t lastDistance = state->lastDistance;
  const MainTable& mainTable = state->mainTable;
  const std::uint32_t outAtStart = out;
  const auto putLiteral = [window, &out](std::uint32_t entry) {
    window[out] = static_cast<std::uint8_t>(EntryByteValue(entry));
    out = (out + 1) & kWindowMask;
  };
  std::int32_t budget = budgetAtStart;
  bool newTables = false;
  // The lookup for the next step is made as soon as a step has consumed its
  // bits, ahead of its window stores: the stores may alias the table, so the
  // compiler would not move the load up itself, and the next step's branch
  // then no longer waits for the copy's.
  const auto lookUp = [&mainTable](const BitAccumulator& bitsNow) {
    return mainTable.quick[bitsNow.bits >> (64 - MainTable::kQuickBits)];
  };
  std::uint32_t entry = lookUp(in);
  do {
    // Steps that certainly may start, as none takes more than kMaxStepBits
    // bits or writes more than kMaxCopyLength bytes: the checks run once per
    // batch. The caller has checked that the first step may run.
    std::uint32_t steps = 1 + std::min((lastStartBit - in.Position()) / kMaxStepBits,
                                       static_cast<std::uint32_t>(budget) / kMaxCopyLength);
    do {
      // The lookup read the register as the last step left it, so it need not
      // wait for the refill's load: a step takes at most 51 of the 64 stream
      // bits a refill leaves, so 13 or more are still there.
      in.Refill();
      std::uint64_t before = in.bits;  // for the extra bits that the entry's shift passes
      in.Skip(EntryBits(entry));       // nothing for a longer code (entry 0)
      if (entry & kMainLiteral) {
        putLiteral(entry);
        entry = lookUp(in);
        continue;
      }
      if (entry == 0) {  // a code longer than the lookup, checked off the literals' path
        entry = LookUpEntry(mainTable, in.Top16());
        in.Skip(EntryBits(entry));
        if (entry & kMainLiteral) {
          putLiteral(entry);
          entry = lookUp(in);
          continue;
        }
      }
      // The step's refill left 56 bits: the symbol's 15 and the copy's 36 fit.
      std::uint32_t length;
      std::uint32_t distance;
      if (entry & (kMainCopy | kMainOldDistance)) {
        // A copy reads a distance class, an old-distance copy a length class:
        // one lookup in the table the symbol picks, and selections instead of
        // a branch that real data sends either way.
        const bool copy = (entry & kMainCopy) != 0;
        const std::uint32_t* quick = copy ? state->distanceTable.quick : state->repeatTable.quick;
        const std::uint32_t quickShift = copy ? 64 - DistanceTable::kQuickBits : 64 - RepeatTable::kQuickBits;
        std::uint32_t e = quick[in.bits >> quickShift];
        if (e == 0) e = copy ? LookUpEntry(state->distanceTable, in.Top16()) : LookUpEntry(state->repeatTable, in.Top16());
        const std::uint64_t beforeSecond = in.bits;
        in.Skip(EntryBits(e));
        const std::uint32_t value = EntryValue<kOffsetShift>(beforeSecond, e) & kDistanceValueMask;
        const std::uint32_t old = oldDistances[(oldDistanceIndex - (MainEntrySymbol(entry) - kRepeatLastSymbol)) & 3];
        distance = copy ? value : old;
        length = copy ? EntryValue<kMainOffsetShift>(before, entry) : value + (distance >= kNearDistance);
        length += LengthAdjustment(distance);
      } else {
        const std::uint32_t s = MainEntrySymbol(entry);
        if (s == kNewTablesSymbol) {
          newTables = true;
          break;
        }
        if (s == kRepeatLastSymbol) {
          length = lastLength;
          distance = lastDistance;
        } else {
          const std::uint32_t j = s - kShortCopySymbol;
          distance = kShortDistanceBase[j] + 1 + in.Take(kShortDistanceBits[j]);
          length = kShortCopyLength;
        }
      }
      oldDistances[oldDistanceIndex & 3] = distance;
      ++oldDistanceIndex;
      lastDistance = distance;
      lastLength = length;
      entry = lookUp(in);
      CopyWindowBytes(window, out, distance, length);
      out = (out + length) & kWindowMask;
    } while (--steps != 0);
    // Less than a window is produced between two flushes, so the masked
    // difference is the count.
    budget = budgetAtStart - static_cast<std::int32_t>((out - outAtStart) & kWindowMask);
  } while (!newTables && budget >= 0 && in.Position() <= lastStartBit);
  std::memcpy(state->oldDistances, oldDistances, sizeof oldDistances);
  state->oldDistanceIndex = oldDistanceIndex;
  state->lastLength = lastLength;
  state->lastDistance = lastDistance;
  StoreAccumulatorPosition(in, state);
  state->unpackPos = out;
  state->unpackedLeft -= budgetAtStart - budget;
  return newTables;
}

}  // namespace

void StartUnpack(UnpackState* state, std::uint8_t* window, UnpackSource source, UnpackSink sink) {
  std::memset(state, 0, sizeof *state);
  state->window = window;
  state->source = source;
  state->sink = sink;
}

std::int32_t UnpackEntry(UnpackState* state, std::int32_t unpackedSize, int solid) {
  ResetDecoder(state, solid);
  FillInput(state, 1);
  if (!solid) ReadTables(state);
  // Counting down to -1 lets the loop run while the count is not negative.
  // Sizes of 2 GiB and more are negative already and decode nothing.
  state->unpackedLeft = unpackedSize > INT_MIN ? unpackedSize - 1 : unpackedSize;
  bool multimedia = false;
  while (state->unpackedLeft >= 0) {
    if (state->inputPos > kMainLoopRefillAfter) FillInput(state, 0);
    if (WindowNeedsFlush(state->flushedPos, state->unpackPos)) FlushWindow(state);
    // Every step consumes at least one bit, so stopping here once the input is
    // used up is what bounds the loop for data that produces no bytes.
    if (InputOverrun(state)) break;
    multimedia = multimedia || state->multimediaMode != 0;
    if (DecodeSteps(state)) ReadTables(state);
  }
  const bool sizeReached = state->unpackedLeft < 0;
  ReadTrailingTables(state);
  FlushWindow(state);
  if (unpackedSize < 0) return kUnpackSizeUnsupported;
  if (multimedia) return kUnpackMultimedia;
  return sizeReached ? kUnpackOk : kUnpackInputEnded;
}
