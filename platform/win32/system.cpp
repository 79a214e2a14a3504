// The Windows folder, the program's own file, full paths and the error mode
// through Win32.
#include "platform/system.h"

#include <windows.h>

#include <bit>
#include <cstdint>

#include "common/paths.h"

int OsGetWindowsFolder(char* path, int size) {
  UINT length = GetWindowsDirectoryA(path, static_cast<UINT>(size));
  if (length == 0 || length >= static_cast<UINT>(size)) {
    path[0] = '\0';
    return 1;
  }
  return 0;
}

int OsGetOwnFilePath(char* path, int size) {
  // For an executable the instance handle WinMain receives is the module
  // handle of the process image, which null names here.
  DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
  // A path cut to fit is not terminated on older systems and names another
  // file on all of them.
  if (length == 0 || length >= static_cast<DWORD>(size)) {
    path[0] = '\0';
    return 1;
  }
  return 0;
}

int OsGetFullPath(const char* path, char* full, int size) {
  DWORD length = GetFullPathNameA(path, static_cast<DWORD>(size), full, nullptr);
  if (length == 0 || length >= static_cast<DWORD>(size)) {
    full[0] = '\0';
    return 1;
  }
  return 0;
}

bool OsIsFullPath(const char* path) { return IsDriveOrSharePath(path); }

void OsFailCriticalErrors() { SetErrorMode(SEM_FAILCRITICALERRORS); }

int OsUsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
  const int count = std::popcount(static_cast<std::uintptr_t>(process));
  return count > 0 ? count : 1;
}
