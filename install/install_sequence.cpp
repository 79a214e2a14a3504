#include "install/install_sequence.h"

#include <cstring>

#include "archive/extract.h"
#include "common/paths.h"
#include "common/product.h"
#include "common/registry_names.h"
#include "install/extract_payload.h"
#include "install/install_log.h"
#include "install/install_messages.h"
#include "install/language_setting.h"
#include "install/registry_values.h"
#include "install/shell_links.h"
#include "install/target_files.h"
#include "install/uninstall_entry.h"
#include "platform/cursor.h"
#include "platform/disk_paths.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "resources/resource_ids.h"

namespace {

// The longest text composed from the folder is the silent uninstall command:
// '"', folder, '\', "UnInst.exe", '"', " /S". The executable's name and the
// settings file's ("TVXLT.INI") are shorter.
static_assert(sizeof kUninstaller >= sizeof kMainExecutable);
constexpr std::size_t kRoomAfterFolder =
    1 + 1 + (sizeof kUninstaller - 1) + (sizeof kQuietUninstallSwitch - 1);

// Room for the settings value as the log shows it.
constexpr int kSettingsValueSize = 16;

// A folder whose paths would not fit is refused before anything is created
// or written, rather than left half installed.
bool LeavesRoomForInstalledPaths(const char* folder) {
  return std::strlen(folder) + kRoomAfterFolder < static_cast<std::size_t>(kPathSize);
}

void ShowCannotCreatePath(DialogRef dialog, const InstallChoices& choices) {
  const char* text = CannotCreatePathText(choices.uiLanguage);
  if (text && !choices.quiet) OsMessageBox(dialog, text, choices.folder, kMessageError);
}

// "de, us, other" for the selected rows of the LanguageTable.
void LogLanguages(const LanguageEntry* languages) {
  char list[32] = "";
  int row = 0;
  for (const LanguageEntry* entry = languages; entry->suffix && row < kLanguageRowCount;
       ++entry, ++row) {
    if (!entry->selected) continue;
    if (list[0]) std::strcat(list, ", ");
    std::strcat(list, kLanguageWords[row]);
  }
  LogLine({"languages: ", list[0] ? list : "none"});
}

// The drive's allocation unit when the drive cannot tell it.
constexpr std::uint32_t kAssumedUnitBytes = 4096;

// Results of NearestExistingFolder.
constexpr int kFolderFound = 0;
constexpr int kFileInTheWay = 1;  // the nearest thing there is a file
constexpr int kNothingThere = 2;  // not even the drive or share

// The nearest folder at or above `folder` that exists, into `existing`
// (kPathSize bytes).
int NearestExistingFolder(const char* folder, char* existing) {
  std::strcpy(existing, folder);
  const std::size_t root = static_cast<std::size_t>(FolderRootLength(existing));
  for (;;) {
    std::uint32_t attributes = 0;
    if (OsGetFileAttributes(existing, &attributes) == 0) {
      return (attributes & kAttrDirectory) ? kFolderFound : kFileInTheWay;
    }
    const std::size_t length = std::strlen(existing);
    if (length <= root) return kNothingThere;
    CutLastPathComponent(existing);
    if (std::strlen(existing) >= length) return kNothingThere;
  }
}

// A folder the files may go to: a full path on a drive that is there, with
// room for the paths of the installed files, and no file standing at it or
// in its way. 0, or nonzero with the reason logged; nothing is created.
int CheckFolder(const char* folder) {
  const char* reason = nullptr;
  char existing[kPathSize];
  std::uint32_t attributes = 0;
  if (!OsIsFullPath(folder)) {
    reason = "not a full path with a drive letter or a share";
  } else if (!LeavesRoomForInstalledPaths(folder)) {
    reason = "too long for the paths of the installed files";
  } else if (OsGetFileAttributes(folder, &attributes) == 0 && !(attributes & kAttrDirectory)) {
    reason = "a file of that name exists";
  } else {
    const int nearest = NearestExistingFolder(folder, existing);
    if (nearest == kFileInTheWay) reason = "a file stands in the folder's path";
    if (nearest == kNothingThere) reason = "neither the folder nor its drive can be found";
  }
  if (!reason) return 0;
  LogFailure("target folder", folder, reason);
  return 1;
}

// The free space of the folder's drive (asked of the nearest folder there
// is) against the room the chosen files take; the payload is checked whole
// on the way. kInstallDone, or the failure, shown and logged.
std::int32_t CheckPayloadAndSpace(DialogRef dialog, const char* ownFile, const InstallChoices& choices) {
  char existing[kPathSize];
  std::uint64_t freeBytes = 0;
  std::uint32_t unitBytes = kAssumedUnitBytes;
  const bool freeKnown = NearestExistingFolder(choices.folder, existing) == kFolderFound &&
                         OsGetFreeSpace(existing, &freeBytes, &unitBytes) == 0;
  std::uint64_t neededBytes = 0;
  if (CheckPayload(dialog, ownFile, choices, kArchivePassword, unitBytes, &neededBytes) != kExtractOk) {
    return kInstallExtractFailed;
  }
  LogLine({"setup file checked: every file is intact"});
  if (!freeKnown || neededBytes <= freeBytes) return kInstallDone;
  char text[kSpaceTextSize];
  if (ComposeNotEnoughSpaceText(kUiEnglish, neededBytes, freeBytes, text)) {
    LogFailure("disk space", choices.folder, text);
  }
  if (ComposeNotEnoughSpaceText(choices.uiLanguage, neededBytes, freeBytes, text) && !choices.quiet) {
    OsMessageBox(dialog, text, choices.folder, kMessageError);
  }
  return kInstallNoSpace;
}

// Makes the folder and extracts into it; a failure undoes every change of
// the run. kInstallDone, or the failure, shown and logged.
std::int32_t PlaceFiles(DialogRef dialog, const char* ownFile, const InstallChoices& choices, char* folder) {
  TargetFiles files;
  StartTargetFiles(&files, folder);
  if (MakeTargetFolder(&files, folder) != 0) {
    if (files.lastFailure.reason) {
      LogFailure("create folder", folder, files.lastFailure.reason);
    } else {
      LogSystemFailure("create folder", folder, files.lastFailure.error);
    }
    RollBackTargetFiles(&files);
    ShowCannotCreatePath(dialog, choices);
    return kInstallFolderRefused;
  }
  LogLine({files.journal.count > 0 ? "folder created: " : "folder exists: ", folder});
  if (ExtractPayload(dialog, ownFile, folder, choices, kArchivePassword, &files) != kExtractOk) {
    RollBackTargetFiles(&files);
    LogLine({"rolled back: the folder is as it was before the run"});
    return kInstallExtractFailed;
  }
  KeepTargetFiles(&files);
  return kInstallDone;
}

// The dialog while the files go in: the progress line instead of the link
// boxes; and back as it was before "OK" after a failure.
void ShowProgressLine(DialogRef dialog) {
  OsShowItem(dialog, IDC_START_MENU_LINK, false);
  OsShowItem(dialog, IDC_DESKTOP_LINK, false);
  OsShowItem(dialog, IDC_PROGRESS, true);
}

void ShowChoicesAgain(DialogRef dialog) {
  OsSetItemText(dialog, IDC_PROGRESS, "");
  OsShowItem(dialog, IDC_PROGRESS, false);
  OsShowItem(dialog, IDC_START_MENU_LINK, true);
  OsShowItem(dialog, IDC_DESKTOP_LINK, true);
}

void RecordLanguageSetting(const char* settingsPath, const LanguageEntry* languages) {
  UpdateLanguageSetting(settingsPath, languages);
  char value[kSettingsValueSize];
  OsReadProfileString(kSettingsSection, kSettingsKey, "", value, kSettingsValueSize, settingsPath);
  if (value[0]) {
    LogLine({"settings file: ", settingsPath, ": [", kSettingsSection, "] ", kSettingsKey, "=", value});
  } else {
    LogLine({"settings file: ", settingsPath, ": no ", kSettingsKey, " recorded"});
  }
}

// Steps after a successful extraction into `folder` (ending in '\'); none of
// them changes the result.
void FinishInstallation(const InstallChoices& choices, const char* folder) {
  char composed[kPathSize];
  JoinPath(composed, folder, kMainExecutable);
  // The shell-link object needs OLE, which is kept only for the link steps.
  OsInitializeOle();
  if (choices.startMenuEntry) CreateStartMenuEntry(folder);
  if (choices.desktopLink) CreateDesktopLink(composed);
  OsUninitializeOle();

  JoinPath(composed, folder, kUninstaller);
  const bool settingsOwnedBefore = SettingsCreatedByEarlierRun(composed);
  RegisterUninstall(composed);

  JoinPath(composed, folder, FileStem);
  JoinPath(composed, composed, kSettingsExtension);
  bool settingsExisted = PathExists(composed);
  RecordLanguageSetting(composed, choices.languages);
  RecordSettingsCreated(settingsExisted ? settingsOwnedBefore : PathExists(composed));
}

}  // namespace

