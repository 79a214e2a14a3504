// Keeps the three language check boxes, the LanguageTable flags and UiLanguage
// in step. "Deutsch" and "English" choose the interface language as well as
// the files; "Additional languages" only chooses files.
#pragma once

#include "platform/dialog.h"

// German when "Deutsch" is checked and "English" is not, English otherwise;
// the captions are applied only when the language changes.
void ChooseUiLanguage(DialogRef dialog);
// Checks the box of every selected row; never clears a check mark.
void ShowLanguageSelection(DialogRef dialog);
// Copies the boxes into the rows' flags: 1 checked, 0 not.
void ReadLanguageSelection(DialogRef dialog);
// Selects (and checks) English when no real language is selected: the
// additional-languages row alone is not a choice.
void EnsureLanguageChosen(DialogRef dialog);
