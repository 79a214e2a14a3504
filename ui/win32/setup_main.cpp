// The program entry: everything happens in the setup dialog.
#include "ui/win32/setup_dialog.h"

#include <commctrl.h>

#include "resources/resource_ids.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The manifest asks for themed common controls, which register their
  // window classes only once the library has been loaded.
  InitCommonControls();
  // Whatever the dialog returned, or when it could not be made at all, the
  // setup ends quietly.
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_SETUP), nullptr, SetupDialogProc, 0);
  return 0;
}
