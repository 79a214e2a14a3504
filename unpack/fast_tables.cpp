/*
 * Turns the quick lookups of freshly built main and distance tables into fast-loop entries. Length
 * and distance classes are resolved into base values and extra-bit counts. Quick entries of 0 stay
 * 0, so the loop decodes those longer codes the slow way.
 */
#include "unpack/fast_tables.h"

#include "unpack/code_tables.h"

namespace {

constexpr std::uint32_t kQuickLengthMask = (1u << kQuickSymbolShift) - 1;

}  // namespace

void BuildFastTables(const MainTable& main, const DistanceTable& distance, FastTables* fast) {
  constexpr std::uint32_t kMainMask = (1u << kMainFastBits) - 1;
  for (std::uint32_t i = 0; i <= kMainMask; ++i) {
    const std::uint32_t quick = main.quick[i];
    const std::uint32_t symbol = quick >> kQuickSymbolShift;
    const std::uint32_t bits = quick & kQuickLengthMask;
    std::uint32_t entry = 0;
    if (quick == 0) {
      // A longer code: the loop decodes it the slow way.
    } else if (symbol < kLiteralSymbols) {
      entry = kFastLiteral | symbol << 8 | bits;
    } else if (symbol >= kCopySymbol) {
      const std::uint32_t k = symbol - kCopySymbol;
      // For example, symbol 278 is class 8: base 8 plus the shortest copy 3 gives 11, with 1 extra
      // bit.
      entry = kFastCopy | (kLengthBase[k] + kCopyMinLength) << 16 | std::uint32_t{kLengthBits[k]} << 8 | bits;
    } else {
      // Symbols 256..269 keep the symbol itself for the loop to handle.
      entry = symbol << 16 | bits;
    }
    fast->main[i] = entry;
  }
  for (std::uint32_t i = 0; i < (1u << kDistanceFastBits); ++i) {
    const std::uint32_t quick = distance.quick[i];
    const std::uint32_t d = quick >> kQuickSymbolShift;
    // For example, class 4 gives base 4 + 1 = 5 with 1 extra bit.
    fast->distance[i] = quick == 0 ? 0
                                   : (kDistanceBase[d] + 1) << 10 | std::uint32_t{kDistanceBits[d]} << 5 |
                                         (quick & kQuickLengthMask);
  }
}
