#include "unpack/table_reader.h"

#include <algorithm>
#include <cstring>

#include "unpack/bit_accumulator.h"
#include "unpack/bit_input.h"
#include "unpack/code_tables.h"
#include "unpack/huffman.h"

namespace {

// Code-length symbols: 0..15 a length difference, then three run codes.
constexpr std::uint32_t kRepeatPreviousCode = 16;  // the length before, 3..6 times
constexpr std::uint32_t kShortZerosCode = 17;      // zeros, 3..10 times
constexpr std::uint32_t kLongZerosCode = 18;       // zeros, 11..138 times
static_assert(kLongZerosCode == kBitLengthSymbols - 1, "the last code-length symbol");

// The trailing-table check decodes one symbol without a refill; it needs the
// peek's three bytes plus the bytes a 15-bit code may move past.
constexpr std::int64_t kTrailingTableMinBytes = 5;

// Puts what code-length symbol `code` says at position i of the set and
// returns the next position; `readBits(n)` gives a run's count bits. The
// lengths are updated in place: position i still holds the previous set's
// length, the base of a difference, until it is written.
template <typename ReadBitsFunction>
int PutCodeLengths(std::uint32_t code, std::uint8_t* lengths, int i, int setSize, ReadBitsFunction readBits) {
  if (code < kRepeatPreviousCode) {
    lengths[i] = static_cast<std::uint8_t>((code + lengths[i]) & 15);
    return i + 1;
  }
  int run;
  std::uint8_t value = 0;
  if (code == kRepeatPreviousCode) {
    run = static_cast<int>(readBits(2)) + 3;
    // A repeat at the very start has nothing to repeat; it is taken as zeros
    // rather than reading in front of the list.
    if (i > 0) value = lengths[i - 1];
  } else if (code == kShortZerosCode) {
    run = static_cast<int>(readBits(3)) + 3;
  } else {
    run = static_cast<int>(readBits(7)) + 11;
  }
  // A run past the end of the set is cut there.
  const int count = std::min(run, setSize - i);
  std::memset(lengths + i, value, static_cast<std::size_t>(count));
  return i + count;
}

// Code-length symbols start through the bit accumulator while its refill
// stays inside the buffer; this is also short of the byte-wise threshold, so
// the refills happen where they would without it.
constexpr std::uint32_t kFastCodeLengthsUntil = kInputBufferSize - 16;  // last byte a fast symbol starts at
static_assert(LastRefilledByte(kFastCodeLengthsUntil) < kInputBufferSize);
static_assert(kFastCodeLengthsUntil <= kCodeLengthRefillAfter);
constexpr std::uint32_t kMaxCodeLengthStepBits = 15 + 7;  // a code-length code and a long run's count
static_assert(kMaxCodeLengthStepBits <= 56, "a refill leaves room for a whole symbol");

// Reads code-length symbols from position i on, the first one at least, while
// they start at or before kFastCodeLengthsUntil; returns the position reached.
int ReadCodeLengthsFast(UnpackState* state, std::uint8_t* lengths, int i, int setSize) {
  const BitLengthTable& table = state->bitLengthTable;
  BitAccumulator in = StartAccumulator(state);
  // As in the main loop, the next symbol's lookup reads the register as the
  // step before left it, so it does not wait for the refill's load: a step
  // takes at most 22 of the 56 bits a refill leaves, so 34 are there.
  const auto lookUp = [&table](const BitAccumulator& bitsNow) {
    return table.quick[bitsNow.bits >> (64 - BitLengthTable::kQuickBits)];
  };
  static_assert(56 - kMaxCodeLengthStepBits >= BitLengthTable::kQuickBits, "the lookup needs no refill");
  std::uint32_t entry = lookUp(in);
  do {
    in.Refill();
    if (entry == 0) entry = LookUpEntry(table, in.Top16());  // a code longer than the lookup
    in.Skip(EntryBits(entry));
    i = PutCodeLengths(EntrySymbol(entry), lengths, i, setSize, [&in](std::uint32_t n) { return in.Take(n); });
    entry = lookUp(in);
  } while (i < setSize && in.Position() <= kFastCodeLengthsUntil * 8 + 7);
  StoreAccumulatorPosition(in, state);
  return i;
}

void ReadCodeLengths(UnpackState* state, std::uint8_t* lengths, int setSize) {
  for (int i = 0; i < setSize;) {
    if (state->inputPos > kCodeLengthRefillAfter) FillInput(state, 0);
    if (state->inputPos <= kFastCodeLengthsUntil) {
      i = ReadCodeLengthsFast(state, lengths, i, setSize);
      continue;
    }
    const std::uint32_t code = DecodeSymbol(state, state->bitLengthTable);
    i = PutCodeLengths(code, lengths, i, setSize, [state](std::uint32_t n) { return ReadBits(state, n); });
  }
}

}  // namespace

void ReadTables(UnpackState* state) {
  if (state->inputPos > kTableRefillAfter) FillInput(state, 0);
  const std::uint32_t header = PeekBits(state);
  state->multimediaMode = header & kMultimediaFlag;
  if ((header & kKeepLengthsFlag) == 0) {
    std::memset(state->previousLengths, 0, sizeof state->previousLengths);
  }
  SkipBits(state, 2);

  int setSize = kLzSetSize;
  if (state->multimediaMode) {
    state->channelCount = static_cast<std::int32_t>((header >> 12) & 3) + 1;
    if (state->currentChannel >= state->channelCount) state->currentChannel = 0;
    SkipBits(state, 2);
    setSize = state->channelCount * kChannelSymbols;
  }

  std::uint8_t bitLengths[kBitLengthSymbols];
  for (std::uint8_t& length : bitLengths) {
    length = static_cast<std::uint8_t>(PeekBits(state) >> 12);
    SkipBits(state, 4);
  }
  BuildDecodeTable(bitLengths, &state->bitLengthTable, kBitLengthSymbols);

  // The set's lengths replace the previous ones where they lie; positions past
  // it keep theirs.
  std::uint8_t* lengths = state->previousLengths;
  ReadCodeLengths(state, lengths, setSize);

  if (state->multimediaMode) {
    for (int channel = 0; channel < state->channelCount; ++channel) {
      BuildDecodeTable(lengths + channel * kChannelSymbols, &state->channelTables[channel],
                       kChannelSymbols);
    }
  } else {
    BuildDecodeTable(lengths, &state->mainTable, kMainSymbols);
    BuildDecodeTable(lengths + kMainSymbols, &state->distanceTable, kDistanceSymbols);
    BuildDecodeTable(lengths + kMainSymbols + kDistanceSymbols, &state->repeatTable, kRepeatSymbols);
  }
}

void ReadTrailingTables(UnpackState* state) {
  if (state->inputTop < static_cast<std::int64_t>(state->inputPos) + kTrailingTableMinBytes) return;
  if (state->multimediaMode) {
    const std::uint32_t s = DecodeSymbol(state, state->channelTables[state->currentChannel]);
    if (s == kChannelNewTablesSymbol) ReadTables(state);
  } else if (DecodeSymbol(state, state->mainTable) == kNewTablesSymbol) {
    ReadTables(state);
  }
}
