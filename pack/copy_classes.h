// How copy lengths and distances split into a Huffman-coded class and extra
// bits, and the length bonuses the decoder adds for far distances.
#pragma once
#include <bit>
#include <cstdint>

#include "unpack/code_tables.h"

inline constexpr std::uint32_t kMaxShortDistance = 256;
inline constexpr std::uint32_t kMaxCopyDistance = 1u << 20;  // the whole window

struct ClassCode {
  int classIndex;       // the Huffman-coded class
  int extraBitCount;    // raw bits that follow its code
  std::uint32_t extra;  // their value
};

inline constexpr std::uint32_t kMaxLengthValue = 255;

// These are inline, and the class of each length value is looked up rather
// than searched: every command of every parse passes through here.
struct LengthClassTable {
  std::uint8_t classOf[kMaxLengthValue + 1];
  constexpr LengthClassTable() : classOf() {
    int k = 0;
    for (std::uint32_t v = 0; v <= kMaxLengthValue; ++v) {
      while (k + 1 < kLengthClasses && kLengthBase[k + 1] <= v) ++k;
      classOf[v] = static_cast<std::uint8_t>(k);
    }
  }
};
inline constexpr LengthClassTable kLengthClassOf;

// A length value 0..255 (the copy length less its base and bonuses).
inline ClassCode SplitLengthValue(std::uint32_t value) {
  const int k = kLengthClassOf.classOf[value];
  return {k, kLengthBits[k], value - kLengthBase[k]};
}

// A distance 1..1,048,576 of a new copy.
inline ClassCode SplitDistance(std::uint32_t distance) {
  // Classes 0..3 are single values; then two classes per power of two up to
  // 2^18, then classes of 2^16 values each.
  const std::uint32_t x = distance - 1;
  if (x < 4) return {static_cast<int>(x), 0, 0};
  if (x < 0x40000) {
    const int top = std::bit_width(x) - 1;
    const int half = static_cast<int>((x >> (top - 1)) & 1);
    const int bits = top - 1;
    const std::uint32_t base = (2u | static_cast<std::uint32_t>(half)) << bits;
    return {2 * top + half, bits, x - base};
  }
  const int d = 32 + static_cast<int>(x >> 16);
  return {d, 16, x & 0xFFFF};
}

// A distance 1..256 of a two-byte copy.
inline ClassCode SplitShortDistance(std::uint32_t distance) {
  const std::uint32_t x = distance - 1;
  int j = kShortDistanceClasses - 1;
  while (kShortDistanceBase[j] > x) --j;
  return {j, kShortDistanceBits[j], x - kShortDistanceBase[j]};
}

// Bytes the decoder adds to a new copy's coded length at this distance.
inline std::uint32_t NewCopyBonus(std::uint32_t distance) {
  return (distance >= kMidDistance ? 1u : 0u) + (distance >= kFarDistance ? 1u : 0u);
}
// The same for a copy from one of the four old distances.
inline std::uint32_t OldCopyBonus(std::uint32_t distance) {
  return NewCopyBonus(distance) + (distance >= kNearDistance ? 1u : 0u);
}

// Shortest and longest copy each kind can express at `distance`.
inline std::uint32_t MinNewCopy(std::uint32_t distance) { return kCopyMinLength + NewCopyBonus(distance); }
inline std::uint32_t MaxNewCopy(std::uint32_t distance) { return MinNewCopy(distance) + kMaxLengthValue; }
inline std::uint32_t MinOldCopy(std::uint32_t distance) { return kOldCopyMinLength + OldCopyBonus(distance); }
inline std::uint32_t MaxOldCopy(std::uint32_t distance) { return MinOldCopy(distance) + kMaxLengthValue; }
