// The messages of the installation, in the interface language.
#pragma once
#include <cstdint>

// The text for `uiLanguage` (kUiEnglish or kUiGerman), or nullptr for any
// other value: no message is shown then.
const char* CannotInstallFileText(std::int32_t uiLanguage);
const char* CannotCreatePathText(std::int32_t uiLanguage);
// Room for the text of ComposeNotEnoughSpaceText.
inline constexpr int kSpaceTextSize = 128;
// "Not enough disk space: 12.4 MB needed, 3.0 MB free." in `uiLanguage`
// into `text` (kSpaceTextSize bytes), the need rounded up and the free space
// down; false, with `text` empty, for a language without messages.
bool ComposeNotEnoughSpaceText(std::int32_t uiLanguage, std::uint64_t neededBytes, std::uint64_t freeBytes,
                               char* text);
// Product name followed by " has been successfully installed.", English only.
inline constexpr char kInstalledText[] = " has been successfully installed.";
