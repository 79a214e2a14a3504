// The file system through the Win32 API.
#include "platform/file_system.h"

#include <windows.h>
#include <share.h>

// Maps the Win32 failure to a code the caller can act on: a missing parent, an already existing
// folder, or anything else.
int OsCreateFolder(const char* path) {
  if (CreateDirectoryA(path, nullptr)) return kCreateFolderOk;
  switch (GetLastError()) {
    case ERROR_PATH_NOT_FOUND: return kCreateFolderPathNotFound;
    case ERROR_ALREADY_EXISTS: return kCreateFolderExists;
    default: return kCreateFolderFailed;
  }
}

int OsGetFileAttributes(const char* path, std::uint32_t* attributes) {
  DWORD found = GetFileAttributesA(path);
  if (found == INVALID_FILE_ATTRIBUTES) return 1;
  *attributes = found;
  return 0;
}

int OsSetFileAttributes(const char* path, std::uint32_t attributes) {
  return SetFileAttributesA(path, attributes) ? 0 : 1;
}

int OsDeleteFile(const char* path) { return DeleteFileA(path) ? 0 : 1; }

int OsGetLinkAttributes(const char* path, std::uint32_t* attributes) {
  // The attributes of a link or junction are its own, with the reparse flag.
  return OsGetFileAttributes(path, attributes);
}

// MOVEFILE_WRITE_THROUGH keeps the call from returning until the move is on disk. Without
// `replace`, an existing target makes the move fail.
int OsMoveFile(const char* from, const char* to, bool replace) {
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExA(from, to, flags) ? 0 : 1;
}

int OsRemoveFolder(const char* path) { return RemoveDirectoryA(path) ? 0 : 1; }

// Both calls are needed. The free byte count comes from GetDiskFreeSpaceExA as the space available
// to this user. The allocation unit comes from the volume root, which GetDiskFreeSpaceA requires:
// for example, 8 sectors per cluster of 512 bytes give a 4096-byte unit.
int OsGetFreeSpace(const char* path, std::uint64_t* freeBytes, std::uint32_t* unitBytes) {
  ULARGE_INTEGER available, total, totalFree;
  char root[MAX_PATH];
  DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
  if (!GetDiskFreeSpaceExA(path, &available, &total, &totalFree) ||
      !GetVolumePathNameA(path, root, MAX_PATH) ||
      !GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
    return 1;
  }
  *freeBytes = available.QuadPart;
  *unitBytes = sectorsPerCluster * bytesPerSector;
  return 0;
}

// The file is opened write-only and not shared, so no other handle can open it until it is closed.
// Any failure returns nullptr.
OsFile* OsCreateNewFile(const char* path) {
  // CREATE_NEW fails on anything standing there, a link included, so nothing
  // is opened through one.
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : reinterpret_cast<OsFile*>(file);
}

// Returns the bytes written, or 0 when WriteFile fails. A short write sets ERROR_DISK_FULL so that
// OsLastError has a cause to report.
std::int32_t OsWriteFile(OsFile* file, const std::uint8_t* data, std::uint32_t count) {
  DWORD written = 0;
  if (!WriteFile(reinterpret_cast<HANDLE>(file), data, count, &written, nullptr)) return 0;
  if (written < count) SetLastError(ERROR_DISK_FULL);
  return static_cast<std::int32_t>(written);
}

// The DOS date is in the high 16 bits and the time in the low 16, both local time. They are
// converted to UTC because file times are stored that way. The last-write time and the attributes
// are then set on the open handle in one call.
int OsStampOpenFile(OsFile* file, std::uint32_t dosDateTime, std::uint32_t attributes) {
  FILETIME local, written;
  FILE_BASIC_INFO basic = {};  // zero times stay as they are
  if (!DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime & 0xFFFF),
                             &local) ||
      !LocalFileTimeToFileTime(&local, &written)) {
    return 1;
  }
  basic.LastWriteTime.LowPart = written.dwLowDateTime;
  basic.LastWriteTime.HighPart = static_cast<LONG>(written.dwHighDateTime);
  // Only what SetFileAttributes would take; zero would mean "leave as it is",
  // and a file with none of them set is "normal".
  constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  // For example, 0x10 (the folder bit) masks to 0 and becomes FILE_ATTRIBUTE_NORMAL, while 0x21
  // keeps read-only and archive.
  basic.FileAttributes = (attributes & kSettable) ? (attributes & kSettable) : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(reinterpret_cast<HANDLE>(file), FileBasicInfo, &basic, sizeof basic)
             ? 0
             : 1;
}

int OsCloseFile(OsFile* file) { return CloseHandle(reinterpret_cast<HANDLE>(file)) ? 0 : 1; }

std::FILE* OsOpenStream(const char* path, const char* mode, int shareKind) {
  // Share kinds 0 to 3 index this table: deny reading, deny writing, then two kinds that share
  // everything. Any other value opens nothing.
  static const int kShareFlags[] = {_SH_DENYRD, _SH_DENYWR, _SH_DENYNO, _SH_DENYNO};
  if (shareKind < 0 || shareKind > 3) return nullptr;
  return _fsopen(path, mode, kShareFlags[shareKind]);
}
