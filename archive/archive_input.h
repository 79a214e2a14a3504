// The file that holds the archive, as the reader sees it: bytes at offsets
// from its start. Whoever runs the reader opens the file (or holds its bytes)
// and supplies these operations; the reader itself opens nothing.
#pragma once
#include <cstdint>

struct ArchiveInput {
  // Reads up to `count` bytes at the current position and moves past them:
  // how many were read, 0 at the end or on an error.
  std::int32_t (*read)(void* user, void* buffer, std::uint32_t count);
  // Moves to `offset` bytes from the start (the end may be passed): 0, or
  // nonzero when the position cannot be taken.
  int (*seek)(void* user, std::int64_t offset);
  // The current position in bytes from the start.
  std::int64_t (*tell)(void* user);
  void* user;  // handed to every call
};

inline std::int32_t ReadInput(const ArchiveInput& input, void* buffer, std::uint32_t count) {
  return input.read(input.user, buffer, count);
}
inline int SeekInput(const ArchiveInput& input, std::int64_t offset) { return input.seek(input.user, offset); }
inline std::int64_t TellInput(const ArchiveInput& input) { return input.tell(input.user); }
