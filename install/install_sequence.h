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
// Every value but kInstallDone leaves the disk, the registry and the links as
// they were before the run.
inline constexpr std::int32_t kInstallNoFolder = 1;  // folder field empty; "Cannot create path." shown
// The setup file is damaged, or a file could not be installed: the
// extraction showed its own message, and whatever it had changed is undone.
inline constexpr std::int32_t kInstallExtractFailed = 2;
// The folder is not a full path (drive or share), names a file, lies on no
// drive, cannot be created, or is too long for the paths of the installed
// files; "Cannot create path." shown.
inline constexpr std::int32_t kInstallFolderRefused = 3;
// The drive has less free space than the files take; the message says how
// much is needed and how much is free.
inline constexpr std::int32_t kInstallNoSpace = 4;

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

// Installs into the folder of the dialog's folder field: checks the program's
// own archive whole, creates the folder, extracts the files of the selected
// `languages` into it and, once every file is in place, remembers the folder,
// makes the links whose boxes are checked, registers the uninstaller and
// records the language choice in the product's settings file. A failure
// undoes what the run changed and gives the dialog back as it was before
// "OK". Messages speak `uiLanguage`.
std::int32_t RunInstall(DialogRef dialog, const LanguageEntry* languages, std::int32_t uiLanguage);

// The same for choices made elsewhere; `dialog` may be null when none is open.
// Every step leaves its line in the install log.
std::int32_t RunInstallWith(DialogRef dialog, InstallChoices* choices);
