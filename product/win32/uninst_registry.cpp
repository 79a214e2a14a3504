// The registry entries the setup made: the uninstall entry under the local
// machine and the remembered folder under the current user.
#include <windows.h>

#include <cstdio>

#include "common/product.h"
#include "common/registry_names.h"
#include "install/install_log.h"
#include "product/win32/uninst_steps.h"

namespace {

constexpr int kCommandBytes = kPathSize + 2;  // a path, possibly in quotes

struct RegistryTexts {
  char uninstallString[kCommandBytes];
  char rememberedFolder[kPathSize];
};
// Static so the pointers ReadInstallRecord puts into the record stay valid after it returns; a
// later call overwrites them.
RegistryTexts Stored;

void ComposeUninstallKey(char* key, int keyBytes) {
  std::snprintf(key, static_cast<std::size_t>(keyBytes), "%s%s", kUninstallKeyPrefix,
                kProductName);
}

// Reads a REG_SZ value into `out`: true when it was there and fitted.
bool ReadText(HKEY key, const char* name, char* out, DWORD outBytes) {
  DWORD type = 0;
  // One byte is held back so the terminator below always fits, even for a value stored without
  // one.
  DWORD size = outBytes - 1;
  bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out),
                               &size) == ERROR_SUCCESS &&
              (type == REG_SZ || type == REG_EXPAND_SZ);
  // On failure the text becomes empty; a value too long for the buffer fails the query and is also
  // read as absent.
  out[read ? size : 0] = '\0';
  return read;
}

}  // namespace

InstallRecord ReadInstallRecord() {
  InstallRecord record{};
  char keyName[kPathSize];
  ComposeUninstallKey(keyName, sizeof keyName);
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    if (ReadText(key, kUninstallStringValue, Stored.uninstallString,
                 sizeof Stored.uninstallString)) {
      record.uninstallString = Stored.uninstallString;
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // The number counts only as a REG_DWORD; settingsCreatedRead tells the caller whether
    // settingsCreated can be used.
    record.settingsCreatedRead =
        RegQueryValueExA(key, kSettingsCreatedValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD;
    record.settingsCreated = value;
    RegCloseKey(key);
  }
  // The remembered folder is read even when the uninstall entry is missing, so each half of the
  // record can be there on its own.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRememberedFolderKey, 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    if (ReadText(key, kRememberedFolderValue, Stored.rememberedFolder,
                 sizeof Stored.rememberedFolder)) {
      record.rememberedFolder = Stored.rememberedFolder;
    }
    RegCloseKey(key);
  }
  return record;
}

void RemoveRegistration(UninstallReport& report) {
  char keyName[kPathSize];
  ComposeUninstallKey(keyName, sizeof keyName);
  LONG result = RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyName);
  char shown[kPathSize + 32];
  std::snprintf(shown, sizeof shown, "HKEY_LOCAL_MACHINE\\%s", keyName);
  if (result == ERROR_SUCCESS) {
    LogLine({"removed registry key: ", shown});
  } else if (result != ERROR_FILE_NOT_FOUND) {
    NoteNotRemoved(report, shown, static_cast<int>(result));
  }
}

void RemoveRememberedFolder(UninstallReport& report) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRememberedFolderKey, 0, KEY_READ | KEY_WRITE, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  LONG deleted = RegDeleteValueA(key, kRememberedFolderValue);
  // Both counts start at 1 so that, if the query fails, the key is treated as not empty and stays.
  DWORD subKeys = 1;
  DWORD values = 1;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  char shown[kPathSize];
  std::snprintf(shown, sizeof shown, "HKEY_CURRENT_USER\\%s\\%s", kRememberedFolderKey,
                kRememberedFolderValue);
  if (deleted == ERROR_SUCCESS) LogLine({"removed registry value: ", shown});
  // The key goes only when the value was deleted or never there and neither subkeys nor other
  // values remain; a value that could not be deleted is reported instead.
  if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
    NoteNotRemoved(report, shown, static_cast<int>(deleted));
  } else if (subKeys == 0 && values == 0) {
    RegDeleteKeyA(HKEY_CURRENT_USER, kRememberedFolderKey);
  }
}
