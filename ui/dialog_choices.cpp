/*
 * Sets the dialog's opening choices and handles clicks on the language boxes; both paths end with
 * EnsureLanguageChosen so that English is filled in when no real language is selected.
 */
#include "ui/dialog_choices.h"

#include "resources/resource_ids.h"
#include "ui/language_selection.h"

void PresetChoices(DialogRef dialog) {
  OsCheckButton(dialog, IDC_START_MENU_LINK, kChecked);
  OsCheckButton(dialog, IDC_DESKTOP_LINK, kChecked);
  ShowLanguageSelection(dialog);
  ChooseUiLanguage(dialog);
  EnsureLanguageChosen(dialog);
}

void OnLanguageBoxClicked(DialogRef dialog) {
  ChooseUiLanguage(dialog);
  // The boxes are copied into LanguageTable only after the interface language has followed the
  // click.
  ReadLanguageSelection(dialog);
  EnsureLanguageChosen(dialog);
}
