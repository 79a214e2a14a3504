// The RAR 2.0 decoder: bit input, Huffman tables, and the LZ block decoder over
// the 1 MiB window. It reads packed bytes from its source and hands decoded
// bytes to its sink; it touches nothing else.
//
//   UnpackState* state = ...;                 // zero-filled or not: StartUnpack clears it
//   StartUnpack(state, window, source, sink);  // window: kWindowSize zero-filled bytes
//   for each entry: UnpackEntry(state, unpackedSize, solid);
#pragma once
#include <cstdint>

#include "unpack/unpack_state.h"

// Results of UnpackEntry.
inline constexpr std::int32_t kUnpackOk = 0;
// The packed data ended before the entry's size was produced; the output is short.
inline constexpr std::int32_t kUnpackInputEnded = 1;
// A multimedia table set was in force: such blocks are not restored, so the
// output is not the entry's data.
inline constexpr std::int32_t kUnpackMultimedia = 2;
// The size is 2 GiB or more (negative as a signed 32-bit count): nothing was decoded.
inline constexpr std::int32_t kUnpackSizeUnsupported = 3;

// Starts a stream: clears `state` and attaches the window (kWindowSize bytes,
// zero-filled, owned by the caller), the source and the sink. The caller may
// point source and sink elsewhere between entries.
void StartUnpack(UnpackState* state, std::uint8_t* window, UnpackSource source, UnpackSink sink);

// Decodes one entry of `unpackedSize` bytes from the source into the sink.
// `solid` nonzero continues the previous entry's window, distances and tables.
// The last copy may pass the size; its bytes are handed out all the same.
std::int32_t UnpackEntry(UnpackState* state, std::int32_t unpackedSize, int solid);
