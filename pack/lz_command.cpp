#include "pack/lz_command.h"

#include "pack/copy_classes.h"

namespace {

// Visits the coded parts of a command: table-set indexes and raw extra bits.
template <typename SymbolFn, typename BitsFn>
void VisitCommand(const LzCommand& command, SymbolFn symbol, BitsFn bits) {
  switch (command.kind) {
    case kLiteral:
      symbol(static_cast<int>(command.distance));
      return;
    case kRepeatLast:
      symbol(kRepeatLastSymbol);
      return;
    case kShortCopy: {
      const ClassCode d = SplitShortDistance(command.distance);
      symbol(kShortCopySymbol + d.classIndex);
      bits(d.extra, d.extraBitCount);
      return;
    }
    case kOldCopy: {
      const ClassCode l = SplitLengthValue(command.length - MinOldCopy(command.distance));
      symbol(kOldDistanceSymbol + command.slot);
      symbol(kRepeatCodeOffset + l.classIndex);
      bits(l.extra, l.extraBitCount);
      return;
    }
    default: {
      const ClassCode l = SplitLengthValue(command.length - MinNewCopy(command.distance));
      const ClassCode d = SplitDistance(command.distance);
      symbol(kCopySymbol + l.classIndex);
      bits(l.extra, l.extraBitCount);
      symbol(kDistanceCodeOffset + d.classIndex);
      bits(d.extra, d.extraBitCount);
      return;
    }
  }
}

}  // namespace

void RecordCopy(CopyHistory* history, std::uint32_t distance, std::uint32_t length) {
  history->oldDistances[history->oldDistanceIndex & 3] = distance;
  ++history->oldDistanceIndex;
  history->lastLength = length;
}

void CountCommand(SymbolCounts* counts, const LzCommand& command) {
  VisitCommand(
      command, [&](int index) { ++counts->counts[index]; }, [](std::uint32_t, int) {});
}

void WriteSymbol(BitWriter* writer, const BlockCode* code, int index) {
  PutBits(writer, code->codes[index], code->lengths[index]);
}

namespace {

// Bits gathered in a register and stored four bytes at a time into a buffer
// on the stack, which goes to the writer's bytes when full: the per-symbol
// path has no vector to grow and no byte stores that could alias the state.
struct FastBits {
  std::uint64_t bits;   // pending bits, right-aligned: at most 31 between calls
  int count;            // how many
  std::size_t used;     // bytes of `buffer` filled
  std::uint8_t buffer[4096];
};

// Appends the low `count` bits of `value` (0..24). Between calls at most 31
// bits are pending, and 31 + 24 fit the 64-bit register.
inline void Put(FastBits* out, std::uint32_t value, int count) {
  out->bits = (out->bits << count) | (value & ((1u << count) - 1));
  out->count += count;
  if (out->count >= 32) {
    out->count -= 32;
    const std::uint32_t word = static_cast<std::uint32_t>(out->bits >> out->count);
    std::uint8_t* at = out->buffer + out->used;
    at[0] = static_cast<std::uint8_t>(word >> 24);
    at[1] = static_cast<std::uint8_t>(word >> 16);
    at[2] = static_cast<std::uint8_t>(word >> 8);
    at[3] = static_cast<std::uint8_t>(word);
    out->used += 4;
  }
}

}  // namespace

void WriteCommands(BitWriter* writer, const BlockCode* code, const LzCommand* commands, std::size_t count) {
  // A command puts at most 51 bits (codes of 15 bits, 5 extra length bits,
  // 16 extra distance bits), so with 31 pending at most two four-byte stores.
  constexpr std::size_t kRoomPerCommand = 8;
  FastBits out;
  out.bits = writer->pending;
  out.count = writer->pendingCount;
  out.used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (out.used > sizeof out.buffer - kRoomPerCommand) {
      writer->bytes.insert(writer->bytes.end(), out.buffer, out.buffer + out.used);
      out.used = 0;
    }
    VisitCommand(
        commands[i], [&](int index) { Put(&out, code->codes[index], code->lengths[index]); },
        [&](std::uint32_t value, int bits) {
          if (bits > 0) Put(&out, value, bits);
        });
  }
  writer->bytes.insert(writer->bytes.end(), out.buffer, out.buffer + out.used);
  // Whole bytes out; the writer keeps fewer than 8 bits, as PutBits leaves it.
  writer->pending = 0;
  writer->pendingCount = 0;
  for (; out.count >= 8; out.count -= 8) PutBits(writer, static_cast<std::uint32_t>(out.bits >> (out.count - 8)), 8);
  PutBits(writer, static_cast<std::uint32_t>(out.bits), out.count);
}
