/*
 * Keeps the language boxes, the LanguageTable flags and UiLanguage in step. The boxes drive both
 * the interface language and the flags, and ShowLanguageSelection writes the flags back as check
 * marks. EnsureLanguageChosen turns a selection without a real language into English.
 */
#include "ui/language_selection.h"

#include "resources/resource_ids.h"
#include "ui/captions.h"
#include "ui/language.h"

namespace {

// "_??" stands for every further language, not for one of its own.
bool IsRealLanguage(const LanguageEntry& row) { return row.suffix[1] != '?'; }

}  // namespace

void ChooseUiLanguage(DialogRef dialog) {
  // Deutsch checked with English unchecked gives German; every other combination, including both
  // checked or neither, gives English.
  bool germanOnly = OsIsButtonChecked(dialog, IDC_GERMAN) == kChecked &&
                    OsIsButtonChecked(dialog, IDC_ENGLISH) != kChecked;
  std::int32_t language = germanOnly ? kUiGerman : kUiEnglish;
  // UiLanguage starts at 0, which matches neither choice, so the first call always applies the
  // captions.
  if (language == UiLanguage) return;
  UiLanguage = language;
  ApplyCaptions(dialog);
}

void ShowLanguageSelection(DialogRef dialog) {
  // The walk stops at the end row, whose suffix is null.
  for (const LanguageEntry* row = LanguageTable; row->suffix; ++row) {
    if (row->selected) OsCheckButton(dialog, row->checkBoxId, kChecked);
  }
}

void ReadLanguageSelection(DialogRef dialog) {
  for (LanguageEntry* row = LanguageTable; row->suffix; ++row) {
    row->selected = OsIsButtonChecked(dialog, row->checkBoxId) == kChecked ? 1 : 0;
  }
}

void EnsureLanguageChosen(DialogRef dialog) {
  LanguageEntry* englishRow = nullptr;
  for (LanguageEntry* row = LanguageTable; row->suffix; ++row) {
    // Any selected German or English row ends the check. A selected English row returns here, so
    // English is selected by the code below only when it was not selected already.
    if (row->selected && IsRealLanguage(*row)) return;
    if (row->checkBoxId == IDC_ENGLISH) englishRow = row;
  }
  if (!englishRow) return;
  // Here the English row's flag is 0, so the increment makes it 1.
  ++englishRow->selected;
  ShowLanguageSelection(dialog);
}
