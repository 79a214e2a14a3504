// The language table the check boxes drive, the interface language, and every
// message text of the program.
#pragma once
#include <cstdint>

#include "platform/dialog.h"

struct LanguageEntry {
  const char* suffix;        // follows the stem in a file name: "_DE", "_US", "_??"; nullptr ends the table
  std::int16_t checkBoxId;   // the row's check box
  std::int16_t selected;     // nonzero: the user wants this language
};

// Rows "_DE" (201), "_US" (202), "_??" (203), then the end row.
extern LanguageEntry LanguageTable[4];
// 0 before the dialog opens, 1 English, 2 German.
extern std::int32_t UiLanguage;

inline constexpr std::int32_t kUiEnglish = 1;
inline constexpr std::int32_t kUiGerman = 2;

// The text for the current UiLanguage, or nullptr when it is neither 1 nor 2.
const char* CannotInstallFileText();
const char* CannotCreatePathText();
// Product name followed by " has been successfully installed.", English only.
inline constexpr char kInstalledText[] = " has been successfully installed.";

// "Cannot install file." (or German) with `caption`, owned by `owner`; nothing
// when UiLanguage is neither English nor German.
void ShowFileInstallError(DialogRef owner, const char* caption);
