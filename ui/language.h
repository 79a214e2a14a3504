// The language table the check boxes drive and the interface language: the
// dialog's own state, handed to the installation when it runs.
#pragma once
#include <cstdint>

#include "common/languages.h"

// Rows "_DE", "_US", "_??" with their check boxes, then the end row.
extern LanguageEntry LanguageTable[4];
// 0 before the dialog opens, then kUiEnglish or kUiGerman.
extern std::int32_t UiLanguage;
