// The registry through the Win32 API.
#include "platform/registry.h"

#include <windows.h>

#include <cstring>

namespace {

// Any hive other than kHiveLocalMachine maps to the current user's hive.
HKEY HiveKey(RegistryHive hive) {
  return hive == kHiveLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

HKEY Handle(RegistryKey key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

// Returns the Win32 status, 0 on success. `*key` is written only then, so a failed open leaves it
// untouched.
int OsRegOpenKey(RegistryHive hive, const char* subKey, std::uint32_t access, RegistryKey* key) {
  HKEY opened = nullptr;
  LONG result = RegOpenKeyExA(HiveKey(hive), subKey, 0, access, &opened);
  if (result == ERROR_SUCCESS) *key = reinterpret_cast<RegistryKey>(opened);
  return static_cast<int>(result);
}

int OsRegCreateKey(RegistryHive hive, const char* subKey, RegistryKey* key) {
  HKEY created = nullptr;
  // Opens the key or creates it, persistent across restarts, with write access only.
  LONG result = RegCreateKeyExA(HiveKey(hive), subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_WRITE, nullptr, &created, nullptr);
  if (result == ERROR_SUCCESS) *key = reinterpret_cast<RegistryKey>(created);
  return static_cast<int>(result);
}

// `*size` goes both ways: it holds the buffer's room on entry and the value's byte count on
// return. On ERROR_MORE_DATA that count is the size needed. `type` may be null.
int OsRegQueryValue(RegistryKey key, const char* name, void* data, std::uint32_t* size, std::uint32_t* type) {
  DWORD dataSize = *size;
  DWORD valueType = 0;
  LONG result = RegQueryValueExA(Handle(key), name, nullptr, &valueType, static_cast<BYTE*>(data), &dataSize);
  *size = dataSize;
  if (type) *type = valueType;
  return static_cast<int>(result);
}

int OsRegSetString(RegistryKey key, const char* name, const char* text) {
  // A REG_SZ size includes the terminator, so "abc" is stored as 4 bytes.
  DWORD withTerminator = static_cast<DWORD>(std::strlen(text) + 1);
  return static_cast<int>(RegSetValueExA(Handle(key), name, 0, REG_SZ,
                                         reinterpret_cast<const BYTE*>(text), withTerminator));
}

int OsRegSetNumber(RegistryKey key, const char* name, std::uint32_t value) {
  DWORD number = value;
  return static_cast<int>(RegSetValueExA(Handle(key), name, 0, REG_DWORD,
                                         reinterpret_cast<const BYTE*>(&number), sizeof number));
}

int OsRegDeleteValue(RegistryKey key, const char* name) {
  return static_cast<int>(RegDeleteValueA(Handle(key), name));
}

// Only the key's direct subkeys and values are counted, and the Win32 status is returned.
int OsRegCountEntries(RegistryKey key, std::uint32_t* subKeys, std::uint32_t* values) {
  DWORD keys = 0;
  DWORD valueCount = 0;
  LONG result = RegQueryInfoKeyA(Handle(key), nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &valueCount,
                                 nullptr, nullptr, nullptr, nullptr);
  *subKeys = keys;
  *values = valueCount;
  return static_cast<int>(result);
}

void OsRegCloseKey(RegistryKey key) { RegCloseKey(Handle(key)); }

// RegDeleteKeyA removes only a key that has no subkeys, and its Win32 status is returned as it is.
int OsRegDeleteKey(RegistryHive hive, const char* subKey) {
  return static_cast<int>(RegDeleteKeyA(HiveKey(hive), subKey));
}
