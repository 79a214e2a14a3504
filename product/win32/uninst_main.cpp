// UnInst.exe: removes Quen Tarvex Lite from the folder it sits in.
//
// A running program cannot delete its own file on Windows. So after the user
// agrees, the uninstaller copies itself to the temporary folder and starts the
// copy with "/remove <its process id> <folder>", then ends. The copy waits for
// it to end, removes the installation, UnInst.exe included, and has its own
// file deleted at the next restart (a temporary file is all that remains).
#include <windows.h>

#include <cstdio>

#include "common/paths.h"
#include "common/product.h"
#include "platform/disk_paths.h"
#include "product/uninstall_plan.h"
#include "product/worker_arguments.h"
#include "product/win32/own_files.h"
#include "product/win32/uninst_report.h"
#include "product/win32/uninst_steps.h"

namespace {

// How long the copy waits for the original to end before it starts anyway
// (UnInst.exe itself is then reported as not removed).
constexpr DWORD kParentWaitMs = 30000;
constexpr int kCommandLineBytes = 3 * kPathSize;

enum ExitCode {
  kRemoved = 0,
  kNotAllRemoved = 1,
  kCancelled = 2,
  kBadArguments = 3,
  kNotInstalled = 4,
};

int ExitCodeOf(int removal) {
  if (removal == 0) return kRemoved;
  return removal == 1 ? kNotAllRemoved : kNotInstalled;
}

int LanguageOfInstallation(const char* folder) {
  char code[16];
  ReadLanguageSetting(folder, code, sizeof code);
  return UninstallLanguageFor(code);
}

// Copies this program to the temporary folder and starts the copy on
// `folder`: 0 when the copy runs, 1 when it could not be made or started.
int StartRemovalCopy(const char* folder) {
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
  if (ComposeWorkerCommandLine(commandLine, sizeof commandLine, copy, processId, folder) != 0) {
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

int RunRemovalCopy(const WorkerArguments& arguments) {
  char uninstaller[kPathSize];
  if (!IsAbsoluteFolder(arguments.folder) ||
      ComposeInstalledPath(uninstaller, arguments.folder, kUninstaller) != 0 ||
      !PathExists(uninstaller)) {
    return kBadArguments;
  }
  // This copy cannot delete itself while it runs; Windows does at its next start.
  char self[kPathSize];
  DWORD selfLength = GetModuleFileNameA(nullptr, self, kPathSize);
  if (selfLength > 0 && selfLength < kPathSize) {
    MoveFileExA(self, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
  HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, arguments.parentProcessId);
  if (parent) {
    WaitForSingleObject(parent, kParentWaitMs);
    CloseHandle(parent);
  }
  return ExitCodeOf(RemoveInstallation(arguments.folder, LanguageOfInstallation(arguments.folder)));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  WorkerArguments arguments;
  if (ParseWorkerArguments(GetCommandLineA(), &arguments) == 0) return RunRemovalCopy(arguments);

  char folder[kPathSize];
  ReadOwnFolder(folder);
  if (!IsAbsoluteFolder(folder)) return kBadArguments;
  int language = LanguageOfInstallation(folder);
  if (!PlanRemoval(folder).installationFound) {
    ShowNotInstalled(language, folder);
    return kNotInstalled;
  }
  if (!ConfirmUninstall(language, folder)) return kCancelled;
  if (StartRemovalCopy(folder) == 0) return kRemoved;
  // No copy could run: remove what can be removed from here; this program's
  // own file then shows up in the report as not removed.
  return ExitCodeOf(RemoveInstallation(folder, language));
}
