#include "install/uninstall_entry.h"

#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "common/registry_names.h"
#include "install/installed_size.h"
#include "install/registry_values.h"
#include "platform/registry.h"

namespace {

// The command that starts the uninstaller: the path in quotes when it holds a
// blank. 0, or kPathDoesNotFit.
int ComposeUninstallCommand(char* command, const char* uninstallerPath) {
  if (!std::strchr(uninstallerPath, ' ')) return JoinPath(command, uninstallerPath, "");
  if (JoinPath(command, "\"", uninstallerPath) != 0) return kPathDoesNotFit;
  return JoinPath(command, command, "\"");
}

}  // namespace

void RegisterUninstall(const char* uninstallerPath) {
  char keyName[kPathSize];
  char command[kPathSize];
  char folder[kPathSize];    // ends in '\'
  char location[kPathSize];  // the folder as a user types it: no '\' but at a drive root
  char icon[kPathSize];
  if (ComposeUninstallKey(keyName) != 0 || ComposeUninstallCommand(command, uninstallerPath) != 0 ||
      JoinPath(folder, uninstallerPath, "") != 0) {
    return;
  }
  folder[LastSeparatorEnd(folder)] = '\0';
  std::strcpy(location, folder);
  CutLastPathComponent(location);
  if (JoinPath(icon, folder, kMainExecutable) != 0) return;

  RegistryKey key;
  if (OsRegCreateKey(kHiveLocalMachine, keyName, &key) != 0) return;
  OsRegSetString(key, kDisplayNameValue, kProductName);
  OsRegSetString(key, kUninstallStringValue, command);
  OsRegSetString(key, kDisplayVersionValue, kVersion);
  OsRegSetString(key, kDisplayIconValue, icon);
  OsRegSetString(key, kInstallLocationValue, location);
  OsRegSetNumber(key, kEstimatedSizeValue, InstalledSizeKiB(folder));
  OsRegSetNumber(key, kNoModifyValue, 1);
  OsRegSetNumber(key, kNoRepairValue, 1);
  OsRegCloseKey(key);
}

bool SettingsCreatedByEarlierRun(const char* uninstallerPath) {
  char keyName[kPathSize];
  char command[kPathSize];
  char earlierCommand[kPathSize];
  if (ComposeUninstallKey(keyName) != 0 || ComposeUninstallCommand(command, uninstallerPath) != 0 ||
      !ReadRegistryPath(kHiveLocalMachine, keyName, kUninstallStringValue, earlierCommand) ||
      std::strcmp(command, earlierCommand) != 0) {
    return false;
  }
  RegistryKey key;
  if (OsRegOpenKey(kHiveLocalMachine, keyName, kKeyRead, &key) != 0) return false;
  std::uint32_t created = 0;
  std::uint32_t size = sizeof created;
  const bool read = OsRegQueryValue(key, kSettingsCreatedValue, &created, &size, nullptr) == 0;
  OsRegCloseKey(key);
  return read && size == sizeof created && created == 1;
}

void RecordSettingsCreated(bool created) {
  char keyName[kPathSize];
  RegistryKey key;
  if (ComposeUninstallKey(keyName) != 0 ||
      OsRegOpenKey(kHiveLocalMachine, keyName, kKeyWrite, &key) != 0) {
    return;
  }
  OsRegSetNumber(key, kSettingsCreatedValue, created ? 1 : 0);
  OsRegCloseKey(key);
}
