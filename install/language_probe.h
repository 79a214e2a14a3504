// Presets the language choice from the help files of an earlier installation.
#pragma once

#include "common/languages.h"

// For each of `languages` (ended by a null suffix), in order: raises its flag
// when `folder` holds a help file of the row's language ("?" in a suffix
// stands for any one character), clears it when not. A missing folder, or one
// too long for the help-file names, leaves every flag as it was.
void ProbeInstalledLanguages(const char* folder, LanguageEntry* languages);
