// Dialog items and message boxes through the Win32 API.
#include "platform/dialog.h"

#include <windows.h>

namespace {

// A DialogRef is a Win32 window handle behind an opaque type, and this undoes that cast.
HWND Window(DialogRef dialog) { return reinterpret_cast<HWND>(dialog); }

}  // namespace

void OsSetItemText(DialogRef dialog, int itemId, const char* text) {
  SetDlgItemTextA(Window(dialog), itemId, text);
}

// Returns the number of characters copied, without the terminator, and the text is cut to fit
// `size`.
int OsGetItemText(DialogRef dialog, int itemId, char* text, int size) {
  return static_cast<int>(GetDlgItemTextA(Window(dialog), itemId, text, size));
}

void OsShowItem(DialogRef dialog, int itemId, bool visible) {
  ShowWindow(GetDlgItem(Window(dialog), itemId), visible ? SW_SHOW : SW_HIDE);
}

// The indeterminate state counts as unchecked, because only BST_CHECKED gives kChecked.
int OsIsButtonChecked(DialogRef dialog, int itemId) {
  return IsDlgButtonChecked(Window(dialog), itemId) == BST_CHECKED ? kChecked : kUnchecked;
}

// Any state other than kChecked clears the box.
void OsCheckButton(DialogRef dialog, int itemId, int state) {
  CheckDlgButton(Window(dialog), itemId, state == kChecked ? BST_CHECKED : BST_UNCHECKED);
}

void OsSetWindowTitle(DialogRef dialog, const char* title) {
  SetWindowTextA(Window(dialog), title);
}

void OsMessageBox(DialogRef owner, const char* text, const char* caption, unsigned kind) {
  MessageBoxA(Window(owner), text, caption, kind);
}
