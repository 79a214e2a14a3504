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

void WriteCommand(BitWriter* writer, const BlockCode* code, const LzCommand& command) {
  VisitCommand(
      command, [&](int index) { WriteSymbol(writer, code, index); },
      [&](std::uint32_t value, int count) {
        if (count > 0) PutBits(writer, value, count);
      });
}
