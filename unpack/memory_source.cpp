/*
 * Feeds the decoder packed bytes from a memory range, advancing a cursor, and supplies a sink that
 * discards decoded output.
 */
#include "unpack/memory_source.h"

#include <cstring>

std::int32_t ReadFromMemory(void* user, std::uint8_t* buffer, std::uint32_t count) {
  MemorySource* source = static_cast<MemorySource*>(user);
  // Clamped to what is left, so once the range is used up every read returns 0.
  const std::size_t n = count < source->left ? count : source->left;
  if (n > 0) std::memcpy(buffer, source->next, n);
  source->next += n;
  source->left -= n;
  return static_cast<std::int32_t>(n);
}

void DiscardUnpacked(void*, const std::uint8_t*, std::uint32_t) {}
