// TVXTEXT.DLL: looks up interface texts in the built-in tables or in a
// language file next to the program.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/product.h"
#include "product/text_table.h"
#include "product/win32/tvxtext_api.h"

namespace {

// Language files hold a handful of short lines; anything past this is ignored.
constexpr DWORD kLanguageFileBytes = 4096;
constexpr std::size_t kValueBytes = 256;

// Reads the language file of `languageCode` into `table`: its length, 0 when
// there is none.
DWORD ReadLanguageFile(const char* folder, const char* languageCode, char* table) {
  char path[kPathSize];
  int length = std::snprintf(path, sizeof path, kLanguageFileFormat, folder, languageCode);
  if (length <= 0 || length >= kPathSize) return 0;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD read = 0;
  if (!ReadFile(file, table, kLanguageFileBytes, &read, nullptr)) read = 0;
  CloseHandle(file);
  return read;
}

// 0 when `key` was found in the language's table and converted into `out`.
int LookupInLanguage(const char* folder, const char* languageCode, const char* key,
                     wchar_t* out, int outChars) {
  char fileTable[kLanguageFileBytes];
  const char* table = BuiltInTextTable(languageCode);
  std::size_t tableBytes = table ? std::strlen(table) : 0;
  if (!table && IsLanguageCode(languageCode)) {
    tableBytes = ReadLanguageFile(folder, languageCode, fileTable);
    table = fileTable;
  }
  char value[kValueBytes];
  if (!table || FindTextValue(table, tableBytes, key, value, sizeof value) != 0) return 1;
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, value, -1, out, outChars) > 0 ? 0
                                                                                          : 1;
}

}  // namespace

TVXTEXT_API int TvxLookupText(const char* folder, const char* languageCode, const char* key,
                              wchar_t* out, int outChars) {
  if (outChars <= 0) return 2;
  if (LookupInLanguage(folder, languageCode, key, out, outChars) == 0) return 0;
  if (LookupInLanguage(folder, "US", key, out, outChars) == 0) return 1;
  out[0] = L'\0';
  return 2;
}
