/*
 * Writes and reads the product's uninstall entry under the local-machine hive. RegisterUninstall
 * builds every string before it creates the key, so a value that does not fit leaves the registry
 * untouched. The settings-created number lives in the same key: SettingsCreatedByEarlierRun reads
 * it only after matching the stored uninstall command against the current uninstaller path, so an
 * entry written for another path reads as false. RecordSettingsCreated writes the number
 * afterwards.
 */
#include "install/uninstall_entry.h"

#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "common/registry_names.h"
#include "install/installed_size.h"
#include "install/logged_registry.h"
#include "install/registry_values.h"
#include "platform/registry.h"

namespace {

// The command that starts the uninstaller: the path in quotes when it holds a
// blank. 0, or kPathDoesNotFit.
int ComposeUninstallCommand(char* command, const char* uninstallerPath) {
  if (!std::strchr(uninstallerPath, ' ')) return JoinPath(command, uninstallerPath, "");
  if (JoinPath(command, "\"", uninstallerPath) != 0) return kPathDoesNotFit;
  // With a blank, the quotes are added in two joins, and the second appends to the command built
  // by the first.
  return JoinPath(command, command, "\"");
}

// The command deployment tools run to uninstall without questions: always
// quoted, as they expect to split the path from the switch at the quote.
int ComposeQuietUninstallCommand(char* command, const char* uninstallerPath) {
  if (JoinPath(command, "\"", uninstallerPath) != 0) return 1;
  return JoinPath(command, command, kQuietUninstallSwitch);
}

}  // namespace

void RegisterUninstall(const char* uninstallerPath) {
  char keyName[kPathSize];
  char command[kPathSize];
  char quietCommand[kPathSize];
  char folder[kPathSize];    // ends in '\'
  char location[kPathSize];  // the folder as a user types it: no '\' but at a drive root
  char icon[kPathSize];
  if (ComposeUninstallKey(keyName) != 0 || ComposeUninstallCommand(command, uninstallerPath) != 0 ||
      ComposeQuietUninstallCommand(quietCommand, uninstallerPath) != 0 ||
      JoinPath(folder, uninstallerPath, "") != 0) {
    return;
  }
  folder[LastSeparatorEnd(folder)] = '\0';
  std::strcpy(location, folder);
  CutLastPathComponent(location);
  if (JoinPath(icon, folder, kMainExecutable) != 0) return;

  LoggedKey key;
  if (CreateLoggedKey(kHiveLocalMachine, keyName, &key) != 0) return;
  SetLoggedString(key, kDisplayNameValue, kProductName);
  SetLoggedString(key, kUninstallStringValue, command);
  SetLoggedString(key, kQuietUninstallStringValue, quietCommand);
  SetLoggedString(key, kDisplayVersionValue, kVersion);
  SetLoggedString(key, kDisplayIconValue, icon);
  SetLoggedString(key, kInstallLocationValue, location);
  // The size is measured from the installation folder at the time of registration, given in KiB as
  // the value's name says.
  SetLoggedNumber(key, kEstimatedSizeValue, InstalledSizeKiB(folder));
  SetLoggedNumber(key, kNoModifyValue, 1);
  SetLoggedNumber(key, kNoRepairValue, 1);
  OsRegCloseKey(key.key);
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
  // The key is opened for reading only after the command matched; a failed open reads as false.
  if (OsRegOpenKey(kHiveLocalMachine, keyName, kKeyRead, &key) != 0) return false;
  std::uint32_t created = 0;
  std::uint32_t size = sizeof created;
  const bool read = OsRegQueryValue(key, kSettingsCreatedValue, &created, &size, nullptr) == 0;
  OsRegCloseKey(key);
  // All three must hold: a missing value, a value of another size, or any number but 1 reads as
  // not created.
  return read && size == sizeof created && created == 1;
}

void RecordSettingsCreated(bool created) {
  char keyName[kPathSize];
  LoggedKey key;
  // OpenLoggedKey rather than CreateLoggedKey: when RegisterUninstall has not made the entry,
  // nothing is written.
  if (ComposeUninstallKey(keyName) != 0 || OpenLoggedKey(kHiveLocalMachine, keyName, &key) != 0) {
    return;
  }
  SetLoggedNumber(key, kSettingsCreatedValue, created ? 1 : 0);
  OsRegCloseKey(key.key);
}
