/*
 * Provides the file helpers of the tests: a unique temporary folder made with mkdtemp and removed
 * with all it holds, whole-file writes and reads through stdio, an existence check that treats an
 * error as absence, and a sorted listing of a tree that lets a test compare a folder before and
 * after a step.
 */
#include "tests/support_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

ScopedTempFolder::ScopedTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "setup-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; when it fails path_ stays empty, which callers can
  // check.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScopedTempFolder::~ScopedTempFolder() {
  std::error_code ignored;
  // Read-only files made by a test must not keep the folder alive.
  for (const auto& item : fs::recursive_directory_iterator(path_, ignored)) {
    // Adds owner read, write and execute to every item, because a folder without write permission
    // would stop remove_all from deleting what it holds.
    fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // A failing fclose can mean buffered bytes were never flushed, so success needs both the full
  // fwrite and a clean close.
  return std::fclose(out) == 0 && written;
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return bytes;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, got);
  std::fclose(in);
  return bytes;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

std::string TreeListing(const std::string& root) {
  std::vector<std::string> lines;
  std::error_code ignored;
  for (const auto& item : fs::recursive_directory_iterator(root, ignored)) {
    const std::string path = item.path().string();
    // Every path begins with root, so dropping root's length leaves just the part below it.
    std::string line = path.substr(root.size());
    struct stat info;
    // lstat rather than stat, so a symbolic link is listed as a link and not as whatever it points
    // to.
    if (lstat(path.c_str(), &info) != 0) {
      line += " vanished";
    } else if (S_ISLNK(info.st_mode)) {
      line += " link -> " + fs::read_symlink(item.path(), ignored).string();
    } else if (S_ISDIR(info.st_mode)) {
      line += " folder";
    } else {
      const std::string bytes = ReadFileBytes(path);
      line += " file mode " + std::to_string(info.st_mode & 07777) + " time " +
              std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
              std::to_string(bytes.size()) + " bytes hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    lines.push_back(line);
  }
  // Sorting makes the listing independent of the order in which the folder is iterated.
  std::sort(lines.begin(), lines.end());
  std::string listing;
  for (const std::string& line : lines) listing += line + "\n";
  return listing;
}
