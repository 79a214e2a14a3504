// The registry: keys under the two hives the setup program uses, string and
// number values. Every call gives 0 for success, otherwise the platform's error
// code: kRegNotFound for a key or value that is not there, any other nonzero
// value for a failure that callers do not tell apart.
#pragma once
#include <cstdint>

enum RegistryHive : int {
  kHiveCurrentUser,
  kHiveLocalMachine,
};

struct RegistryKeyRecord;
using RegistryKey = RegistryKeyRecord*;

// Access rights (the Win32 values).
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWrite = 0x20006;

// Value types (the Win32 values).
inline constexpr std::uint32_t kRegTypeText = 1;        // REG_SZ
inline constexpr std::uint32_t kRegTypeExpandText = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t kRegTypeNumber = 4;      // REG_DWORD

inline constexpr int kRegNotFound = 2;  // ERROR_FILE_NOT_FOUND

// Opens an existing key with `access`; *key is set only on success.
int OsRegOpenKey(RegistryHive hive, const char* subKey, std::uint32_t access, RegistryKey* key);
// Opens a key for writing, creating it and its missing parents first
// (non-volatile, default security); *key is set only on success.
int OsRegCreateKey(RegistryHive hive, const char* subKey, RegistryKey* key);
// Copies a value's data into `data` whatever its type, and the type into
// *type unless that is null. *size is the buffer's size on entry and the
// data's size on return; data that does not fit is an error, and the buffer's
// contents are then undefined.
int OsRegQueryValue(RegistryKey key, const char* name, void* data, std::uint32_t* size, std::uint32_t* type);
// A REG_SZ value: the text with its terminating zero counted in the data.
int OsRegSetString(RegistryKey key, const char* name, const char* text);
// A REG_DWORD value.
int OsRegSetNumber(RegistryKey key, const char* name, std::uint32_t value);
// Deletes a value of a key opened for writing.
int OsRegDeleteValue(RegistryKey key, const char* name);
// How many subkeys and values a key holds.
int OsRegCountEntries(RegistryKey key, std::uint32_t* subKeys, std::uint32_t* values);
void OsRegCloseKey(RegistryKey key);
// Deletes a key and its values; a key that still has subkeys stays.
int OsRegDeleteKey(RegistryHive hive, const char* subKey);
