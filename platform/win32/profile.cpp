// Initialisation files through the Win32 private-profile functions.
#include "platform/profile.h"

#include <windows.h>

// Returns the characters copied, without the terminator. A missing key or section yields the
// fallback text.
int OsReadProfileString(const char* section, const char* key, const char* fallback, char* value,
                        int size, const char* path) {
  return static_cast<int>(
      GetPrivateProfileStringA(section, key, fallback, value, static_cast<DWORD>(size), path));
}

// The value is passed through unchanged, so a null value removes the key, as
// WritePrivateProfileStringA does.
int OsWriteProfileString(const char* section, const char* key, const char* value, const char* path) {
  return WritePrivateProfileStringA(section, key, value, path) ? 0 : 1;
}
