// The fast loops' bit reader: the next bits of the input buffer kept in a
// 64-bit register, so that a symbol costs a lookup and a shift. It reads the
// same bits as the byte-wise reader, from the same position, and hands the
// position back to it when the fast loop stops.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "unpack/huffman.h"
#include "unpack/unpack_state.h"

inline std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t value;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

// The main loop's bits, kept in a 64-bit register between steps so that a
// symbol costs a lookup and a shift. `next` is the buffer byte to load next;
// the stream position is (next - input) * 8 - count bits.
struct BitAccumulator {
  const std::uint8_t* input;  // the input buffer
  const std::uint8_t* next;
  std::uint64_t bits;   // unconsumed bits, left-justified
  std::uint32_t count;  // how many of them are valid

  // Tops the register up to 56..63 valid bits with one 8-byte load. Bits past
  // `count` already in the register are the same stream bits the load brings,
  // so afterwards all 64 bits of the register are stream bits.
  void Refill() {
    bits |= LoadBigEndian64(next) >> count;
    next += (63 - count) >> 3;
    count |= 56;
  }
  std::uint32_t Position() const { return static_cast<std::uint32_t>(next - input) * 8 - count; }  // in bits
  std::uint32_t Top16() const { return static_cast<std::uint32_t>(bits >> 48); }
  void Skip(std::uint32_t n) {
    bits <<= n;
    count -= n;
  }
  std::uint32_t Take(std::uint32_t n) {  // n may be 0
    const std::uint32_t value = Top16() >> (16 - n);
    Skip(n);
    return value;
  }
};

// The bytes a refill may read: one 8-byte load that starts at most (7 + 63) / 8
// bytes past the byte of the read position.
constexpr std::uint32_t LastRefilledByte(std::uint32_t pos) { return pos + (7 + 63) / 8 + 8 - 1; }

// An accumulator at the state's read position, refilled.
inline BitAccumulator StartAccumulator(const UnpackState* state) {
  BitAccumulator in{state->inputBuffer, state->inputBuffer + state->inputPos, 0, 0};
  in.Refill();
  in.Skip(state->inputBit);
  return in;
}

inline void StoreAccumulatorPosition(const BitAccumulator& in, UnpackState* state) {
  state->inputPos = in.Position() >> 3;
  state->inputBit = in.Position() & 7;
}
