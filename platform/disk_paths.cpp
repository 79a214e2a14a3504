/*
 * Tells whether a path exists by whether its attributes can be read.
 */
#include "platform/disk_paths.h"

#include "platform/file_system.h"

bool PathExists(const char* path) {
  std::uint32_t attributes = 0;
  return OsGetFileAttributes(path, &attributes) == 0;
}
