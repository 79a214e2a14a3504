// The choices of the setup dialog: the two shortcut boxes and the language
// boxes, as the dialog presets them and as clicks change them.
#pragma once

#include "platform/dialog.h"

// When the dialog opens, after the language probe: both shortcuts proposed,
// the probed languages checked, the interface language chosen from them.
void PresetChoices(DialogRef dialog);
// A click on "Deutsch" or "English" (the box has already toggled itself).
void OnLanguageBoxClicked(DialogRef dialog);
