#include "common/paths.h"

#include <cstring>

#include "common/product.h"

int AppendBackslash(char* path, int size) {
  std::size_t len = std::strlen(path);
  if (len == 0 || path[len - 1] == '\\') return 0;
  if (len + 2 > static_cast<std::size_t>(size)) return kPathDoesNotFit;
  path[len] = '\\';
  path[len + 1] = '\0';
  return 0;
}

std::uint16_t LastSeparatorEnd(const char* path) {
  std::uint16_t end = 0;
  for (std::uint16_t i = 0; path[i]; ++i) {
    if (path[i] == '\\' || path[i] == '/') end = static_cast<std::uint16_t>(i + 1);
  }
  return end;
}

void CutToParentFolder(char* path) {
  char* last = std::strrchr(path, '\\');
  if (!last) {
    path[0] = '\0';
  } else if (last - path == 2) {
    last[1] = '\0';
  } else {
    *last = '\0';
  }
}

void CutLastPathComponent(char* path) {
  std::uint16_t end = LastSeparatorEnd(path);
  if (end == 0) {
    path[0] = '\0';
  } else if (end == 3 && path[1] == ':') {
    path[3] = '\0';
  } else {
    path[end - 1] = '\0';
  }
}

int JoinPath(char* out, const char* a, const char* b) {
  std::size_t lenA = std::strlen(a);
  std::size_t lenB = std::strlen(b);
  if (lenA + lenB + 1 > static_cast<std::size_t>(kPathSize)) return kPathDoesNotFit;
  std::memmove(out, a, lenA);
  std::memmove(out + lenA, b, lenB + 1);
  return 0;
}

int AppendPathComponent(char* path, const char* name) {
  char composed[kPathSize];
  if (JoinPath(composed, path, "") != 0 || AppendBackslash(composed, kPathSize) != 0 ||
      JoinPath(composed, composed, name) != 0) {
    return kPathDoesNotFit;
  }
  std::strcpy(path, composed);
  return 0;
}
