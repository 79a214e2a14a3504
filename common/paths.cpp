/*
 * Edits and inspects 8-bit Windows paths in place: appending a separator or a name, cutting back
 * to a parent, and measuring a drive or share root. The building helpers check the length before
 * writing, so on kPathDoesNotFit the target keeps its old text.
 */
#include "common/paths.h"

#include <cstring>

#include "common/product.h"

int AppendBackslash(char* path, int size) {
  std::size_t len = std::strlen(path);
  if (len == 0 || path[len - 1] == '\\') return 0;
  // len + 2 counts the new '\' and the terminator: a 259-character path in a 260-byte buffer does
  // not fit.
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
  // The + 1 counts the terminator. `out` may be `a` itself, which memmove allows and
  // AppendPathComponent relies on.
  if (lenA + lenB + 1 > static_cast<std::size_t>(kPathSize)) return kPathDoesNotFit;
  std::memmove(out, a, lenA);
  std::memmove(out + lenA, b, lenB + 1);
  return 0;
}

int AppendPathComponent(char* path, const char* name) {
  char composed[kPathSize];
  // The first JoinPath copies `path` into the scratch buffer and checks its length, so `path` is
  // only overwritten after all three steps fit.
  if (JoinPath(composed, path, "") != 0 || AppendBackslash(composed, kPathSize) != 0 ||
      JoinPath(composed, composed, name) != 0) {
    return kPathDoesNotFit;
  }
  std::strcpy(path, composed);
  return 0;
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The length of a non-empty name from `part` up to the next separator or the
// end; 0 when there is none.
int NameLength(const char* part) {
  int length = 0;
  while (part[length] && !IsSeparator(part[length])) ++length;
  return length;
}

}  // namespace

int FolderRootLength(const char* path) {
  const char first = path[0];
  if (((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && path[1] == ':') {
    // "C:" followed by anything but a separator is drive-relative and has no root.
    return IsSeparator(path[2]) ? 3 : 0;
  }
  if (!IsSeparator(first)) return 0;
  if (!IsSeparator(path[1])) return 1;
  const int server = NameLength(path + 2);
  // "\\.\" and "\\?\" reach devices and raw volumes, not a share.
  if (server == 0 || (server == 1 && (path[2] == '.' || path[2] == '?'))) return 0;
  const char* share = path + 2 + server;
  // `share` points at the character after the server name; "\\srv" alone has no share.
  if (!*share) return 0;
  const int shareLength = NameLength(share + 1);
  if (shareLength == 0) return 0;
  const char* end = share + 1 + shareLength;
  // "\\srv\sh\x": server 3, share at index 5, shareLength 2, end at index 8, plus 1 for the
  // separator gives 9; "\\srv\sh" gives 8.
  return static_cast<int>(end - path) + (*end ? 1 : 0);
}

// Above 1 leaves out both 0 and the current-drive root 1.
bool IsDriveOrSharePath(const char* path) { return FolderRootLength(path) > 1; }
