// One running copy through a named mutex.
#include "platform/single_instance.h"

#include <windows.h>

int OsClaimSingleInstance(const char* name) {
  // The handle stays open: the name is held until the process ends.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
  // Access denied: another user's copy made it with its own security.
  if (!mutex) return 1;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return 1;
  }
  return 0;
}
