#include "unpack/table_reader.h"

#include <cstring>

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

void ReadCodeLengths(ExtractionContext* context, std::uint8_t* lengths, int setSize) {
  for (int i = 0; i < setSize;) {
    if (context->inputPos > kCodeLengthRefillAfter) FillInput(context, 0);
    const std::uint32_t code = DecodeSymbol(context, context->bitLengthTable);
    if (code < kRepeatPreviousCode) {
      lengths[i] = static_cast<std::uint8_t>((code + context->previousLengths[i]) & 15);
      ++i;
      continue;
    }
    int run;
    std::uint8_t value = 0;
    if (code == kRepeatPreviousCode) {
      run = static_cast<int>(ReadBits(context, 2)) + 3;
      // A repeat at the very start has nothing to repeat; it is taken as zeros
      // rather than reading in front of the list.
      if (i > 0) value = lengths[i - 1];
    } else if (code == kShortZerosCode) {
      run = static_cast<int>(ReadBits(context, 3)) + 3;
    } else {
      run = static_cast<int>(ReadBits(context, 7)) + 11;
    }
    // A run past the end of the set is cut there.
    for (; run > 0 && i < setSize; --run) lengths[i++] = value;
  }
}

}  // namespace

void ReadTables(ExtractionContext* context) {
  if (context->inputPos > kTableRefillAfter) FillInput(context, 0);
  const std::uint32_t header = PeekBits(context);
  context->multimediaMode = header & kMultimediaFlag;
  if ((header & kKeepLengthsFlag) == 0) {
    std::memset(context->previousLengths, 0, sizeof context->previousLengths);
  }
  SkipBits(context, 2);

  int setSize = kLzSetSize;
  if (context->multimediaMode) {
    context->channelCount = static_cast<std::int32_t>((header >> 12) & 3) + 1;
    if (context->currentChannel >= context->channelCount) context->currentChannel = 0;
    SkipBits(context, 2);
    setSize = context->channelCount * kChannelSymbols;
  }

  std::uint8_t bitLengths[kBitLengthSymbols];
  for (std::uint8_t& length : bitLengths) {
    length = static_cast<std::uint8_t>(PeekBits(context) >> 12);
    SkipBits(context, 4);
  }
  BuildDecodeTable(bitLengths, &context->bitLengthTable, kBitLengthSymbols);

  // Positions past this set keep the lengths they had.
  std::uint8_t lengths[kPreviousLengthsSize];
  std::memcpy(lengths, context->previousLengths, sizeof lengths);
  ReadCodeLengths(context, lengths, setSize);

  if (context->multimediaMode) {
    for (int channel = 0; channel < context->channelCount; ++channel) {
      BuildDecodeTable(lengths + channel * kChannelSymbols, &context->channelTables[channel],
                       kChannelSymbols);
    }
  } else {
    BuildDecodeTable(lengths, &context->mainTable, kMainSymbols);
    BuildDecodeTable(lengths + kMainSymbols, &context->distanceTable, kDistanceSymbols);
    BuildDecodeTable(lengths + kMainSymbols + kDistanceSymbols, &context->repeatTable, kRepeatSymbols);
  }
  std::memcpy(context->previousLengths, lengths, sizeof lengths);
}

void ReadTrailingTables(ExtractionContext* context) {
  if (context->inputTop < static_cast<std::int64_t>(context->inputPos) + kTrailingTableMinBytes) return;
  if (context->multimediaMode) {
    const std::uint32_t s = DecodeSymbol(context, context->channelTables[context->currentChannel]);
    if (s == kChannelNewTablesSymbol) ReadTables(context);
  } else if (DecodeSymbol(context, context->mainTable) == kNewTablesSymbol) {
    ReadTables(context);
  }
}
