// Canonical Huffman decode tables built from code-length lists, and symbol
// decoding from the bit reader.
#pragma once
#include <cstdint>

#include "unpack/bit_input.h"
#include "unpack/decode_table.h"
#include "unpack/quick_entry.h"

// Builds a table from n code lengths (one byte each, low four bits used). The
// lengths are not validated: over-full and incomplete sets build all the same.
// Entries of `symbols` past the coded ones keep what an earlier build left.
// `quick` has 1 << quickBits entries of the given kind.
void BuildDecodeTableParts(const std::uint8_t* lengths, DecodeTableHead* head, std::uint32_t* symbols,
                           std::uint32_t n, std::uint32_t* quick, std::uint32_t quickBits, QuickKind kind);

// The code length of a left-justified 16-bit pattern (low bit clear): the
// smallest i in 1..14 with pattern < limits[i], else 15.
inline std::uint32_t FindCodeLength(const std::uint32_t* limits, std::uint32_t v) {
  if (v < limits[8]) {
    if (v < limits[4]) {
      if (v < limits[2]) return v < limits[1] ? 1 : 2;
      return v < limits[3] ? 3 : 4;
    }
    if (v < limits[6]) return v < limits[5] ? 5 : 6;
    return v < limits[7] ? 7 : 8;
  }
  if (v < limits[12]) {
    if (v < limits[10]) return v < limits[9] ? 9 : 10;
    return v < limits[11] ? 11 : 12;
  }
  if (v < limits[14]) return v < limits[13] ? 13 : 14;
  return 15;
}

// The symbol coded at the front of the 16-bit pattern `bits16` by walking the
// limits; its code length goes to *length. A code outside the table decodes as
// symbols[0].
inline std::uint32_t WalkLimits(const DecodeTableHead& head, const std::uint32_t* symbols, std::uint32_t bits16,
                                std::uint32_t* length) {
  const std::uint32_t v = bits16 & 0xFFFE;
  const std::uint32_t n = FindCodeLength(head.limits, v);
  *length = n;
  std::uint32_t index = ((v - head.limits[n - 1]) >> (16 - n)) + head.firstIndex[n];
  if (index >= head.symbolCount) index = 0;
  return symbols[index];
}

// The quick entry for the code at the front of `bits16`, whatever its length.
template <int Capacity, int QuickBits, QuickKind Kind>
inline std::uint32_t LookUpEntry(const DecodeTableOf<Capacity, QuickBits, Kind>& table, std::uint32_t bits16) {
  const std::uint32_t entry = table.quick[bits16 >> (16 - QuickBits)];
  if (entry != 0) return entry;
  std::uint32_t length;
  const std::uint32_t symbol = WalkLimits(table.head, table.symbols, bits16, &length);
  return MakeQuickEntry(Kind, symbol, bits16 >> (16 - length), length);
}

// The symbol coded at the front of the 16-bit pattern `bits16`; its code length
// goes to *length. Tables whose entries hold more than the symbol walk the limits.
template <int Capacity, int QuickBits, QuickKind Kind>
inline std::uint32_t DecodePattern(const DecodeTableOf<Capacity, QuickBits, Kind>& table, std::uint32_t bits16,
                                   std::uint32_t* length) {
  if constexpr (Kind == QuickKind::kSymbol) {
    const std::uint32_t entry = LookUpEntry(table, bits16);
    *length = EntryBits(entry);
    return EntrySymbol(entry);
  }
  return WalkLimits(table.head, table.symbols, bits16, length);
}

template <int Capacity, int QuickBits, QuickKind Kind>
void BuildDecodeTable(const std::uint8_t* lengths, DecodeTableOf<Capacity, QuickBits, Kind>* table,
                      std::uint32_t n) {
  BuildDecodeTableParts(lengths, &table->head, table->symbols, n, table->quick, QuickBits, Kind);
}

// Decodes one symbol and consumes its code's bits.
template <int Capacity, int QuickBits, QuickKind Kind>
std::uint32_t DecodeSymbol(UnpackState* state, const DecodeTableOf<Capacity, QuickBits, Kind>& table) {
  std::uint32_t length;
  const std::uint32_t symbol = DecodePattern(table, PeekBits(state), &length);
  SkipBits(state, length);
  return symbol;
}
