// Writes a table set: the header, the code of the code lengths, and the 374
// lengths as differences from the previous set with runs of repeats and zeros.
#pragma once
#include <cstdint>

#include "pack/bit_writer.h"

// Writes `lengths` (kLzSetSize of them) and makes them the new `previous`.
// The keep flag is set when coding differences from `previous` is shorter.
void WriteTableSet(BitWriter* writer, const std::uint8_t* lengths, std::uint8_t* previous);
// Bits WriteTableSet would write, for deciding whether a new set pays.
std::uint32_t TableSetBits(const std::uint8_t* lengths, const std::uint8_t* previous);
