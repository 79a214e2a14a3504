// Which language row an entry's file name belongs to.
#pragma once

#include "common/languages.h"

// The first of `rows` (ended by a null suffix) that the name matches, or
// nullptr when it belongs to no language (then it is always installed). A
// language file is named `stem` (up to a '*', if any), '_', two letters, '.',
// e.g. TVXLT_DE.HLP; case is ignored for A-Z.
const LanguageEntry* MatchLanguageRow(const char* fileName, const LanguageEntry* rows, const char* stem);
