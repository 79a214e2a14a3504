// Thin wrappers over the runtime's buffered streams; the reader and the driver
// reach files only through these.
#pragma once
#include <cstdint>
#include <cstdio>

// Share kinds: 0 others may not read, 1 others may not write, 2 and 3 others
// may read and write. nullptr when the open fails or the kind is not valid.
inline constexpr int kShareDenyRead = 0;
inline constexpr int kShareDenyWrite = 1;
inline constexpr int kShareReadWrite = 2;
std::FILE* OpenStream(const char* path, const char* mode, int shareKind);
void CloseStream(std::FILE* stream);  // nothing for nullptr
// Bytes read (0 at the end or on error).
std::int32_t ReadStream(std::FILE* stream, void* buffer, std::uint32_t count);
// 0 for nullptr; otherwise clears the error indicator, writes, returns the count written.
std::int32_t WriteStream(std::FILE* stream, const void* buffer, std::uint32_t count);
// origin 0: from the start; 1: from the current position. 0 or nonzero.
int SeekStream(std::FILE* stream, std::int32_t offset, int origin);
std::int32_t TellStream(std::FILE* stream);
