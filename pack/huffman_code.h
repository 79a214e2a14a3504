// Length-limited Huffman codes, numbered the way the decoder's table builder
// numbers them: by code length, then by ascending symbol value.
#pragma once
#include <cstdint>

#include "unpack/decode_table.h"  // kMaxCodeLength

// Optimal code lengths of at most `maxLength` bits for `count` symbols
// (package-merge). Symbols of frequency 0 get length 0; a single used symbol
// gets length 1.
void BuildCodeLengths(const std::uint32_t* frequencies, int count, int maxLength, std::uint8_t* lengths);

// Canonical codes for the lengths: codes[s] holds the lengths[s] low bits.
void AssignCanonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes);
