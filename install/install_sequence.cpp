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
#include "install/uninstall_entry.h"
#include "platform/cursor.h"
#include "platform/disk_paths.h"
#include "platform/error_text.h"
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

// Creates the folder when it is missing: 0, or nonzero with the failure logged.
int PrepareFolder(const char* folder) {
  if (!LeavesRoomForInstalledPaths(folder)) {
    LogFailure("create folder", folder, "too long for the paths of the installed files");
    return 1;
  }
  if (PathExists(folder)) {
    LogLine({"folder exists: ", folder});
    return 0;
  }
  if (CreateFolderTree(folder) != kFolderTreeCreated) {
    LogSystemFailure("create folder", folder, OsLastError());
    return 1;
  }
  LogLine({"folder created: ", folder});
  return 0;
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
    return kInstallNoFolder;
  }
  LogLanguages(choices->languages);

  CursorRef previousCursor = OsSetWaitCursor();
  OsFailCriticalErrors();
  if (PrepareFolder(folder) != 0) {
    OsRestoreCursor(previousCursor);
    ShowCannotCreatePath(dialog, *choices);
    return kInstallFolderRefused;
  }

  char ownFile[kPathSize];
  OsGetOwnFilePath(ownFile, kPathSize);
  SaveTargetFolder(folder);
  OsShowItem(dialog, IDC_START_MENU_LINK, false);
  OsShowItem(dialog, IDC_DESKTOP_LINK, false);
  OsShowItem(dialog, IDC_PROGRESS, true);

  std::int32_t extracted = ExtractPayload(dialog, ownFile, folder, *choices, kArchivePassword);
  // The dialog stays open after a failure; it must not look busy meanwhile.
  OsRestoreCursor(previousCursor);
  if (extracted != kExtractOk) return kInstallExtractFailed;

  AppendBackslash(folder, kPathSize);  // room was made sure of above
  OsSetItemText(dialog, IDC_PROGRESS, "");
  FinishInstallation(*choices, folder);

  if (!choices->quiet) {
    char message[kPathSize];
    JoinPath(message, kProductName, kInstalledText);
    OsMessageBox(dialog, message, kTitlePrefix, kMessageInformation);
  }
  return kInstallDone;
}