std::int32_t RunInstall(DialogRef dialog, const LanguageEntry* languages, std::int32_t uiLanguage) {
  InstallChoices choices = {};
  choices.languages = languages;
  choices.uiLanguage = uiLanguage;
  OsGetItemText(dialog, IDC_FOLDER, choices.folder, kPathSize);
  // The dialog handles no clicks while the sequence runs, so the boxes read
  // now are the boxes the links are made by.
  choices.startMenuEntry = OsIsButtonChecked(dialog, IDC_START_MENU_LINK) == kChecked;
  choices.desktopLink = OsIsButtonChecked(dialog, IDC_DESKTOP_LINK) == kChecked;
  return RunInstallWith(dialog, &choices);
}

std::int32_t RunInstallWith(DialogRef dialog, InstallChoices* choices) {
  char* folder = choices->folder;
  LogLine({"target folder: ", folder});
  if (folder[0] == '\0') {
    LogFailure("target folder", "(none)", "the folder is empty");
    ShowCannotCreatePath(dialog, *choices);
    return kInstallNoFolder;
  }
  LogLanguages(choices->languages);

  CursorRef previousCursor = OsSetWaitCursor();
  OsFailCriticalErrors();
  if (CheckFolder(folder) != 0) {
    OsRestoreCursor(previousCursor);
    ShowCannotCreatePath(dialog, *choices);
    return kInstallFolderRefused;
  }

  char ownFile[kPathSize];
  OsGetOwnFilePath(ownFile, kPathSize);
  char typed[kPathSize];
  std::strcpy(typed, folder);
  ShowProgressLine(dialog);
  std::int32_t result = CheckPayloadAndSpace(dialog, ownFile, *choices);
  if (result == kInstallDone) result = PlaceFiles(dialog, ownFile, *choices, folder);
  // The dialog stays open after a failure; it must not look busy meanwhile.
  OsRestoreCursor(previousCursor);
  if (result != kInstallDone) {
    ShowChoicesAgain(dialog);
    return result;
  }

  // Only an installation whose files are all in place is remembered.
  OsSetItemText(dialog, IDC_PROGRESS, "");
  SaveTargetFolder(typed);
  AppendBackslash(folder, kPathSize);  // room was made sure of above
  FinishInstallation(*choices, folder);

  if (!choices->quiet) {
    char message[kPathSize];
    JoinPath(message, kProductName, kInstalledText);
    OsMessageBox(dialog, message, kTitlePrefix, kMessageInformation);
  }
  return kInstallDone;
}
