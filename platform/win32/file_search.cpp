// Folder searches through FindFirstFileA.
#include "platform/file_search.h"

#include <windows.h>

#include <cstring>

#include "common/paths.h"
#include "common/product.h"

// Only tells whether anything matches the pattern: 0 when something does, 1 when nothing does or
// the search fails. The search handle is closed at once.
int OsFindFirstFile(const char* pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  FindClose(search);
  return 0;
}

int OsListFolder(const char* folder, FolderVisitor visit, void* context) {
  char pattern[kPathSize];
  // The pattern is the folder, then a backslash if it lacks one, then "*". Any step that does not
  // fit ends with 1 before any search starts.
  if (JoinPath(pattern, folder, "") != 0 || AppendBackslash(pattern, kPathSize) != 0 ||
      JoinPath(pattern, pattern, "*") != 0) {
    return 1;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  do {
    // The folder's own "." and ".." entries are skipped, so the visitor sees only its contents.
    if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
    FolderEntry entry;
    std::memcpy(entry.name, found.cFileName, sizeof entry.name);
    entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Folders report size 0. A file's size joins the high and low 32-bit halves.
    entry.size = entry.isFolder ? 0
                                : (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) |
                                      found.nFileSizeLow;
    visit(entry, context);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return 0;
}
