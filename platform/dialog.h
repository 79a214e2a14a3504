// The dialog window the core reports to: item texts, check boxes, visibility and
// message boxes. A DialogRef is the platform's window (an HWND under Win32, an
// in-memory stand-in elsewhere); the core only passes it on.
#pragma once

struct DialogWindow;
using DialogRef = DialogWindow*;

// Message box kinds (the Win32 values, which the posix stand-in records as-is).
inline constexpr unsigned kMessageError = 0x10;        // MB_ICONERROR | MB_OK
inline constexpr unsigned kMessageInformation = 0x40;  // MB_ICONINFORMATION | MB_OK

// Check states of a check box.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;

void OsSetItemText(DialogRef dialog, int itemId, const char* text);
// Copies at most size - 1 characters and a terminator; returns the length.
int OsGetItemText(DialogRef dialog, int itemId, char* text, int size);
void OsShowItem(DialogRef dialog, int itemId, bool visible);
int OsIsButtonChecked(DialogRef dialog, int itemId);
void OsCheckButton(DialogRef dialog, int itemId, int state);
void OsSetWindowTitle(DialogRef dialog, const char* title);
// A modal message box owned by `owner`; its answer is not needed by the core.
void OsMessageBox(DialogRef owner, const char* text, const char* caption, unsigned kind);
