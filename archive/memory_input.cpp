/*
 * Serves in-memory bytes as the reader's input: reads copy from the current position and advance
 * it, seeks only set that position, and tell reports it.
 */
#include "archive/memory_input.h"

#include <cstring>

namespace {

std::int32_t ReadMemory(void* user, void* buffer, std::uint32_t count) {
  MemoryInput* memory = static_cast<MemoryInput*>(user);
  if (memory->position >= memory->size) return 0;
  const std::size_t left = memory->size - memory->position;
  // Reads are clipped to what is left, e.g. size 10, position 8, count 5 copies 2 bytes.
  const std::size_t n = count < left ? count : left;
  std::memcpy(buffer, memory->bytes + memory->position, n);
  memory->position += n;
  return static_cast<std::int32_t>(n);
}

int SeekMemory(void* user, std::int64_t offset) {
  // A negative offset fails with 1; an offset past the end is kept, and later reads give 0.
  if (offset < 0) return 1;
  static_cast<MemoryInput*>(user)->position = static_cast<std::size_t>(offset);
  return 0;
}

std::int64_t TellMemory(void* user) {
  return static_cast<std::int64_t>(static_cast<MemoryInput*>(user)->position);
}

}  // namespace

ArchiveInput InputFromMemory(MemoryInput* memory) { return {ReadMemory, SeekMemory, TellMemory, memory}; }
