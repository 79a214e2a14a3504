#include "install/registry_values.h"

#include <cstdint>

#include "common/product.h"
#include "common/registry_names.h"
#include "install/logged_registry.h"
#include "platform/registry.h"

bool ReadRegistryPath(RegistryHive hive, const char* subKey, const char* name, char* text) {
  text[0] = '\0';
  RegistryKey key;
  if (OsRegOpenKey(hive, subKey, kKeyRead, &key) != 0) return false;
  std::uint32_t size = kPathSize;
  bool read = OsRegQueryValue(key, name, text, &size, nullptr) == 0;
  OsRegCloseKey(key);
  // Another program may have stored the text without its terminator: end it
  // here when there is room, and count a value that fills the whole buffer
  // without one as too long, so no caller reads past the buffer.
  if (read && (size == 0 || text[size - 1] != '\0')) {
    if (size < static_cast<std::uint32_t>(kPathSize)) {
      text[size] = '\0';
    } else {
      read = false;
    }
  }
  if (!read) text[0] = '\0';
  return read;
}

bool ReadRememberedFolder(char* folder) {
  return ReadRegistryPath(kHiveCurrentUser, kRememberedFolderKey, kRememberedFolderValue, folder);
}

void ReadProgramFilesFolder(char* folder) {
  ReadRegistryPath(kHiveLocalMachine, kWindowsVersionKey, kProgramFilesValue, folder);
}

void SaveTargetFolder(const char* folder) {
  LoggedKey key;
  if (CreateLoggedKey(kHiveCurrentUser, kRememberedFolderKey, &key) != 0) return;
  SetLoggedString(key, kRememberedFolderValue, folder);
  OsRegCloseKey(key.key);
}
