#include "unpack/window.h"

#include "archive/extract.h"

void ResetDecoder(ExtractionContext* context, int solid) {
  context->inputBit = 0;
  context->inputPos = 0;
  if (solid) return;
  context->currentChannel = 0;
  std::memset(context->oldDistances, 0, sizeof context->oldDistances);
  context->oldDistanceIndex = 0;
  context->lastLength = 0;
  context->lastDistance = 0;
  // Only what was written since the last clear can be nonzero; an entry that
  // is not solid would otherwise pay for clearing the whole 1 MiB.
  std::memset(context->window, 0, context->windowWritten);
  context->windowWritten = 0;
  std::memset(context->previousLengths, 0, sizeof context->previousLengths);
  context->flushedPos = 0;
  context->unpackPos = 0;
}

void FlushWindow(ExtractionContext* context) {
  const std::uint32_t from = context->flushedPos;
  const std::uint32_t to = context->unpackPos;
  if (to < from) {
    WriteUnpacked(context, context->window + from, static_cast<std::int32_t>(kWindowSize - from));
    WriteUnpacked(context, context->window, static_cast<std::int32_t>(to));
  } else {
    WriteUnpacked(context, context->window + from, static_cast<std::int32_t>(to - from));
  }
  context->flushedPos = to;
  // Every byte written lies between the old and the new flush position.
  if (to < from) {
    context->windowWritten = kWindowSize;
  } else if (to > context->windowWritten) {
    context->windowWritten = to;
  }
}
