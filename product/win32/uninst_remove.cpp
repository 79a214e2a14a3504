// The removal itself: the installed files, the settings file when the setup
// made it, the links, the registry entries; then the copy that removes this
// program's own file and the folder once it has ended.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "install/install_log.h"
#include "platform/disk_paths.h"
#include "platform/error_text.h"
#include "platform/file_search.h"
#include "product/payload_files.h"
#include "product/uninstall_registry.h"
#include "product/worker_arguments.h"
#include "product/win32/uninst_steps.h"
#include "ui/win32/setup_dialog.h"

namespace {

// How long a running product gets to end before its files are removed.
constexpr DWORD kProductEndWaitMs = 10000;
constexpr int kCommandLineBytes = 4 * kPathSize;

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

// Copies this program to the temporary folder and starts the copy on
// `folder`: 0 when the copy runs, 1 when it could not be made or started.
int StartRemovalCopy(const char* folder, const char* logPath) {
  char self[kPathSize];
  char temporary[kPathSize];
  char copy[kPathSize];
  char commandLine[kCommandLineBytes];
  DWORD selfLength = GetModuleFileNameA(nullptr, self, kPathSize);
  DWORD temporaryLength = GetTempPathA(kPathSize, temporary);
  if (selfLength == 0 || selfLength >= kPathSize || temporaryLength == 0 ||
      temporaryLength >= kPathSize) {
    return 1;
  }
  DWORD processId = GetCurrentProcessId();
  int length = std::snprintf(copy, sizeof copy, "%sTvxUninst%lu.exe", temporary,
                             static_cast<unsigned long>(processId));
  if (length <= 0 || length >= kPathSize || !CopyFileA(self, copy, FALSE)) return 1;
  if (ComposeWorkerCommandLine(commandLine, sizeof commandLine, copy, processId, folder, logPath) !=
      0) {
    DeleteFileA(copy);
    return 1;
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // The copy works from the temporary folder: a process's current folder
  // cannot be removed while it runs.
  if (!CreateProcessA(copy, commandLine, nullptr, nullptr, FALSE, 0, nullptr, temporary,
                      &startup, &process)) {
    DeleteFileA(copy);
    return 1;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

// Counts what `folder` holds besides the running uninstaller.
void CountForeign(const FolderEntry& entry, void* context) {
  if (entry.isFolder || lstrcmpiA(entry.name, kUninstaller) != 0) ++*static_cast<int*>(context);
}

bool IsUninstaller(const char* name) { return lstrcmpiA(name, kUninstaller) == 0; }

// Removes the uninstall entry or the remembered folder (`removeEntry`), noting in
// the report what stayed.
void RemoveRegistryEntry(int (*removeEntry)(char* notRemoved, int* systemError), UninstallReport& report) {
  char notRemoved[kRegistryNameSize];
  int systemError = 0;
  if (removeEntry(notRemoved, &systemError) != 0) NoteNotRemoved(report, notRemoved, systemError);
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
  if (DeleteFileA(path)) {
    LogLine({"removed: ", path});
  } else {
    NoteNotRemoved(report, path, OsLastError());
  }
}

bool RemoveEmptyFolder(const char* folder) {
  // RemoveDirectory wants the folder without its trailing separator, and only
  // removes it when nothing is left in it.
  char path[kPathSize];
  if (JoinPath(path, folder, "") != 0) return false;
  std::size_t length = std::strlen(path);
  if (length > 3 && path[length - 1] == '\\') path[length - 1] = '\0';
  if (RemoveDirectoryA(path)) {
    LogLine({"removed folder: ", path});
    return true;
  }
  return !PathExists(path);
}

UninstallPlan PlanRemoval(const char* folder) {
  static InstallRecordTexts texts;
  InstallRecord record = ReadInstallRecord(&texts);
  char mainProgram[kPathSize];
  record.mainProgramPresent = ComposeInstalledPath(mainProgram, folder, kMainExecutable) == 0 &&
                              PathExists(mainProgram);
  return PlanUninstall(folder, record);
}

int RemoveInstallation(const char* folder, int language, const CommandLineOptions& options) {
  UninstallPlan plan = PlanRemoval(folder);
  UninstallReport report{};
  report.language = language;
  EndRunningProduct();

  char path[kPathSize];
  for (int i = 0; i < PayloadFileCount; ++i) {
    // The running program's own file goes last, by its copy.
    if (IsUninstaller(PayloadFiles[i])) continue;
    if (ComposeInstalledPath(path, folder, PayloadFiles[i]) == 0) RemoveInstalledFile(path, report);
  }
  if (ComposeSettingsPath(path, folder) == 0) {
    if (plan.removeSettings) {
      RemoveInstalledFile(path, report);
    } else if (PathExists(path)) {
      LogLine({"kept: ", path, " (the settings file was there before the setup)"});
    }
  }
  RemoveProductLinks(folder, report);
  if (plan.removeRegistration) RemoveRegistryEntry(RemoveUninstallEntry, report);
  if (plan.removeRememberedFolder) RemoveRegistryEntry(RemoveRememberedFolder, report);

  if (ComposeInstalledPath(path, folder, kUninstaller) == 0 && PathExists(path)) {
    if (StartRemovalCopy(folder, options.logGiven ? options.logPath : "") == 0) {
      LogLine({"left to a copy in the temporary folder, once this program has ended: ", path});
    } else {
      NoteNotRemoved(report, path, OsLastError());
    }
  }
  int foreign = 0;
  OsListFolder(folder, CountForeign, &foreign);
  report.folderKept = foreign > 0;
  if (report.folderKept) LogLine({"kept: ", folder, " (it holds files the setup did not install)"});
  if (!options.silent) ShowReport(report, folder);
  return report.notRemoved == 0 ? 0 : 1;
}
