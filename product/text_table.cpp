/*
 * Looks up interface texts in "Key=Value" tables, built in for German and English, and checks that
 * a language code is two capital letters. A lookup scans the table line by line after an optional
 * UTF-8 byte-order mark. It takes the first line whose key matches and whose value is not empty.
 */
#include "product/text_table.h"

#include <cstring>

namespace {

constexpr char kGermanTable[] =
    "Name=Deutsch\nVersion=Version\nLanguage=Sprache\nLeft=Linkes Fenster\n"
    "Right=Rechtes Fenster\n";
constexpr char kEnglishTable[] =
    "Name=English\nVersion=Version\nLanguage=Language\nLeft=Left panel\nRight=Right panel\n";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

bool IsLanguageCode(const char* code) {
  // Reads at most three bytes, and any byte outside A-Z, the terminator included, stops the check
  // early. "de" and "DEU" both fail.
  for (int i = 0; i < 2; ++i) {
    if (code[i] < 'A' || code[i] > 'Z') return false;
  }
  return code[2] == '\0';
}

const char* BuiltInTextTable(const char* languageCode) {
  if (std::strcmp(languageCode, "DE") == 0) return kGermanTable;
  if (std::strcmp(languageCode, "US") == 0) return kEnglishTable;
  return nullptr;
}

int FindTextValue(const char* table, std::size_t tableBytes, const char* key, char* out,
                  std::size_t outBytes) {
  const char* end = table + tableBytes;
  const char* line = table;
  // The mark is skipped only at the very start, so a table without one is read from its first
  // byte.
  if (tableBytes >= 3 && std::memcmp(table, kByteOrderMark, 3) == 0) line += 3;
  std::size_t keyLength = std::strlen(key);

  while (line < end) {
    const char* lineEnd = line;
    while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
    // "Key=" with an empty value is no text: a later line, or English, stands in.
    if (static_cast<std::size_t>(lineEnd - line) > keyLength + 1 &&
        std::memcmp(line, key, keyLength) == 0 && line[keyLength] == '=') {
      const char* value = line + keyLength + 1;
      std::size_t length = static_cast<std::size_t>(lineEnd - value);
      if (outBytes == 0) return 2;
      // For example, a 12-byte value copied into 8 bytes of room takes 7 bytes plus the terminator
      // and returns 2.
      std::size_t copied = length < outBytes ? length : outBytes - 1;
      std::memcpy(out, value, copied);
      out[copied] = '\0';
      return copied == length ? 0 : 2;
    }
    // Steps over one line-break byte, so a "\r\n" pair leaves an empty line between them, and that
    // line matches nothing.
    line = lineEnd + 1;
  }
  return 1;
}
