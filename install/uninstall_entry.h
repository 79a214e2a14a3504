// The product's entry in the platform's list of installed programs.
#pragma once

// Writes the entry for the uninstaller at `uninstallerPath` (in the
// installation folder): display name, the command (quoted when the path holds
// a blank, so no other program on the way can run in its place), version,
// icon, folder, size and the flags that hide Modify and Repair. Nothing is
// written when a value would not fit its buffer; other failures are silent.
void RegisterUninstall(const char* uninstallerPath);

// True when the entry already there was written for the same uninstaller by a
// run that created the settings file: a repeated installation into the same
// folder keeps that ownership. Read it before RegisterUninstall replaces it.
bool SettingsCreatedByEarlierRun(const char* uninstallerPath);

// Tells the uninstaller whether this installation created the settings file.
// Writes into an existing entry only; failures are silent.
void RecordSettingsCreated(bool created);
