// How copy lengths and distances split into a Huffman-coded class and extra
// bits, and the length bonuses the decoder adds for far distances.
#pragma once
#include <cstdint>

#include "unpack/code_tables.h"

inline constexpr std::uint32_t kMaxShortDistance = 256;
inline constexpr std::uint32_t kMaxCopyDistance = 1u << 20;  // the whole window

struct ClassCode {
  int classIndex;       // the Huffman-coded class
  int extraBitCount;    // raw bits that follow its code
  std::uint32_t extra;  // their value
};

// A length value 0..255 (the copy length less its base and bonuses).
ClassCode SplitLengthValue(std::uint32_t value);
// A distance 1..1,048,576 of a new copy.
ClassCode SplitDistance(std::uint32_t distance);
// A distance 1..256 of a two-byte copy.
ClassCode SplitShortDistance(std::uint32_t distance);

// Bytes the decoder adds to a new copy's coded length at this distance.
inline std::uint32_t NewCopyBonus(std::uint32_t distance) {
  return (distance >= kMidDistance ? 1u : 0u) + (distance >= kFarDistance ? 1u : 0u);
}
// The same for a copy from one of the four old distances.
inline std::uint32_t OldCopyBonus(std::uint32_t distance) {
  return NewCopyBonus(distance) + (distance >= kNearDistance ? 1u : 0u);
}

// Shortest and longest copy each kind can express at `distance`.
inline constexpr std::uint32_t kMaxLengthValue = 255;
inline std::uint32_t MinNewCopy(std::uint32_t distance) { return kCopyMinLength + NewCopyBonus(distance); }
inline std::uint32_t MaxNewCopy(std::uint32_t distance) { return MinNewCopy(distance) + kMaxLengthValue; }
inline std::uint32_t MinOldCopy(std::uint32_t distance) { return kOldCopyMinLength + OldCopyBonus(distance); }
inline std::uint32_t MaxOldCopy(std::uint32_t distance) { return MinOldCopy(distance) + kMaxLengthValue; }
