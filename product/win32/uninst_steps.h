// The removal steps of the uninstaller. Each logs what it removed, and notes
// in the report (and the log) what should have gone and could not.
#pragma once

#include "product/uninstall_plan.h"
#include "product/win32/uninst_report.h"
#include "ui/command_line.h"

// Deletes one file the setup installed; a missing file is no failure.
void RemoveInstalledFile(const char* path, UninstallReport& report);

// Removes `folder` when nothing is left in it: true when it is gone.
bool RemoveEmptyFolder(const char* folder);

// Deletes the Start-menu and desktop links that start `folder`'s TVXLT.EXE,
// and the "Tarvex" program-group folder when that leaves it empty.
void RemoveProductLinks(const char* folder, UninstallReport& report);

// What may be removed for `folder`, from the registry and the folder itself.
UninstallPlan PlanRemoval(const char* folder);

// Removes everything the setup made in and for `folder` but the running
// UnInst.exe, which a copy of it deletes with the folder once this program
// has ended; then tells the user unless `options` say /S. 0 when everything
// went, 1 when something stayed.
int RemoveInstallation(const char* folder, int language, const CommandLineOptions& options);
