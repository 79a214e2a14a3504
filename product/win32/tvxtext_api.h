// TVXTEXT.DLL: the product's interface texts in the chosen language.
#pragma once
#include <wchar.h>

#ifdef TVXTEXT_BUILD
#define TVXTEXT_API extern "C" __declspec(dllexport)
#else
#define TVXTEXT_API extern "C" __declspec(dllimport)
#endif

// Writes the text `key` (see kTextKeys) for `languageCode` into `out`
// (`outChars` UTF-16 units): the built-in German or English table for "DE" and
// "US", otherwise the language file TVXLT_xx.LNG in `folder` (which ends in
// '\'). Returns 0 found in that language, 1 the English text stood in for it,
// 2 no text at all (`out` then empty).
TVXTEXT_API int TvxLookupText(const char* folder, const char* languageCode, const char* key,
                              wchar_t* out, int outChars);
