#include "unpack/huffman.h"

#include <algorithm>
#include <cstring>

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
      const std::uint32_t entry = MakeQuickEntry(kind, symbols[index], prefix >> (quickBits - length), length);
      // A run is a power of two, the same for every code of one length, so
      // this branch goes the same way for a whole length: one or two single
      // entries, or 16-byte stores.
      if (run < 4) {
        quick[prefix] = entry;
        quick[prefix + run - 1] = entry;
      } else {
        const std::uint32_t four[4] = {entry, entry, entry, entry};
        for (std::uint32_t at = prefix; at < prefix + run; at += 4) std::memcpy(quick + at, four, sizeof four);
      }
    }
  }
  std::fill(quick + prefix, quick + prefixes, 0);
}

}  // namespace

void BuildDecodeTableParts(const std::uint8_t* lengths, DecodeTableHead* head, std::uint32_t* symbols,
                           std::uint32_t n, std::uint32_t* quick, std::uint32_t quickBits, QuickKind kind) {
  // The symbols in four consecutive parts, each counted and then placed on its
  // own: runs of equal lengths (of zeros above all) would otherwise make every
  // count and every placement wait on the one before through memory.
  // The last part also takes the symbols the division leaves over.
  constexpr std::uint32_t kParts = 4;
  const std::uint32_t partSize = n / kParts;
  const std::uint8_t* const partLengths[kParts] = {lengths, lengths + partSize, lengths + 2 * partSize,
                                                   lengths + 3 * partSize};
  std::uint32_t counts[kParts][16] = {};
  for (std::uint32_t i = 0; i < partSize; ++i) {
    for (std::uint32_t part = 0; part < kParts; ++part) ++counts[part][partLengths[part][i] & 15];
  }
  for (std::uint32_t s = kParts * partSize; s < n; ++s) ++counts[kParts - 1][lengths[s] & 15];
  std::uint32_t count[16];
  for (int i = 0; i < 16; ++i) count[i] = counts[0][i] + counts[1][i] + counts[2][i] + counts[3][i];
  count[0] = 0;

  // Where the next symbol of each length goes, per part: a part starts where
  // the parts before it end. Uncoded symbols go to a scratch list, so that
  // placing needs no branch on the length.
  std::uint32_t uncoded[kMainSymbols];
  static_assert(kMainSymbols >= kChannelSymbols, "the largest table");
  std::uint32_t* next[kParts][16];
  std::uint32_t codes = 0;  // codes so far, scaled to the current length, times two
  head->limits[0] = 0;
  head->firstIndex[0] = 0;
  for (std::uint32_t part = 0; part < kParts; ++part) next[part][0] = uncoded;
  for (int i = 1; i < 16; ++i) {
    codes = 2 * (codes + count[i]);
    const std::uint32_t limit = codes << (15 - i);
    head->limits[i] = limit > kLimitClamp ? kLimitClamp : limit;
    head->firstIndex[i] = head->firstIndex[i - 1] + count[i - 1];
    next[0][i] = symbols + head->firstIndex[i];
    for (std::uint32_t part = 1; part < kParts; ++part) next[part][i] = next[part - 1][i] + counts[part - 1][i];
  }
  for (std::uint32_t i = 0; i < partSize; ++i) {
    for (std::uint32_t part = 0; part < kParts; ++part) *next[part][partLengths[part][i] & 15]++ = part * partSize + i;
  }
  for (std::uint32_t s = kParts * partSize; s < n; ++s) *next[kParts - 1][lengths[s] & 15]++ = s;
  head->symbolCount = n;
  BuildQuickLookup(*head, symbols, quick, quickBits, kind);
}
