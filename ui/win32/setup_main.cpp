// The program entry: the command line decides between the dialog and an
// unattended installation; the exit code tells what came of it.
#include "ui/win32/setup_dialog.h"

#include <commctrl.h>

#include "install/exit_codes.h"
#include "resources/resource_ids.h"
#include "ui/setup_run.h"

namespace {

int RunDialog(const CommandLineOptions& options) {
  // The manifest asks for themed common controls, which register their
  // window classes only once the library has been loaded.
  InitCommonControls();
  INT_PTR ended = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETUP), nullptr,
                                  SetupDialogProc, reinterpret_cast<LPARAM>(&options));
  // A dialog that could not be made installed nothing: that is a failure,
  // not a user's choice.
  return ended == -1 ? kExitFailed : static_cast<int>(ended);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  const SetupFrontEnd frontEnd = {RunDialog, CloseRunningProduct};
  return RunSetup(arguments, frontEnd);
}
