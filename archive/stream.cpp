/*
 * Passes stream handling straight to C stdio, opening through the platform layer with a share
 * kind; reads and writes on a null stream return 0 without any call.
 */
#include "archive/stream.h"

#include "platform/file_system.h"

std::FILE* OpenStream(const char* path, const char* mode, int shareKind) {
  return OsOpenStream(path, mode, shareKind);
}

void CloseStream(std::FILE* stream) {
  if (stream) std::fclose(stream);
}

std::int32_t ReadStream(std::FILE* stream, void* buffer, std::uint32_t count) {
  if (!stream) return 0;
  return static_cast<std::int32_t>(std::fread(buffer, 1, count, stream));
}

std::int32_t WriteStream(std::FILE* stream, const void* buffer, std::uint32_t count) {
  if (!stream) return 0;
  std::clearerr(stream);
  return static_cast<std::int32_t>(std::fwrite(buffer, 1, count, stream));
}

int SeekStream(std::FILE* stream, std::int32_t offset, int origin) {
  // Any origin other than 0, 2 included, counts from the current position.
  return std::fseek(stream, offset, origin == 0 ? SEEK_SET : SEEK_CUR);
}

std::int32_t TellStream(std::FILE* stream) { return static_cast<std::int32_t>(std::ftell(stream)); }
