#include "ui/win32/setup_dialog.h"

void CentreOnDesktop(HWND window) {
  RECT desktop;
  RECT own;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(window, &own);
  // Arithmetic shifts: a dialog larger than the desktop gets a negative
  // position rounded down, like a halving of signed numbers should.
  int left = ((desktop.right - desktop.left) - (own.right - own.left)) >> 1;
  int top = ((desktop.bottom - desktop.top) - (own.bottom - own.top)) >> 1;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
