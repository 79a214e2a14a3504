#include "ui/win32/setup_dialog.h"

#include "common/product.h"
#include "install/exit_codes.h"
#include "install/install_sequence.h"
#include "resources/resource_ids.h"
#include "ui/dialog_choices.h"
#include "ui/dialog_texts.h"
#include "ui/language.h"
#include "ui/language_selection.h"
#include "ui/setup_run.h"
#include "ui/win32/folder_browser.h"

namespace {

// An "OK" that ended in a failure: leaving afterwards reports the failure.
bool InstallFailed = false;

void OpenSetupDialog(HWND dialog, const CommandLineOptions& options) {
  // The stem is cut first: the language probe of the default folder uses it.
  CutFileStem();
  CentreOnDesktop(dialog);

  char text[kPathSize];
  GetDefaultTargetFolder(text, LanguageTable);
  SetDlgItemTextA(dialog, IDC_FOLDER, text);

  ComposeBannerText(text);
  SetDlgItemTextA(dialog, IDC_BANNER, text);
  ComposeWindowTitle(text);
  SetWindowTextA(dialog, text);
  ApplyBannerFont(dialog, IDC_BANNER);

  CloseRunningProduct();

  ShowWindow(dialog, SW_SHOW);
  SetFocus(GetDlgItem(dialog, IDC_FOLDER));
  PresetDialogFromSwitches(AsDialog(dialog), options);
}

void OnSetupCommand(HWND dialog, int id) {
  switch (id) {
    case IDC_OK_BUTTON:
      ReadLanguageSelection(AsDialog(dialog));
    {
      // Any failure has been reported by the sequence; the user may try again.
      const std::int32_t result = RunInstall(AsDialog(dialog), LanguageTable, UiLanguage);
      if (result == kInstallDone) {
        EndDialog(dialog, ExitCodeOfInstall(result));
      } else if (result != kInstallNoFolder) {
        InstallFailed = true;
      }
      break;
    }
    case IDC_EXIT_BUTTON:
      EndDialog(dialog, ExitCodeOfLeaving(InstallFailed));
      break;
    case IDC_BROWSE:
      BrowseForTargetFolder(dialog, IDC_FOLDER);
      break;
    case IDC_GERMAN:
    case IDC_ENGLISH:
      OnLanguageBoxClicked(AsDialog(dialog));
      break;
    default:
      break;
  }
}

}  // namespace

INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) OpenSetupDialog(dialog, *reinterpret_cast<const CommandLineOptions*>(lParam));
  if (message == WM_COMMAND) OnSetupCommand(dialog, LOWORD(wParam));
  return FALSE;
}
