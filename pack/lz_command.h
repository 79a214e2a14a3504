// One step of the parse: a literal or a copy of one of the format's kinds, and
// the copy history the decoder keeps, mirrored exactly.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pack/bit_writer.h"
#include "unpack/code_tables.h"
#include "unpack/decode_table.h"
#include "unpack/table_reader.h"

// The LZ table set is one list (kLzSetSize lengths): main, then distance, then
// repeat lengths.
inline constexpr int kDistanceCodeOffset = kMainSymbols;
inline constexpr int kRepeatCodeOffset = kMainSymbols + kDistanceSymbols;

enum CommandKind : std::uint8_t {
  kLiteral,     // `distance` holds the byte
  kNewCopy,     // length and distance coded in full
  kRepeatLast,  // the last copy again: same length, same distance
  kOldCopy,     // distance from ring slot `slot` (0 the most recent), length coded
  kShortCopy,   // two bytes from a distance of at most 256
};

struct LzCommand {
  std::uint8_t kind;
  std::uint8_t slot;
  std::uint16_t length;
  std::uint32_t distance;
};

struct CopyHistory {
  std::uint32_t oldDistances[4];   // ring of the last four copy distances
  std::uint32_t oldDistanceIndex;  // copies so far; low two bits pick the next slot
  std::uint32_t lastLength;        // length of the last copy
};

inline std::uint32_t OldDistance(const CopyHistory* history, int slot) {
  return history->oldDistances[(history->oldDistanceIndex - 1 - static_cast<std::uint32_t>(slot)) & 3];
}
inline std::uint32_t LastDistance(const CopyHistory* history) { return OldDistance(history, 0); }
// Every copy, of every kind, enters the ring and becomes the last copy.
void RecordCopy(CopyHistory* history, std::uint32_t distance, std::uint32_t length);
// Bytes the command produces (literal 1).
inline std::uint32_t CommandLength(const LzCommand& command) {
  return command.kind == kLiteral ? 1u : command.length;
}

// Frequencies of the symbols of one block, indexed like the table set.
struct SymbolCounts {
  std::uint32_t counts[kLzSetSize];
};
// The code of one block: lengths and canonical codes, indexed like the table set.
struct BlockCode {
  std::uint8_t lengths[kLzSetSize];
  std::uint16_t codes[kLzSetSize];
};

void CountCommand(SymbolCounts* counts, const LzCommand& command);
// Writes `count` commands in a row, every bit as PutBits would.
void WriteCommands(BitWriter* writer, const BlockCode* code, const LzCommand* commands, std::size_t count);
void WriteSymbol(BitWriter* writer, const BlockCode* code, int index);
