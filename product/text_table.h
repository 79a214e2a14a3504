// The product's interface texts: a table of "Key=Value" lines, UTF-8, ';'
// starting a comment line. German and English are built in; every further
// language comes as a language file TVXLT_xx.LNG of the same form.
#pragma once
#include <cstddef>

// The keys every table carries.
inline constexpr const char* kTextKeys[] = {"Name", "Version", "Language", "Left", "Right"};

// A language file's name: the folder (ending in '\\') and the language code.
inline constexpr char kLanguageFileFormat[] = "%sTVXLT_%s.LNG";

// A language code as the settings file holds it: two letters A-Z. Only such a
// code is ever put into a file name.
bool IsLanguageCode(const char* code);

// The built-in table for "DE" or "US", nullptr for any other code.
const char* BuiltInTextTable(const char* languageCode);

// Copies the value of `key` in `table` (`tableBytes` long, an optional UTF-8
// byte-order mark first) into `out` (`outBytes`): 0 found, 1 missing, 2 the
// value does not fit (`out` then holds as much as fits).
int FindTextValue(const char* table, std::size_t tableBytes, const char* key, char* out,
                  std::size_t outBytes);
