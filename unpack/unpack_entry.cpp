// The LZ block decoder: symbols of the main table become literals, copies
// from the window, and new table sets, until the entry's size is reached.
#include "unpack/unpack.h"

#include <bit>
#include <climits>
#include <cstring>

#include "archive/extraction_context.h"
#include "unpack/bit_input.h"
#include "unpack/code_tables.h"
#include "unpack/huffman.h"
#include "unpack/table_reader.h"
#include "unpack/window.h"

namespace {

// One main-loop step reads its bits from a single 8-byte load: at most 7
// consumed bits of the first byte plus 51 bits for the step fit in 64, and the
// load stays inside the buffer whenever a step may start.
constexpr std::uint32_t kStepLoadBytes = 8;
static_assert(7 + 51 <= 64);
static_assert(kMainLoopRefillAfter + kStepLoadBytes <= kInputBufferSize);

std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t value;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

// The bits of one step, consumed from the front of a 64-bit register.
struct StepBits {
  std::uint64_t bits;  // unconsumed bits, left-justified
  std::uint32_t used;  // bits consumed from the step's first byte on

  std::uint32_t Take(std::uint32_t n) {  // n may be 0
    const std::uint32_t value = static_cast<std::uint32_t>(bits >> 48) >> (16 - n);
    bits <<= n;
    used += n;
    return value;
  }
  template <int Capacity>
  std::uint32_t Decode(const DecodeTableOf<Capacity>& table) {
    std::uint32_t length;
    const std::uint32_t symbol =
        DecodePattern(table.head, table.symbols, static_cast<std::uint32_t>(bits >> 48), &length);
    bits <<= length;
    used += length;
    return symbol;
  }
};

std::uint32_t LengthAdjustment(std::uint32_t distance) {
  return (distance >= kFarDistance) + (distance >= kMidDistance);
}

// Decodes main-loop steps for as long as no refill, flush or end of input is
// due; the caller has checked that the first step may run. Returns true when
// the step just taken announced a new table set.
bool DecodeSteps(ExtractionContext* context) {
  const std::uint8_t* input = context->inputBuffer;
  std::uint8_t* window = context->window;
  const std::uint32_t flushedPos = context->flushedPos;
  const std::uint32_t lastValid = context->inputTop < static_cast<std::int32_t>(kMainLoopRefillAfter)
                                      ? static_cast<std::uint32_t>(context->inputTop)
                                      : kMainLoopRefillAfter;
  // Kept in locals: window stores may alias the context, so fields would be
  // reloaded after every byte.
  std::uint32_t pos = context->inputPos;
  std::uint32_t bit = context->inputBit;
  std::uint32_t out = context->unpackPos;
  std::int32_t left = context->unpackedLeft;
  bool newTables = false;
  do {
    StepBits step{LoadBigEndian64(input + pos) << bit, bit};
    const std::uint32_t s = step.Decode(context->mainTable);
    if (s < kLiteralSymbols) {
      window[out] = static_cast<std::uint8_t>(s);
      out = (out + 1) & kWindowMask;
      --left;
    } else if (s == kNewTablesSymbol) {
      newTables = true;
    } else {
      std::uint32_t length;
      std::uint32_t distance;
      if (s >= kCopySymbol) {
        const std::uint32_t k = s - kCopySymbol;
        length = kLengthBase[k] + kCopyMinLength + step.Take(kLengthBits[k]);
        const std::uint32_t d = step.Decode(context->distanceTable);
        distance = kDistanceBase[d] + 1 + step.Take(kDistanceBits[d]);
        length += LengthAdjustment(distance);
      } else if (s == kRepeatLastSymbol) {
        length = context->lastLength;
        distance = context->lastDistance;
      } else if (s < kShortCopySymbol) {
        distance = context->oldDistances[(context->oldDistanceIndex - (s - kRepeatLastSymbol)) & 3];
        const std::uint32_t k = step.Decode(context->repeatTable);
        length = kLengthBase[k] + kOldCopyMinLength + step.Take(kLengthBits[k]);
        length += LengthAdjustment(distance) + (distance >= kNearDistance);
      } else {
        const std::uint32_t j = s - kShortCopySymbol;
        distance = kShortDistanceBase[j] + 1 + step.Take(kShortDistanceBits[j]);
        length = kShortCopyLength;
      }
      context->matchLength = length;
      context->matchDistance = distance;
      context->unpackPos = out;
      context->unpackedLeft = left;
      CopyMatch(context);
      out = context->unpackPos;
      left = context->unpackedLeft;
    }
    pos += step.used >> 3;
    bit = step.used & 7;
  } while (!newTables && left >= 0 && pos <= lastValid && !WindowNeedsFlush(flushedPos, out));
  context->inputPos = pos;
  context->inputBit = bit;
  context->unpackPos = out;
  context->unpackedLeft = left;
  return newTables;
}

}  // namespace

void UnpackEntry(ExtractionContext* context, std::uint8_t* window, int solid) {
  context->window = window;
  ResetDecoder(context, solid);
  FillInput(context, 1);
  if (!solid) ReadTables(context);
  // Counting down to -1 lets the loop run while the count is not negative.
  // Sizes of 2 GiB and more are negative already and decode nothing.
  if (context->unpackedLeft > INT_MIN) --context->unpackedLeft;
  while (context->unpackedLeft >= 0) {
    if (context->inputPos > kMainLoopRefillAfter) FillInput(context, 0);
    if (WindowNeedsFlush(context->flushedPos, context->unpackPos)) FlushWindow(context);
    // Every step consumes at least one bit, so stopping here once the input is
    // used up is what bounds the loop for data that produces no bytes.
    if (InputOverrun(context)) break;
    if (DecodeSteps(context)) ReadTables(context);
  }
  ReadTrailingTables(context);
  FlushWindow(context);
}
