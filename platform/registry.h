// The registry: keys under the two hives the setup program uses, string and
// number values. Every call gives 0 for success, otherwise the platform's error
// code (any nonzero value is a failure; callers do not tell them apart).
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

// Opens an existing key with `access`; *key is set only on success.
int OsRegOpenKey(RegistryHive hive, const char* subKey, std::uint32_t access, RegistryKey* key);
// Opens a key for writing, creating it and its missing parents first
// (non-volatile, default security); *key is set only on success.
int OsRegCreateKey(RegistryHive hive, const char* subKey, RegistryKey* key);
// Copies a value's data into `data` whatever its type. *size is the buffer's
// size on entry and the data's size on return; data that does not fit is an
// error, and the buffer's contents are then undefined.
int OsRegQueryValue(RegistryKey key, const char* name, void* data, std::uint32_t* size);
// A REG_SZ value: the text with its terminating zero counted in the data.
int OsRegSetString(RegistryKey key, const char* name, const char* text);
// A REG_DWORD value.
int OsRegSetNumber(RegistryKey key, const char* name, std::uint32_t value);
void OsRegCloseKey(RegistryKey key);
