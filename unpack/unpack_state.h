// The decoder's whole state: its two ends (where packed bytes come from and
// where decoded bytes go), the bit reader, the window positions, the distances
// and the Huffman tables. A solid chain of entries decodes as one stream over
// one state; the caller owns the record and the window.
#pragma once
#include <cstdint>

#include "unpack/decode_table.h"

inline constexpr std::uint32_t kWindowSize = 1u << 20;  // 1 MiB sliding window
inline constexpr std::uint32_t kWindowMask = kWindowSize - 1;
inline constexpr int kInputBufferSize = 8192;
inline constexpr int kPreviousLengthsSize = 4 * kChannelSymbols;  // largest table set: 1028

// Where an entry's packed bytes come from. `read` places up to `count` further
// bytes (8192 or 8160, both multiples of the cipher's 16-byte block) at
// `buffer` and returns how many it placed: 0 once the entry's data is used up.
struct UnpackSource {
  std::int32_t (*read)(void* user, std::uint8_t* buffer, std::uint32_t count);
  void* user;
};

// Where decoded bytes go: consecutive pieces of the entry's output, in order,
// of 0 to kWindowSize bytes each.
struct UnpackSink {
  void (*write)(void* user, const std::uint8_t* data, std::uint32_t count);
  void* user;
};

struct UnpackState {
  UnpackSource source;           // packed bytes of the current entry
  UnpackSink sink;               // decoded bytes of the current entry
  std::int32_t unpackedLeft;     // bytes still to produce, less one: the loop runs while it is not negative
  std::uint8_t* window;          // the sliding window, kWindowSize bytes of the caller's
  std::uint32_t unpackPos;       // where the next decoded byte goes
  std::uint32_t flushedPos;      // bytes before this have been handed to the sink
  std::uint8_t inputBuffer[kInputBufferSize];          // packed input
  std::uint8_t previousLengths[kPreviousLengthsSize];  // code lengths of the last table set
  std::uint32_t inputPos;        // byte holding the next unread bit
  std::uint32_t inputBit;        // bits of that byte already consumed, 0..7
  std::int32_t inputTop;         // valid bytes in inputBuffer
  std::uint32_t lastDistance;    // distance of the last copy
  std::uint32_t lastLength;      // length of the last copy
  std::uint32_t oldDistances[4]; // ring of the last four copy distances
  std::uint32_t oldDistanceIndex;  // copies so far; low two bits pick the next slot
  std::uint32_t multimediaMode;  // 0 LZ tables, 0x8000 multimedia tables
  std::int32_t channelCount;     // multimedia channels, 1..4
  std::int32_t currentChannel;   // channel whose table decodes next
  std::uint32_t windowWritten;   // window bytes from the start that may be nonzero since it was cleared
  BitLengthTable bitLengthTable; // code of the code lengths
  MainTable mainTable;           // literals, copy commands, length classes
  DistanceTable distanceTable;   // distance classes
  RepeatTable repeatTable;       // length classes after an old-distance copy
  ChannelTable channelTables[4]; // one table per multimedia channel
};
