#include "pack/copy_classes.h"

namespace {

int HighestBit(std::uint32_t value) { return 31 - __builtin_clz(value); }

// The class of each length value, looked up rather than searched: every
// command of every parse passes through here.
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
constexpr LengthClassTable kLengthClassOf;

}  // namespace

ClassCode SplitLengthValue(std::uint32_t value) {
  const int k = kLengthClassOf.classOf[value];
  return {k, kLengthBits[k], value - kLengthBase[k]};
}

ClassCode SplitDistance(std::uint32_t distance) {
  // Classes 0..3 are single values; then two classes per power of two up to
  // 2^18, then classes of 2^16 values each.
  const std::uint32_t x = distance - 1;
  if (x < 4) return {static_cast<int>(x), 0, 0};
  if (x < 0x40000) {
    const int top = HighestBit(x);
    const int half = static_cast<int>((x >> (top - 1)) & 1);
    const int bits = top - 1;
    const std::uint32_t base = (2u | static_cast<std::uint32_t>(half)) << bits;
    return {2 * top + half, bits, x - base};
  }
  const int d = 32 + static_cast<int>(x >> 16);
  return {d, 16, x & 0xFFFF};
}

ClassCode SplitShortDistance(std::uint32_t distance) {
  const std::uint32_t x = distance - 1;
  int j = kShortDistanceClasses - 1;
  while (kShortDistanceBase[j] > x) --j;
  return {j, kShortDistanceBits[j], x - kShortDistanceBase[j]};
}
