#include "install/language_setting.h"

#include <cstring>

#include "common/product.h"
#include "platform/profile.h"

namespace {

// Enough for the codes the product writes; longer values compare by their start.
constexpr int kLanguageValueSize = 16;
// Older versions of the product wrote "GR" for German.
constexpr char kOldGermanPrefix[] = "GR";
constexpr char kGermanCode[] = "DE";

// A row's code is its suffix without the leading '_': "_DE" gives "DE".
const char* LanguageCode(const char* suffix) { return suffix[0] == '_' ? suffix + 1 : suffix; }

}  // namespace

void UpdateLanguageSetting(const char* settingsPath, const LanguageEntry* languages) {
  char value[kLanguageValueSize];
  OsReadProfileString(kSettingsSection, kSettingsKey, "", value, kLanguageValueSize, settingsPath);
  if (std::strncmp(value, kOldGermanPrefix, 2) == 0) {
    std::strcpy(value, kGermanCode);
    OsWriteProfileString(kSettingsSection, kSettingsKey, value, settingsPath);
  }

  int selectedCount = 0;
  const LanguageEntry* lastSelected = nullptr;
  for (const LanguageEntry* row = languages; row->suffix; ++row) {
    if (!row->selected) continue;
    if (std::strcmp(value, LanguageCode(row->suffix)) == 0) return;
    ++selectedCount;
    lastSelected = row;
  }
  if (selectedCount == 1) {
    OsWriteProfileString(kSettingsSection, kSettingsKey, LanguageCode(lastSelected->suffix),
                         settingsPath);
  }
}
