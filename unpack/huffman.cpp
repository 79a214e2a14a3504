#include "unpack/huffman.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kLimitClamp = 0xFFFF;

// Fills `quick` for every quickBits-bit prefix whose code is no longer than
// quickBits. For such a prefix the result cannot depend on the bits after it:
// limits[i] for i <= quickBits is a multiple of 1 << (16 - i) or the clamp
// 0xFFFF (above every pattern, since the low bit is cleared). So the prefixes of
// length-i codes form the run from limits[i - 1] to limits[i] (counted in
// prefixes), and each code of length i covers 1 << (quickBits - i) of them.
void BuildQuickLookup(const DecodeTableHead& head, const std::uint32_t* symbols, std::uint32_t* quick,
                      std::uint32_t quickBits, QuickKind kind) {
  const std::uint32_t prefixShift = 16 - quickBits;
  const std::uint32_t prefixes = 1u << quickBits;
  std::uint32_t prefix = 0;
  for (std::uint32_t length = 1; length <= quickBits; ++length) {
    const std::uint32_t limit = head.limits[length];
    const std::uint32_t end = limit == kLimitClamp ? prefixes : limit >> prefixShift;
    const std::uint32_t run = 1u << (quickBits - length);  // prefixes per code
    for (std::uint32_t code = 0; prefix < end; ++code, prefix += run) {
      std::uint32_t index = code + head.firstIndex[length];
      if (index >= head.symbolCount) index = 0;
      const std::uint32_t entry = MakeQuickEntry(kind, symbols[index], length);
      std::fill_n(quick + prefix, run, entry);
    }
  }
  std::fill(quick + prefix, quick + prefixes, 0);
}

}  // namespace

void BuildDecodeTableParts(const std::uint8_t* lengths, DecodeTableHead* head, std::uint32_t* symbols,
                           std::uint32_t n, std::uint32_t* quick, std::uint32_t quickBits, QuickKind kind) {
  // Four counts per length, summed after: consecutive equal lengths (runs of
  // zeros above all) would otherwise wait on each other's increment.
  std::uint32_t counts[4][16] = {};
  std::uint32_t s = 0;
  for (; s + 4 <= n; s += 4) {
    for (std::uint32_t lane = 0; lane < 4; ++lane) ++counts[lane][lengths[s + lane] & 15];
  }
  for (; s < n; ++s) ++counts[0][lengths[s] & 15];
  std::uint32_t count[16];
  for (int i = 0; i < 16; ++i) count[i] = counts[0][i] + counts[1][i] + counts[2][i] + counts[3][i];
  count[0] = 0;

  // Where the next symbol of each length goes; uncoded symbols go to a scratch
  // list, so that sorting needs no branch on the length.
  std::uint32_t uncoded[kMainSymbols];
  static_assert(kMainSymbols >= kChannelSymbols, "the largest table");
  std::uint32_t* next[16];
  std::uint32_t codes = 0;  // codes so far, scaled to the current length, times two
  head->limits[0] = 0;
  head->firstIndex[0] = 0;
  next[0] = uncoded;
  for (int i = 1; i < 16; ++i) {
    codes = 2 * (codes + count[i]);
    const std::uint32_t limit = codes << (15 - i);
    head->limits[i] = limit > kLimitClamp ? kLimitClamp : limit;
    head->firstIndex[i] = head->firstIndex[i - 1] + count[i - 1];
    next[i] = symbols + head->firstIndex[i];
  }
  for (s = 0; s < n; ++s) *next[lengths[s] & 15]++ = s;
  head->symbolCount = n;
  BuildQuickLookup(*head, symbols, quick, quickBits, kind);
}
