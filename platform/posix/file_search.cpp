// Folder searches with the Windows rules: '?' one character, '*' any run,
// names compared without regard to case.
#include "platform/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/posix/native_path.h"

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Matches left to right. After a mismatch that follows a '*', that star takes one more name
// character and matching resumes just past it. "a*c" against "abcbc": the star grows to "b", then
// "bc", then "bcb", and the last "c" matches.
bool MatchesPattern(const char* name, const char* pattern) {
  const char* afterStar = nullptr;  // pattern just after the last '*' seen
  const char* starName = nullptr;   // where that '*' began to match in `name`
  while (*name) {
    if (*pattern == '*') {
      afterStar = ++pattern;
      starName = name;
    } else if (*pattern && (*pattern == '?' || SameLetter(*pattern, *name))) {
      ++pattern;
      ++name;
    } else if (afterStar) {
      // Let the last '*' take one more character and try again from there.
      pattern = afterStar;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

// Splits at the last '/'; the folder keeps that slash, or is "." when there is none. Only entry
// names are matched, so '?' and '*' in the folder part are taken literally. Returns 1 both when
// the folder cannot be opened and when nothing matches.
int OsFindFirstFile(const char* pattern) {
  std::string native = NativePath(pattern);
  std::size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 1;
  int result = 1;
  while (dirent* entry = readdir(dir)) {
    if (!IsDotEntry(entry->d_name) && MatchesPattern(entry->d_name, namePattern.c_str())) {
      result = 0;
      break;
    }
  }
  closedir(dir);
  return result;
}

// Names too long for the 260-byte field, and entries whose stat fails, are skipped without notice,
// and the result is still 0. stat follows links, so a link to a folder is listed as a folder.
int OsListFolder(const char* folder, FolderVisitor visit, void* context) {
  std::string native = NativePath(folder);
  DIR* dir = opendir(native.c_str());
  if (!dir) return 1;
  while (dirent* found = readdir(dir)) {
    std::size_t nameLength = std::strlen(found->d_name);
    if (IsDotEntry(found->d_name) || nameLength >= sizeof FolderEntry{}.name) continue;
    struct stat info;
    if (stat((native + "/" + found->d_name).c_str(), &info) != 0) continue;
    FolderEntry entry;
    std::memcpy(entry.name, found->d_name, nameLength + 1);
    entry.isFolder = S_ISDIR(info.st_mode);
    entry.size = entry.isFolder ? 0 : static_cast<std::uint64_t>(info.st_size);
    visit(entry, context);
  }
  closedir(dir);
  return 0;
}
