// Bit input: packed bytes arrive in 8 KiB loads and are read most significant
// bit first (bit 7 of the first byte is the first bit of the stream).
#pragma once
#include <cstdint>

#include "unpack/unpack_state.h"

// A refill keeps the buffer's last 32 bytes (the unread bytes in front of the
// read position) and asks for the rest. Both requests are multiples of the
// cipher's 16-byte block, so deciphering never splits a block.
inline constexpr std::uint32_t kRefillKeptBytes = 32;
inline constexpr std::uint32_t kRefillRequest = kInputBufferSize - kRefillKeptBytes;  // 8160
static_assert(kInputBufferSize % 16 == 0 && kRefillRequest % 16 == 0);

// Callers refill when inputPos is past one of these thresholds. A peek reads the
// byte of the next bit and the two after it. Between two checks a caller takes
// at most: 51 bits in a main-loop step (15 symbol + 5 length + 15 distance
// symbol + 16 distance bits), of which the last read peeks after 35; 80 bits of
// table header (2 flags + 2 channels + 19 x 4), the last peek after 76; 22 bits
// per code-length symbol (15 + a 7-bit run), the last peek after 15. Starting
// from inputBit 7, the furthest byte any peek touches is then:
inline constexpr std::uint32_t kMainLoopRefillAfter = 8162;
inline constexpr std::uint32_t kTableRefillAfter = 8167;
inline constexpr std::uint32_t kCodeLengthRefillAfter = 8187;
constexpr std::uint32_t LastPeekedByte(std::uint32_t pos, std::uint32_t bitsBeforeLastPeek) {
  return pos + (7 + bitsBeforeLastPeek) / 8 + 2;
}
static_assert(LastPeekedByte(kMainLoopRefillAfter, 35) < kInputBufferSize);
static_assert(LastPeekedByte(kTableRefillAfter, 76) < kInputBufferSize);
static_assert(LastPeekedByte(kCodeLengthRefillAfter, 15) < kInputBufferSize);
// A refill is only called past a threshold, so its position lies among the kept bytes.
static_assert(kMainLoopRefillAfter >= kRefillRequest && kTableRefillAfter >= kRefillRequest);

// The next 16 bits without consuming them.
std::uint32_t PeekBits(const UnpackState* state);
// Consumes n bits, 0 <= n <= 16; never reads input.
void SkipBits(UnpackState* state, std::uint32_t n);
// The next n bits, 1 <= n <= 16, first bit most significant.
std::uint32_t ReadBits(UnpackState* state, std::uint32_t n);
// first != 0: the load at the start of an entry. Otherwise a refill, only
// called when inputPos is past one of the thresholds above.
void FillInput(UnpackState* state, int first);
// True once the reader has consumed bits past the last valid input byte: the
// entry's packed data is used up and what follows would be stale bytes.
bool InputOverrun(const UnpackState* state);
