// Which language row of the LanguageTable an entry's file name belongs to.
#pragma once

struct LanguageEntry;

// The first LanguageTable row the name matches, or nullptr when it belongs to
// no language (then it is always installed). A language file is named stem,
// '_', two letters, '.', e.g. TVXLT_DE.HLP; case is ignored for A-Z.
const LanguageEntry* MatchLanguageRow(const char* fileName);
