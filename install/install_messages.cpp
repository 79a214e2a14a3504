#include "install/install_messages.h"

#include "common/languages.h"

namespace {

const char* ByLanguage(std::int32_t uiLanguage, const char* english, const char* german) {
  if (uiLanguage == kUiEnglish) return english;
  if (uiLanguage == kUiGerman) return german;
  return nullptr;
}

}  // namespace

const char* CannotInstallFileText(std::int32_t uiLanguage) {
  return ByLanguage(uiLanguage, "Cannot install file.", "Kann nicht die Datei installieren.");
}

const char* CannotCreatePathText(std::int32_t uiLanguage) {
  return ByLanguage(uiLanguage, "Cannot create path.", "Kann nicht Verzeichnis erstellen.");
}
