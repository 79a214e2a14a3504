/*
 * Reads the packed stream from a byte buffer as a byte position plus a bit offset 0..7. A peek
 * reads three bytes and never moves the position; a skip only moves it. A refill slides the
 * buffer's last 32 bytes to its front and loads the rest behind them.
 */
#include "unpack/bit_input.h"

#include <cstring>

std::uint32_t PeekBits(const UnpackState* state) {
  const std::uint8_t* p = state->inputBuffer + state->inputPos;
  const std::uint32_t bytes = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  // The three bytes hold 24 bits; shifting right by 8 - inputBit drops the unused tail. With
  // inputBit 3, a shift of 5 and the mask leave the 16 bits starting at bit 3 of p[0].
  return (bytes >> (8 - state->inputBit)) & 0xFFFF;
}

void SkipBits(UnpackState* state, std::uint32_t n) {
  const std::uint32_t bits = state->inputBit + n;
  // For example, inputBit 6 plus n 5 gives 11 bits: one byte forward, landing at bit 3.
  state->inputPos += bits >> 3;
  state->inputBit = bits & 7;
}

std::uint32_t ReadBits(UnpackState* state, std::uint32_t n) {
  const std::uint32_t value = PeekBits(state) >> (16 - n);
  SkipBits(state, n);
  return value;
}

void FillInput(UnpackState* state, int first) {
  std::uint8_t* buffer = state->inputBuffer;
  if (first) {
    const std::int32_t got = state->source.read(state->source.user, buffer, kInputBufferSize);
    state->inputTop = got > 0 ? got : 0;
    state->inputPos = 0;
    return;
  }
  const std::int32_t validKept =
      state->inputTop > static_cast<std::int32_t>(kRefillRequest) ? state->inputTop - kRefillRequest : 0;
  std::memcpy(buffer, buffer + kRefillRequest, kRefillKeptBytes);
  // The position lies in 8160..8191, and 8160 is a multiple of 32, so masking subtracts exactly
  // the slide. For example, 8170 becomes 10.
  state->inputPos &= kRefillKeptBytes - 1;
  const std::int32_t got = state->source.read(state->source.user, buffer + kRefillKeptBytes, kRefillRequest);
  // At the end of the data only the kept bytes that were valid stay valid; the
  // trailing-table check needs them when the entry's data ends among them.
  state->inputTop = got > 0 ? got + static_cast<std::int32_t>(kRefillKeptBytes) : validKept;
}

bool InputOverrun(const UnpackState* state) {
  return static_cast<std::int64_t>(state->inputPos) > state->inputTop;
}
