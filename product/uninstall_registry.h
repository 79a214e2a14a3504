// The registry entries the setup made, as the uninstaller reads and removes
// them: the uninstall entry under the local machine and the remembered folder
// under the current user. Through the platform's registry, so tested anywhere.
#pragma once

#include "common/product.h"
#include "product/uninstall_plan.h"

// Where ReadInstallRecord keeps the texts the record points at.
struct InstallRecordTexts {
  char uninstallString[kPathSize + 2];  // a path, possibly in quotes
  char rememberedFolder[kPathSize];
};
// The uninstall entry's command and "SettingsCreated", and the remembered
// folder; a text is read only when it is REG_SZ or REG_EXPAND_SZ and fits, the
// number only when it is REG_DWORD. mainProgramPresent stays false.
InstallRecord ReadInstallRecord(InstallRecordTexts* texts);

// A registry entry as the uninstaller's report names it.
inline constexpr int kRegistryNameSize = kPathSize + 32;
// What the removals return when the entry could not be deleted; 0 when it is
// gone or was never there.
inline constexpr int kRegistryEntryStayed = 1;
// Deletes the uninstall entry: 0, or kRegistryEntryStayed with `notRemoved`
// (kRegistryNameSize bytes) naming the key and `systemError` the platform's
// reason. A removal leaves its line in the install log.
int RemoveUninstallEntry(char* notRemoved, int* systemError);
// Deletes the remembered folder, and its key when nothing else is left in it:
// 0, or kRegistryEntryStayed with `notRemoved` (kRegistryNameSize bytes)
// naming the value and `systemError` the platform's reason.
int RemoveRememberedFolder(char* notRemoved, int* systemError);
