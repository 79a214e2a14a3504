// Registry writes of the installation, each leaving a line in the install log:
// the value written, or the step, the value and the system's reason.
#pragma once
#include <cstdint>

#include "platform/registry.h"

struct LoggedKey {
  RegistryKey key;     // open for writing
  RegistryHive hive;   // for the log's key name
  const char* subKey;  // for the log's key name; outlives the record
};

// Creates (or opens) `subKey` for writing: 0, or nonzero with the failure logged.
int CreateLoggedKey(RegistryHive hive, const char* subKey, LoggedKey* key);
// Opens an existing `subKey` for writing: 0, or nonzero with the failure logged.
int OpenLoggedKey(RegistryHive hive, const char* subKey, LoggedKey* key);

// A REG_SZ or REG_DWORD value; failures are logged and otherwise silent.
void SetLoggedString(const LoggedKey& key, const char* name, const char* text);
void SetLoggedNumber(const LoggedKey& key, const char* name, std::uint32_t value);
