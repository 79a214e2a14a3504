// The language rows as the dialog starts them, every one selected, for tests
// that hand a table of their own to the installation or the walk.
#pragma once
#include <algorithm>
#include <iterator>

#include "common/languages.h"

inline constexpr LanguageEntry kAllLanguages[4] = {
    {kGermanSuffix, 0, 1}, {kEnglishSuffix, 0, 1}, {kOtherLanguagesSuffix, 0, 1}, {nullptr, 0, 0}};

inline void SelectAllLanguages(LanguageEntry (&rows)[4]) {
  std::copy(std::begin(kAllLanguages), std::end(kAllLanguages), rows);
}
