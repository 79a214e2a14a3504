#include "install/install_sequence.h"

#include <cstring>

#include "archive/extract.h"
#include "common/paths.h"
#include "common/product.h"
#include "install/extract_payload.h"
#include "install/install_messages.h"
#include "install/language_setting.h"
#include "install/registry_values.h"
#include "install/shell_links.h"
#include "install/uninstall_entry.h"
#include "platform/cursor.h"
#include "platform/disk_paths.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "resources/resource_ids.h"

namespace {

// The longest text composed from the folder is the quoted uninstall command:
// '"', folder, '\', "UnInst.exe", '"'. The executable's name and the
// settings file's ("TVXLT.INI") are shorter.
static_assert(sizeof kUninstaller >= sizeof kMainExecutable);
constexpr std::size_t kRoomAfterFolder = 1 + (sizeof kUninstaller - 1) + 2;

// A folder whose paths would not fit is refused before anything is created
// or written, rather than left half installed.
bool LeavesRoomForInstalledPaths(const char* folder) {
  return std::strlen(folder) + kRoomAfterFolder < static_cast<std::size_t>(kPathSize);
}

void ShowCannotCreatePath(DialogRef dialog, const char* folder, std::int32_t uiLanguage) {
  const char* text = CannotCreatePathText(uiLanguage);
  if (text) OsMessageBox(dialog, text, folder, kMessageError);
}

// Steps after a successful extraction into `folder` (ending in '\'); none of
// them changes the result.
void FinishInstallation(DialogRef dialog, const char* folder, const LanguageEntry* languages) {
  char composed[kPathSize];
  JoinPath(composed, folder, kMainExecutable);
  // The shell-link object needs OLE, which is kept only for the link steps.
  OsInitializeOle();
  if (OsIsButtonChecked(dialog, IDC_START_MENU_LINK) == kChecked) CreateStartMenuEntry(folder);
  if (OsIsButtonChecked(dialog, IDC_DESKTOP_LINK) == kChecked) CreateDesktopLink(composed);
  OsUninitializeOle();

  JoinPath(composed, folder, kUninstaller);
  const bool settingsOwnedBefore = SettingsCreatedByEarlierRun(composed);
  RegisterUninstall(composed);

  JoinPath(composed, folder, FileStem);
  JoinPath(composed, composed, kSettingsExtension);
  bool settingsExisted = PathExists(composed);
  UpdateLanguageSetting(composed, languages);
  RecordSettingsCreated(settingsExisted ? settingsOwnedBefore : PathExists(composed));
}

}  // namespace

std::int32_t RunInstall(DialogRef dialog, const LanguageEntry* languages, std::int32_t uiLanguage) {
  char folder[kPathSize];
  OsGetItemText(dialog, IDC_FOLDER, folder, kPathSize);
  if (folder[0] == '\0') return kInstallNoFolder;

  CursorRef previousCursor = OsSetWaitCursor();
  OsFailCriticalErrors();
  if (!LeavesRoomForInstalledPaths(folder) ||
      (!PathExists(folder) && CreateFolderTree(folder) != kFolderTreeCreated)) {
    OsRestoreCursor(previousCursor);
    ShowCannotCreatePath(dialog, folder, uiLanguage);
    return kInstallFolderRefused;
  }

  char ownFile[kPathSize];
  OsGetOwnFilePath(ownFile, kPathSize);
  SaveTargetFolder(folder);
  OsShowItem(dialog, IDC_START_MENU_LINK, false);
  OsShowItem(dialog, IDC_DESKTOP_LINK, false);
  OsShowItem(dialog, IDC_PROGRESS, true);

  std::int32_t extracted = ExtractPayload(dialog, ownFile, folder, languages, uiLanguage, kArchivePassword);
  // The dialog stays open after a failure; it must not look busy meanwhile.
  OsRestoreCursor(previousCursor);
  if (extracted != kExtractOk) return kInstallExtractFailed;

  AppendBackslash(folder, kPathSize);  // room was made sure of above
  OsSetItemText(dialog, IDC_PROGRESS, "");
  FinishInstallation(dialog, folder, languages);

  char message[kPathSize];
  JoinPath(message, kProductName, kInstalledText);
  OsMessageBox(dialog, message, kTitlePrefix, kMessageInformation);
  return kInstallDone;
}
