// Table sets in the bit stream: a header, the code-length code, and the code
// lengths themselves, delta-coded against the set read before.
#pragma once

#include "unpack/unpack_state.h"

inline constexpr int kLzSetSize = kMainSymbols + kDistanceSymbols + kRepeatSymbols;  // 374
static_assert(kLzSetSize <= kPreviousLengthsSize);
inline constexpr std::uint32_t kMultimediaFlag = 0x8000;
inline constexpr std::uint32_t kKeepLengthsFlag = 0x4000;

// Reads a table header and a table set and rebuilds the decode tables it names.
void ReadTables(UnpackState* state);
// After an entry's last symbol: reads the table set that may follow it, so
// that the next solid entry starts with it.
void ReadTrailingTables(UnpackState* state);
