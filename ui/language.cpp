#include "ui/language.h"

LanguageEntry LanguageTable[4] = {
    {"_DE", 201, 1},
    {"_US", 202, 1},
    {"_??", 203, 1},
    {nullptr, 0, 0},
};

std::int32_t UiLanguage = 0;

namespace {

const char* ByLanguage(const char* english, const char* german) {
  if (UiLanguage == kUiEnglish) return english;
  if (UiLanguage == kUiGerman) return german;
  return nullptr;
}

}  // namespace

const char* CannotInstallFileText() {
  return ByLanguage("Cannot install file.", "Kann nicht die Datei installieren.");
}

const char* CannotCreatePathText() {
  return ByLanguage("Cannot create path.", "Kann nicht Verzeichnis erstellen.");
}

void ShowFileInstallError(DialogRef owner, const char* caption) {
  const char* text = CannotInstallFileText();
  if (text) OsMessageBox(owner, text, caption, kMessageError);
}
