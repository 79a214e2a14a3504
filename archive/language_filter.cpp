#include "archive/language_filter.h"

#include <cstring>

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(const char* a, const char* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

const LanguageEntry* MatchLanguageRow(const char* fileName, const LanguageEntry* rows, const char* stem) {
  if (!rows[0].suffix) return nullptr;  // no rows: no language files
  // The stem is the pattern up to its first '*', whether or not the dialog has
  // cut the pattern yet (the command-line tool never opens the dialog).
  const std::size_t stemLength = std::strcspn(stem, "*");
  // Where a language file's '.' stands: after the stem and a suffix like "_DE".
  const std::size_t dotIndex = stemLength + std::strlen(rows[0].suffix);
  if (std::strlen(fileName) <= dotIndex || fileName[dotIndex] != '.') return nullptr;
  if (!SameIgnoringCase(fileName, stem, stemLength)) return nullptr;

  for (const LanguageEntry* row = rows; row->suffix; ++row) {
    // "_??" stands for every further language: only its '_' is compared.
    const std::size_t compared = row->suffix[2] == '?' ? 1 : std::strlen(row->suffix);
    if (SameIgnoringCase(fileName + stemLength, row->suffix, compared)) return row;
  }
  return nullptr;
}
