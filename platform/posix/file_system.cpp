// File system stand-ins for Linux. Windows attributes are kept faithfully: the
// read-only bit is the owner's write permission, and the whole value is also
// kept in an extended attribute where the file system has them.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "common/dos_date_time.h"
#include "platform/posix/native_path.h"

namespace {

constexpr char kAttributeName[] = "user.dos_attributes";

std::uint32_t AttributesFromStat(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return kAttrDirectory;
  std::uint32_t attributes = kAttrArchive;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  return attributes;
}

}  // namespace

int OsCreateFolder(const char* path) {
  if (mkdir(NativePath(path).c_str(), 0777) == 0) return kCreateFolderOk;
  if (errno == ENOENT) return kCreateFolderPathNotFound;
  if (errno == EEXIST) return kCreateFolderExists;
  return kCreateFolderFailed;
}

int OsGetFileAttributes(const char* path, std::uint32_t* attributes) {
  std::string native = NativePath(path);
  struct stat info;
  if (stat(native.c_str(), &info) != 0) return 1;
  std::uint32_t stored = 0;
  if (getxattr(native.c_str(), kAttributeName, &stored, sizeof stored) == sizeof stored) {
    // The permission is the truth for read-only; the rest comes from the value.
    *attributes = (stored & ~kAttrReadOnly) | (AttributesFromStat(info) & kAttrReadOnly);
  } else {
    *attributes = AttributesFromStat(info);
  }
  return 0;
}

int OsSetFileAttributes(const char* path, std::uint32_t attributes) {
  std::string native = NativePath(path);
  struct stat info;
  if (stat(native.c_str(), &info) != 0) return 1;
  mode_t mode = info.st_mode & 07777;
  mode = (attributes & kAttrReadOnly) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (chmod(native.c_str(), mode) != 0) return 1;
  setxattr(native.c_str(), kAttributeName, &attributes, sizeof attributes, 0);
  return 0;
}

int OsDeleteFile(const char* path) {
  std::string native = NativePath(path);
  struct stat info;
  if (stat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 1;
  // Windows refuses to delete a read-only file; so does this stand-in.
  if ((info.st_mode & S_IWUSR) == 0) return 1;
  return unlink(native.c_str()) == 0 ? 0 : 1;
}

int OsSetLastWriteFromDos(const char* path, std::uint32_t dosDateTime) {
  std::string native = NativePath(path);
  struct stat info;
  if (stat(native.c_str(), &info) != 0) return 1;
  const DosDateTime stamp = DecodeDosDateTime(dosDateTime);
  struct tm local = {};
  local.tm_year = stamp.year - 1900;
  local.tm_mon = stamp.month - 1;
  local.tm_mday = stamp.day;
  local.tm_hour = stamp.hour;
  local.tm_min = stamp.minute;
  local.tm_sec = stamp.second;
  local.tm_isdst = -1;
  time_t when = mktime(&local);
  if (when == static_cast<time_t>(-1)) return 1;
  struct timespec times[2];
  times[0] = info.st_atim;
  times[1].tv_sec = when;
  times[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, native.c_str(), times, 0) == 0 ? 0 : 1;
}

std::FILE* OsOpenStream(const char* path, const char* mode, int shareKind) {
  // Linux has no sharing modes; the kind is still checked so that a bad one
  // fails here as it does under Windows.
  if (shareKind < 0 || shareKind > 3) return nullptr;
  std::string native = NativePath(path);
  // Windows refuses to write a read-only file even to an administrator; root
  // would not be stopped by the permission alone.
  struct stat info;
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (writes && stat(native.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) return nullptr;
  return std::fopen(native.c_str(), mode);
}
