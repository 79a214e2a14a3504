// The product's language setting in its settings file.
#pragma once

#include "common/languages.h"

// Brings "Language" in section "Quen Tarvex" of the settings file at
// `settingsPath` in line with `languages` (ended by a null suffix): the old
// code "GR..." becomes "DE"; a value naming a selected language stays;
// otherwise, when exactly one language is selected, its code is written.
// Reports nothing.
void UpdateLanguageSetting(const char* settingsPath, const LanguageEntry* languages);
