// File system stand-ins for Linux. Windows attributes are kept faithfully: the
// read-only bit is the owner's write permission, and the whole value is also
// kept in an extended attribute where the file system has them. Every
// operation answers to the fault switchboard of platform/posix_faults.h.
#include "platform/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "common/dos_date_time.h"
#include "platform/posix/native_path.h"
#include "platform/posix_faults.h"

struct OsFile {
  int descriptor;
};

namespace {

constexpr char kAttributeName[] = "user.dos_attributes";

std::uint32_t AttributesFromStat(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return kAttrDirectory;
  std::uint32_t attributes = kAttrArchive;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  return attributes;
}

// The permission is the truth for read-only; the rest comes from the stored
// value when there is one.
std::uint32_t WithStoredAttributes(std::uint32_t fromStat, std::uint32_t stored) {
  return (stored & ~kAttrReadOnly) | (fromStat & kAttrReadOnly);
}

mode_t ModeWithAttributes(mode_t mode, std::uint32_t attributes) {
  mode &= 07777;
  return (attributes & kAttrReadOnly) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
}

// True, with errno set as Windows' access denied would be, when a test has
// barred `path`.
bool Denied(const char* path) {
  const std::string& denied = InjectedFaults().deniedPath;
  if (denied.empty() || NativePath(path) != NativePath(denied.c_str())) return false;
  errno = EACCES;
  return true;
}

bool CountedFault(int* counter, int failNumber) {
  ++*counter;
  return failNumber > 0 && *counter == failNumber;
}

}  // namespace

FileFaults& InjectedFaults() {
  static FileFaults faults;
  return faults;
}

int OsCreateFolder(const char* path) {
  if (Denied(path)) return kCreateFolderFailed;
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
  const bool kept = getxattr(native.c_str(), kAttributeName, &stored, sizeof stored) == sizeof stored;
  *attributes = kept ? WithStoredAttributes(AttributesFromStat(info), stored) : AttributesFromStat(info);
  return 0;
}

int OsGetLinkAttributes(const char* path, std::uint32_t* attributes) {
  struct stat info;
  if (lstat(NativePath(path).c_str(), &info) != 0) return 1;
  *attributes = S_ISLNK(info.st_mode) ? kAttrReparsePoint : 0;
  return *attributes ? 0 : OsGetFileAttributes(path, attributes);
}

int OsSetFileAttributes(const char* path, std::uint32_t attributes) {
  std::string native = NativePath(path);
  struct stat info;
  if (stat(native.c_str(), &info) != 0) return 1;
  if (chmod(native.c_str(), ModeWithAttributes(info.st_mode, attributes)) != 0) return 1;
  setxattr(native.c_str(), kAttributeName, &attributes, sizeof attributes, 0);
  return 0;
}

int OsDeleteFile(const char* path) {
  if (Denied(path)) return 1;
  std::string native = NativePath(path);
  struct stat info;
  if (lstat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 1;
  // Windows refuses to delete a read-only file; so does this stand-in. A link
  // is removed itself, whatever it points to.
  if (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return 1;
  }
  return unlink(native.c_str()) == 0 ? 0 : 1;
}

int OsMoveFile(const char* from, const char* to, bool replace) {
  if (Denied(from) || Denied(to)) return 1;
  FileFaults& faults = InjectedFaults();
  if (CountedFault(&faults.moves, faults.failMoveNumber)) {
    errno = EBUSY;
    return 1;
  }
  const std::string source = NativePath(from);
  const std::string target = NativePath(to);
  if (replace) return rename(source.c_str(), target.c_str()) == 0 ? 0 : 1;
  // Refuses to take the place of anything, atomically.
  return renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0 ? 0 : 1;
}

int OsRemoveFolder(const char* path) {
  if (Denied(path)) return 1;
  return rmdir(NativePath(path).c_str()) == 0 ? 0 : 1;
}

int OsGetFreeSpace(const char* path, std::uint64_t* freeBytes, std::uint32_t* unitBytes) {
  struct statvfs drive;
  if (statvfs(NativePath(path).c_str(), &drive) != 0) return 1;
  const FileFaults& faults = InjectedFaults();
  if (faults.reportedFreeBytes >= 0) {
    *freeBytes = static_cast<std::uint64_t>(faults.reportedFreeBytes);
    *unitBytes = faults.reportedUnitBytes;
  } else {
    *freeBytes = static_cast<std::uint64_t>(drive.f_bavail) * drive.f_frsize;
    *unitBytes = static_cast<std::uint32_t>(drive.f_frsize);
  }
  return 0;
}

OsFile* OsCreateNewFile(const char* path) {
  if (Denied(path)) return nullptr;
  const int descriptor =
      open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  return descriptor < 0 ? nullptr : new OsFile{descriptor};
}

std::int32_t OsWriteFile(OsFile* file, const std::uint8_t* data, std::uint32_t count) {
  FileFaults& faults = InjectedFaults();
  if (CountedFault(&faults.writes, faults.failWriteNumber)) {
    errno = EIO;
    return 0;
  }
  std::uint32_t allowed = count;
  if (faults.diskFullAfter >= 0) {
    const std::int64_t room = faults.diskFullAfter - faults.bytesWritten;
    allowed = room <= 0 ? 0 : room < count ? static_cast<std::uint32_t>(room) : count;
  }
  std::uint32_t done = 0;
  while (done < allowed) {
    const ssize_t written = write(file->descriptor, data + done, allowed - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::uint32_t>(written);
  }
  faults.bytesWritten += done;
  if (done < count && done == allowed) errno = ENOSPC;
  return static_cast<std::int32_t>(done);
}

int OsStampOpenFile(OsFile* file, std::uint32_t dosDateTime, std::uint32_t attributes) {
  const DosDateTime stamp = DecodeDosDateTime(dosDateTime);
  struct tm local = {};
  local.tm_year = stamp.year - 1900;
  local.tm_mon = stamp.month - 1;
  local.tm_mday = stamp.day;
  local.tm_hour = stamp.hour;
  local.tm_min = stamp.minute;
  local.tm_sec = stamp.second;
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  // The last-access time stays as it is.
  struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
  int result = when == static_cast<time_t>(-1) || futimens(file->descriptor, times) != 0 ? 1 : 0;
  struct stat info;
  if (fstat(file->descriptor, &info) != 0 ||
      fchmod(file->descriptor, ModeWithAttributes(info.st_mode, attributes)) != 0) {
    return 1;
  }
  fsetxattr(file->descriptor, kAttributeName, &attributes, sizeof attributes, 0);
  return result;
}

int OsCloseFile(OsFile* file) {
  const int result = close(file->descriptor) == 0 ? 0 : 1;
  delete file;
  return result;
}

std::FILE* OsOpenStream(const char* path, const char* mode, int shareKind) {
  // Linux has no sharing modes; the kind is still checked so that a bad one
  // fails here as it does under Windows.
  if (shareKind < 0 || shareKind > 3 || Denied(path)) return nullptr;
  std::string native = NativePath(path);
  // Windows refuses to write a read-only file even to an administrator; root
  // would not be stopped by the permission alone.
  struct stat info;
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (writes && stat(native.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) return nullptr;
  return std::fopen(native.c_str(), mode);
}
