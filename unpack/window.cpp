#include "unpack/window.h"

void ResetDecoder(UnpackState* state, int solid) {
  state->inputBit = 0;
  state->inputPos = 0;
  if (solid) return;
  state->currentChannel = 0;
  std::memset(state->oldDistances, 0, sizeof state->oldDistances);
  state->oldDistanceIndex = 0;
  state->lastLength = 0;
  state->lastDistance = 0;
  // Only what was written since the last clear can be nonzero; an entry that
  // is not solid would otherwise pay for clearing the whole 1 MiB.
  std::memset(state->window, 0, state->windowWritten);
  state->windowWritten = 0;
  std::memset(state->previousLengths, 0, sizeof state->previousLengths);
  state->flushedPos = 0;
  state->unpackPos = 0;
}

void FlushWindow(UnpackState* state) {
  const std::uint32_t from = state->flushedPos;
  const std::uint32_t to = state->unpackPos;
  const UnpackSink& sink = state->sink;
  if (to < from) {
    sink.write(sink.user, state->window + from, kWindowSize - from);
    sink.write(sink.user, state->window, to);
  } else {
    sink.write(sink.user, state->window + from, to - from);
  }
  state->flushedPos = to;
  // Every byte written lies between the old and the new flush position.
  if (to < from) {
    state->windowWritten = kWindowSize;
  } else if (to > state->windowWritten) {
    state->windowWritten = to;
  }
}
