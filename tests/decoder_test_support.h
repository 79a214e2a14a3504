// Helpers for decoder tests: a started decoder over its own window, the bytes
// of a bit stream, canonical codes for a list of code lengths, and a table-set
// writer; and the CRC tables the checksum and cipher tests share.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/checksum.h"
#include "pack/bit_writer.h"
#include "unpack/unpack.h"

struct StateDeleter {
  void operator()(UnpackState* state) const;
};
using StatePtr = std::unique_ptr<UnpackState, StateDeleter>;
// Started over a zero-filled window of its own; RunUnpack gives it its input
// and output.
StatePtr MakeDecoderState();

// The CRC-32 tables, built once, for the checksum and cipher tests.
const Crc32Table& TestCrcTable();

// The stream's bytes, the last one completed with zero bits.
std::vector<std::uint8_t> Finished(const BitWriter& writer);

struct Code {
  std::uint32_t bits;
  int length;
};
// The canonical code of each symbol: by length, then by symbol value.
std::vector<Code> CanonicalCodes(const std::vector<std::uint8_t>& lengths);

// Writes a code-length code that gives every code-length symbol 5 bits (so
// code-length symbol c is written as the 5-bit number c), then the lengths as
// plain values with runs of zeros folded into codes 17 and 18.
void PutCodeLengths(BitWriter* writer, const std::vector<std::uint8_t>& lengths);
// A table header for an LZ set with the keep flag clear, then PutCodeLengths.
void PutLzTableSet(BitWriter* writer, const std::vector<std::uint8_t>& lengths374);

using UnpackFunction = std::int32_t (*)(UnpackState* state, std::int32_t unpackedSize, int solid);
// Runs `unpack` (UnpackEntry unless given) over `packed` with the given
// unpacked size and returns what it wrote; its result goes to *result when
// that is given.
std::vector<std::uint8_t> RunUnpack(UnpackState* state, const std::vector<std::uint8_t>& packed,
                                    std::int32_t unpackedSize, int solid, UnpackFunction unpack = UnpackEntry,
                                    std::int32_t* result = nullptr);
