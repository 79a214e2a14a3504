// The "..." button: the shell's folder browser, starting at the folder typed.
#pragma once

#include <windows.h>

// Opens the browser with the folder in control `controlId` selected (or its
// parent when the folder does not exist yet); a chosen file-system folder
// replaces the control's text, a cancel leaves it as it was.
void BrowseForTargetFolder(HWND dialog, int controlId);

// Selects the starting folder (the item list in `data`) once the browser is up.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data);
