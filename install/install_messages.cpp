#include "install/install_messages.h"

#include <cstring>

#include "common/languages.h"
#include "common/number_text.h"

namespace {

const char* ByLanguage(std::int32_t uiLanguage, const char* english, const char* german) {
  if (uiLanguage == kUiEnglish) return english;
  if (uiLanguage == kUiGerman) return german;
  return nullptr;
}

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;

// "980 KB" below a MiB, "12.4 MB" from there on (with `decimalMark`), in
// binary units as Windows counts them; appended to `text`.
void AppendSize(char* text, std::uint64_t bytes, bool roundUp, char decimalMark) {
  char number[kDecimalTextSize];
  // Tenths of a MiB from there on, counted as bytes * 10 / MiB.
  const std::uint64_t scaled = bytes < kMiB ? bytes : bytes * 10;
  const std::uint64_t unit = bytes < kMiB ? kKiB : kMiB;
  const std::uint64_t units = roundUp ? (scaled + unit - 1) / unit : scaled / unit;
  if (bytes < kMiB) {
    FormatDecimal(units, number);
    std::strcat(text, number);
    std::strcat(text, " KB");
    return;
  }
  FormatDecimal(units / 10, number);
  std::strcat(text, number);
  const char fraction[] = {decimalMark, static_cast<char>('0' + units % 10), '\0'};
  std::strcat(text, fraction);
  std::strcat(text, " MB");
}

}  // namespace

const char* CannotInstallFileText(std::int32_t uiLanguage) {
  return ByLanguage(uiLanguage, "Cannot install file.", "Kann nicht die Datei installieren.");
}

const char* CannotCreatePathText(std::int32_t uiLanguage) {
  return ByLanguage(uiLanguage, "Cannot create path.", "Kann nicht Verzeichnis erstellen.");
}

bool ComposeNotEnoughSpaceText(std::int32_t uiLanguage, std::uint64_t neededBytes, std::uint64_t freeBytes,
                               char* text) {
  text[0] = '\0';
  // The German text has an o-umlaut, 0xF6 in the ANSI code page.
  const char* opening = ByLanguage(uiLanguage, "Not enough disk space: ", "Nicht genug Speicherplatz: ");
  if (!opening) return false;
  const bool english = uiLanguage == kUiEnglish;
  const char decimalMark = english ? '.' : ',';
  std::strcpy(text, opening);
  AppendSize(text, neededBytes, true, decimalMark);
  std::strcat(text, english ? " needed, " : " ben\xF6tigt, ");
  AppendSize(text, freeBytes, false, decimalMark);
  std::strcat(text, english ? " free." : " frei.");
  return true;
}
