// The setup dialog under Win32: its procedure and the steps it runs when it
// opens. Win32 types stay in this folder.
#pragma once

#include <windows.h>

#include "platform/dialog.h"

// Always FALSE: the dialog manager does its default handling for every
// message, and WM_INITDIALOG does not move the focus (the dialog sets it).
// The dialog's parameter is the CommandLineOptions that preset it; it ends
// with the setup's exit code.
INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the window to the middle of the desktop without resizing or activating it.
void CentreOnDesktop(HWND window);

// Gives the banner control a 24-point font sized for the screen's dots per inch;
// the banner keeps the dialog font when the font cannot be made.
void ApplyBannerFont(HWND dialog, int bannerId);

// Sends WM_DESTROY to running windows of the installed product so that the
// files they hold can be replaced.
void CloseRunningProduct();

// The portable dialog code sees the window through the platform's dialog seam.
inline DialogRef AsDialog(HWND dialog) { return reinterpret_cast<DialogRef>(dialog); }
