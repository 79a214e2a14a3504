/*
 * Reads the uninstall entry and the remembered folder from the registry into an InstallRecord, and
 * removes them when asked. The texts read land in buffers the caller owns, and the record points
 * into them, so the record is valid only while those buffers live. The removal functions write the
 * registry item's name into notRemoved and, when the item stays, the Win32 status into
 * systemError. A missing item counts as removed.
 */
#include "product/uninstall_registry.h"

#include <cstdio>

#include "common/registry_names.h"
#include "install/install_log.h"
#include "platform/registry.h"

namespace {

// Reads a text value into `out`: true when it was there, a text, and fitted
// with a terminator.
bool ReadText(RegistryKey key, const char* name, char* out, std::uint32_t outBytes) {
  std::uint32_t type = 0;
  // One byte is held back so that a terminator always fits, even when the stored text has none.
  std::uint32_t size = outBytes - 1;
  const bool read = OsRegQueryValue(key, name, out, &size, &type) == 0 &&
                    (type == kRegTypeText || type == kRegTypeExpandText);
  // `size` is the byte count read. On any failure, or when the value is not text, the buffer is
  // left empty.
  out[read ? size : 0] = '\0';
  return read;
}

}  // namespace

InstallRecord ReadInstallRecord(InstallRecordTexts* texts) {
  InstallRecord record{};
  char keyName[kPathSize];
  RegistryKey key;
  // A key that cannot be named or opened leaves the uninstall string null and settingsCreatedRead
  // false.
  if (ComposeUninstallKey(keyName) == 0 && OsRegOpenKey(kHiveLocalMachine, keyName, kKeyRead, &key) == 0) {
    if (ReadText(key, kUninstallStringValue, texts->uninstallString, sizeof texts->uninstallString)) {
      record.uninstallString = texts->uninstallString;
    }
    std::uint32_t type = 0;
    std::uint32_t value = 0;
    std::uint32_t size = sizeof value;
    record.settingsCreatedRead =
        OsRegQueryValue(key, kSettingsCreatedValue, &value, &size, &type) == 0 && type == kRegTypeNumber;
    record.settingsCreated = value;
    OsRegCloseKey(key);
  }
  if (OsRegOpenKey(kHiveCurrentUser, kRememberedFolderKey, kKeyRead, &key) == 0) {
    if (ReadText(key, kRememberedFolderValue, texts->rememberedFolder, sizeof texts->rememberedFolder)) {
      record.rememberedFolder = texts->rememberedFolder;
    }
    OsRegCloseKey(key);
  }
  return record;
}

int RemoveUninstallEntry(char* notRemoved, int* systemError) {
  char keyName[kPathSize];
  // An uninstall key that cannot be named counts as nothing to remove.
  if (ComposeUninstallKey(keyName) != 0) return 0;
  const int result = OsRegDeleteKey(kHiveLocalMachine, keyName);
  // The name is filled in every case: the log uses it on success and the caller's message uses it
  // on failure.
  std::snprintf(notRemoved, kRegistryNameSize, "HKEY_LOCAL_MACHINE\\%s", keyName);
  if (result == 0) LogLine({"removed registry key: ", notRemoved});
  if (result == 0 || result == kRegNotFound) return 0;
  *systemError = result;
  return kRegistryEntryStayed;
}

int RemoveRememberedFolder(char* notRemoved, int* systemError) {
  RegistryKey key;
  // A remembered-folder key that cannot be opened counts as nothing to remove.
  if (OsRegOpenKey(kHiveCurrentUser, kRememberedFolderKey, kKeyRead | kKeyWrite, &key) != 0) return 0;
  const int deleted = OsRegDeleteValue(key, kRememberedFolderValue);
  std::uint32_t subKeys = 1;
  std::uint32_t values = 1;
  OsRegCountEntries(key, &subKeys, &values);
  OsRegCloseKey(key);
  std::snprintf(notRemoved, kRegistryNameSize, "HKEY_CURRENT_USER\\%s\\%s", kRememberedFolderKey,
                kRememberedFolderValue);
  if (deleted == 0) LogLine({"removed registry value: ", notRemoved});
  if (deleted != 0 && deleted != kRegNotFound) {
    *systemError = deleted;
    return kRegistryEntryStayed;
  }
  // The key itself is deleted only when nothing remains in it, and only after the value was
  // removed or already missing. The result of that deletion is not reported.
  if (subKeys == 0 && values == 0) OsRegDeleteKey(kHiveCurrentUser, kRememberedFolderKey);
  return 0;
}
