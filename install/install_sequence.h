// The two operations of the installation the dialog calls: the folder it
// proposes when it opens, and the installation it runs on "OK".
#pragma once
#include <cstdint>

#include "common/languages.h"
#include "common/product.h"
#include "platform/dialog.h"

// Fills `folder` (kPathSize bytes): the remembered folder exactly as stored
// (whose help files then preset the flags of `languages`), else "Tarvex" under
// the program-files folder, else under "Programme" or "Program Files" beside
// the Windows folder. Empty when none of these fits the buffer.
void GetDefaultTargetFolder(char* folder, LanguageEntry* languages);

// RunInstallResult: what RunInstall returns. The dialog ends on kInstallDone
// and stays open on every other value.
inline constexpr std::int32_t kInstallDone = 0;           // completed, success message shown
inline constexpr std::int32_t kInstallNoFolder = 1;       // folder field empty, nothing done
inline constexpr std::int32_t kInstallExtractFailed = 2;  // the extraction showed its own message
// The folder is missing and cannot be created, or is too long for the paths of
// the installed files; "Cannot create path." shown, nothing written.
inline constexpr std::int32_t kInstallFolderRefused = 3;

// What an installation is to do: the dialog's controls, or the switches of an
// unattended run.
struct InstallChoices {
  char folder[kPathSize];           // the target folder as typed
  const LanguageEntry* languages;   // whose files are installed (their `selected` flags)
  std::int32_t uiLanguage;          // the language of the messages
  bool startMenuEntry;              // make the Start-menu entry
  bool desktopLink;                 // make the desktop icon
  bool quiet;                       // show no message box at all
};

// Installs into the folder of the dialog's folder field: creates and remembers
// the folder, extracts the program's own archive into it (the files of the
// selected `languages`), makes the links whose boxes are checked, registers
// the uninstaller and records the language choice in the product's settings
// file. Messages speak `uiLanguage`.
std::int32_t RunInstall(DialogRef dialog, const LanguageEntry* languages, std::int32_t uiLanguage);

// The same for choices made elsewhere; `dialog` may be null when none is open.
// Every step leaves its line in the install log.
std::int32_t RunInstallWith(DialogRef dialog, InstallChoices* choices);
