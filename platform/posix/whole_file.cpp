/*
 * Reading appends 4096-byte chunks and fails on an open or stream error; writing uses the path
 * with '.new' appended, renames it over the target only after a full write and a successful close,
 * and otherwise removes it.
 */
#include "platform/posix/whole_file.h"

#include <cstdio>

bool ReadWholeFile(const std::string& nativePath, std::string* data) {
  std::FILE* file = std::fopen(nativePath.c_str(), "rb");
  if (!file) return false;
  data->clear();
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data->append(chunk, got);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteWholeFile(const std::string& nativePath, const std::string& data) {
  std::string temporary = nativePath + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(temporary.c_str(), nativePath.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}
