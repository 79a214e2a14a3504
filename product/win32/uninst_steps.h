// The removal steps of the uninstaller. Each notes in the report what should
// have gone and could not.
#pragma once

#include "product/uninstall_plan.h"
#include "product/win32/uninst_report.h"

// Deletes one file the setup installed; a missing file is no failure.
void RemoveInstalledFile(const char* path, UninstallReport& report);

// Deletes the Start-menu and desktop links that start `folder`'s TVXLT.EXE,
// and the "Tarvex" program-group folder when that leaves it empty.
void RemoveProductLinks(const char* folder, UninstallReport& report);

// What may be removed for `folder`, from the registry and the folder itself.
UninstallPlan PlanRemoval(const char* folder);

// Removes everything the setup made in and for `folder`, then tells the user.
// 0 when everything went, 1 when something stayed, 2 when the folder holds no
// installation (nothing is touched then).
int RemoveInstallation(const char* folder, int language);
