#include "archive/output_path.h"

#include <cstring>

#include "common/paths.h"

bool IsSafeEntryName(const char* name) {
  if (name[0] == '\\' || name[0] == '/') return false;
  // A colon names a drive ("C:x" is relative to that drive's current folder)
  // or an alternate data stream; neither belongs in an entry name.
  if (std::strchr(name, ':')) return false;
  for (const char* part = name; *part;) {
    const std::size_t length = std::strcspn(part, "\\/");
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    part += length;
    if (*part) ++part;
  }
  return true;
}

int BuildOutputPath(char* out, const char* folder, const char* name) {
  out[0] = '\0';
  if (!IsSafeEntryName(name)) return kOutputPathUnsafe;
  if (JoinPath(out, folder, name) != 0) return kOutputPathTooLong;
  return kOutputPathOk;
}
