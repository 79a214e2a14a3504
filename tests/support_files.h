// Files and folders for tests: a fresh temporary folder per test, and whole-file
// reads and writes.
#pragma once
#include <string>

// A new empty folder, removed with everything in it when the object goes.
class ScopedTempFolder {
 public:
  ScopedTempFolder();
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;
  // The folder's path, without a trailing separator.
  const std::string& Path() const { return path_; }
  // Path() + "/" + name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

bool WriteFileBytes(const std::string& path, const std::string& bytes);
// The whole file, or an empty string when it cannot be read.
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// Everything below `root`, one sorted line per item: its relative path and
// kind, and for a file its mode, last-write time (to the nanosecond), size
// and a hash of its contents, for a link where it points. Folders' own times are left
// out: adding and removing an entry changes them on every system. Two equal
// listings mean the tree is as it was, down to each file's time.
std::string TreeListing(const std::string& root);
