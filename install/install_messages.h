// The messages of the installation, in the interface language.
#pragma once
#include <cstdint>

// The text for `uiLanguage` (kUiEnglish or kUiGerman), or nullptr for any
// other value: no message is shown then.
const char* CannotInstallFileText(std::int32_t uiLanguage);
const char* CannotCreatePathText(std::int32_t uiLanguage);
// Product name followed by " has been successfully installed.", English only.
inline constexpr char kInstalledText[] = " has been successfully installed.";
