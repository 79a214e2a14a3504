// The file system through the Win32 API.
#include "platform/file_system.h"

#include <windows.h>
#include <share.h>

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

int OsSetLastWriteFromDos(const char* path, std::uint32_t dosDateTime) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  int result = 1;
  FILETIME created, accessed, local, written;
  if (GetFileTime(file, &created, &accessed, &written) &&
      DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16),
                            static_cast<WORD>(dosDateTime & 0xFFFF), &local) &&
      LocalFileTimeToFileTime(&local, &written) &&
      SetFileTime(file, &created, &accessed, &written)) {
    result = 0;
  }
  CloseHandle(file);
  return result;
}

std::FILE* OsOpenStream(const char* path, const char* mode, int shareKind) {
  static const int kShareFlags[] = {_SH_DENYRD, _SH_DENYWR, _SH_DENYNO, _SH_DENYNO};
  if (shareKind < 0 || shareKind > 3) return nullptr;
  return _fsopen(path, mode, kShareFlags[shareKind]);
}
