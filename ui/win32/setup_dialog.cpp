#include "ui/win32/setup_dialog.h"

#include "common/product.h"
#include "install/install_sequence.h"
#include "resources/resource_ids.h"
#include "ui/dialog_choices.h"
#include "ui/dialog_texts.h"
#include "ui/language.h"
#include "ui/language_selection.h"
#include "ui/win32/folder_browser.h"

namespace {

void OpenSetupDialog(HWND dialog) {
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
  PresetChoices(AsDialog(dialog));
}

void OnSetupCommand(HWND dialog, int id) {
  switch (id) {
    case IDC_OK_BUTTON:
      ReadLanguageSelection(AsDialog(dialog));
      // Any failure has been reported by the sequence; the user may try again.
      if (RunInstall(AsDialog(dialog), LanguageTable, UiLanguage) == kInstallDone) EndDialog(dialog, 0);
      break;
    case IDC_EXIT_BUTTON:
      EndDialog(dialog, 0);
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

INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) OpenSetupDialog(dialog);
  if (message == WM_COMMAND) OnSetupCommand(dialog, LOWORD(wParam));
  return FALSE;
}
