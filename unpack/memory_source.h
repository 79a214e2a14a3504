// Packed bytes that are already in memory, as the decoder's source: for callers
// that hold an entry's data whole (benchmarks, fuzz targets, tests).
#pragma once
#include <cstddef>
#include <cstdint>

#include "unpack/unpack_state.h"

struct MemorySource {
  const std::uint8_t* next;  // the next byte to hand out
  std::size_t left;          // bytes from `next` on
};

// UnpackSource::read over a MemorySource (`user`).
std::int32_t ReadFromMemory(void* user, std::uint8_t* buffer, std::uint32_t count);
inline UnpackSource FromMemory(MemorySource* source) { return {ReadFromMemory, source}; }

// UnpackSink::write that drops the bytes: decoding for its own sake.
void DiscardUnpacked(void* user, const std::uint8_t* data, std::uint32_t count);
