/*
 * Opens registry keys and writes values so each outcome lands in the install log. CreateLoggedKey
 * and OpenLoggedKey fill a LoggedKey with hive and subkey before opening, and SetLoggedString and
 * SetLoggedNumber later use these to name the value in the log. Opening logs only failures; each
 * write logs its value or its failure.
 */
#include "install/logged_registry.h"

#include "common/number_text.h"
#include "common/paths.h"
#include "common/product.h"
#include "install/install_log.h"

namespace {

const char* HiveName(RegistryHive hive) { return hive == kHiveLocalMachine ? "HKLM\\" : "HKCU\\"; }

// "HKLM\<subKey>\<name>" into `text` (kPathSize bytes), cut when too long: it
// only names the value in the log.
void ComposeValueName(char* text, const LoggedKey& key, const char* name) {
  text[0] = '\0';
  if (JoinPath(text, HiveName(key.hive), key.subKey) != 0) return;
  // A null name, as LogOpened passes, names the key alone: "HKCU\<subKey>".
  if (name) AppendPathComponent(text, name);
}

void LogWritten(const LoggedKey& key, const char* name, const char* text, int result) {
  char valueName[kPathSize];
  ComposeValueName(valueName, key, name);
  if (result == 0) {
    LogLine({"registry value: ", valueName, " = ", text});
  } else {
    LogSystemFailure("write registry value", valueName, result);
  }
}

int LogOpened(const LoggedKey& key, int result) {
  if (result != 0) {
    char keyName[kPathSize];
    ComposeValueName(keyName, key, nullptr);
    LogSystemFailure("open registry key", keyName, result);
  }
  // The open result passes through unchanged, so callers test it as the system returned it.
  return result;
}

}  // namespace

int CreateLoggedKey(RegistryHive hive, const char* subKey, LoggedKey* key) {
  *key = {nullptr, hive, subKey};
  return LogOpened(*key, OsRegCreateKey(hive, subKey, &key->key));
}

int OpenLoggedKey(RegistryHive hive, const char* subKey, LoggedKey* key) {
  *key = {nullptr, hive, subKey};
  return LogOpened(*key, OsRegOpenKey(hive, subKey, kKeyWrite, &key->key));
}

void SetLoggedString(const LoggedKey& key, const char* name, const char* text) {
  LogWritten(key, name, text, OsRegSetString(key.key, name, text));
}

void SetLoggedNumber(const LoggedKey& key, const char* name, std::uint32_t value) {
  char number[kDecimalTextSize];
  // The log shows the number as decimal text: 4096 logs "= 4096".
  FormatDecimal(value, number);
  LogWritten(key, name, number, OsRegSetNumber(key.key, name, value));
}
