/*
 * Defines the language rows, each preselected, and the interface language, 0 until chosen.
 */
#include "ui/language.h"

#include "resources/resource_ids.h"

LanguageEntry LanguageTable[4] = {
    {kGermanSuffix, IDC_GERMAN, 1},
    {kEnglishSuffix, IDC_ENGLISH, 1},
    {kOtherLanguagesSuffix, IDC_MORE_LANGUAGES, 1},
    {nullptr, 0, 0},
};

std::int32_t UiLanguage = 0;
