// The removal itself: the installed files, the settings file when the setup
// made it, the links, the registry entries, and the folder when it is empty.
#include <windows.h>

#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "platform/disk_paths.h"
#include "product/payload_files.h"
#include "product/uninstall_registry.h"
#include "product/win32/uninst_steps.h"
#include "ui/win32/setup_dialog.h"

namespace {

// How long a running product gets to end before its files are removed.
constexpr DWORD kProductEndWaitMs = 10000;

// A running product holds TVXLT.EXE and TVXTEXT.DLL open: it is asked to end
// as the setup asks it, and its process is given time to go.
void EndRunningProduct() {
  HWND window = FindWindowA(kProductWindowClass, nullptr);
  if (!window) return;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  CloseRunningProduct();
  if (process) {
    WaitForSingleObject(process, kProductEndWaitMs);
    CloseHandle(process);
  }
}

// Removes the uninstall entry or the remembered folder (`removeEntry`), noting in
// the report what stayed.
void RemoveRegistryEntry(int (*removeEntry)(char* notRemoved), UninstallReport& report) {
  char notRemoved[kRegistryNameSize];
  if (removeEntry(notRemoved) != 0) NoteNotRemoved(report, notRemoved);
}

}  // namespace

void RemoveInstalledFile(const char* path, UninstallReport& report) {
  DWORD attributes = GetFileAttributesA(path);
  // Not there (a language that was not chosen), or a folder of the user's that
  // happens to carry the name: nothing of ours to remove.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  if (!DeleteFileA(path)) NoteNotRemoved(report, path);
}

UninstallPlan PlanRemoval(const char* folder) {
  static InstallRecordTexts texts;
  InstallRecord record = ReadInstallRecord(&texts);
  char mainProgram[kPathSize];
  record.mainProgramPresent = ComposeInstalledPath(mainProgram, folder, kMainExecutable) == 0 &&
                              PathExists(mainProgram);
  return PlanUninstall(folder, record);
}

int RemoveInstallation(const char* folder, int language) {
  UninstallPlan plan = PlanRemoval(folder);
  if (!plan.installationFound) {
    ShowNotInstalled(language, folder);
    return 2;
  }
  UninstallReport report{};
  report.language = language;
  EndRunningProduct();

  char path[kPathSize];
  for (int i = 0; i < PayloadFileCount; ++i) {
    if (ComposeInstalledPath(path, folder, PayloadFiles[i]) == 0) {
      RemoveInstalledFile(path, report);
    }
  }
  if (plan.removeSettings && ComposeSettingsPath(path, folder) == 0) {
    RemoveInstalledFile(path, report);
  }
  RemoveProductLinks(folder, report);
  if (plan.removeRegistration) RemoveRegistryEntry(RemoveUninstallEntry, report);
  if (plan.removeRememberedFolder) RemoveRegistryEntry(RemoveRememberedFolder, report);

  // RemoveDirectory wants the folder without its trailing separator, and only
  // removes it when nothing is left in it.
  if (JoinPath(path, folder, "") == 0) {
    std::size_t length = std::strlen(path);
    if (length > 3 && path[length - 1] == '\\') path[length - 1] = '\0';
    report.folderKept = !RemoveDirectoryA(path) && PathExists(path);
  }
  ShowReport(report, folder);
  return report.notRemoved == 0 ? 0 : 1;
}
