// UnInst.exe: removes Quen Tarvex Lite from the folder it sits in.
//
// A running program cannot delete its own file on Windows. So the uninstaller
// removes everything else itself, reports, and exits with the code that tells
// what happened; just before, it copies itself to the temporary folder and
// starts the copy with "/remove <its process id> <folder>". The copy waits for
// it to end, deletes UnInst.exe and the folder when nothing else is left in
// it, and has its own file deleted at the next restart (a temporary file is
// all that remains).
//
// "/S" removes without asking and without any message box; "/LOG=FILE"
// appends what was removed and what was kept to FILE.
#include <windows.h>

#include <cstdio>

#include "common/number_text.h"
#include "common/paths.h"
#include "common/product.h"
#include "install/exit_codes.h"
#include "install/install_log.h"
#include "platform/disk_paths.h"
#include "platform/error_text.h"
#include "product/uninstall_plan.h"
#include "product/worker_arguments.h"
#include "product/win32/own_files.h"
#include "product/win32/uninst_report.h"
#include "product/win32/uninst_steps.h"
#include "ui/command_line.h"

namespace {

constexpr char kHelpText[] =
    "UnInst.exe removes Quen Tarvex Lite from its folder.\n\n"
    "/S\tremove without questions or messages\n"
    "/LOG=FILE\tappend what was removed and kept to FILE\n\n"
    "Exit codes: 0 removed, 1602 answered no, 1603 something stayed,\n"
    "1605 nothing installed here, 1639 bad command line.";

const char* OutcomeText(int exitCode) {
  switch (exitCode) {
    case kExitSuccess: return "removed";
    case kExitUserCancelled: return "answered no, nothing removed";
    case kExitNotInstalled: return "no installation in this folder";
    case kExitBadCommandLine: return "command line not understood";
    default: return "something could not be removed";
  }
}

// The copy: once the original has ended, its file and the folder can go.
int FinishRemoval(const WorkerArguments& arguments) {
  char uninstaller[kPathSize];
  if (!IsAbsoluteFolder(arguments.folder) ||
      ComposeInstalledPath(uninstaller, arguments.folder, kUninstaller) != 0 ||
      !PathExists(uninstaller)) {
    return kExitBadCommandLine;
  }
  // This copy cannot delete itself while it runs; Windows does at its next start.
  char self[kPathSize];
  DWORD selfLength = GetModuleFileNameA(nullptr, self, kPathSize);
  if (selfLength > 0 && selfLength < kPathSize) {
    MoveFileExA(self, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
  // The original ends right after its report; until then its file is in use.
  HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, arguments.parentProcessId);
  if (parent) {
    WaitForSingleObject(parent, INFINITE);
    CloseHandle(parent);
  }
  if (arguments.logPath[0]) OpenInstallLog(arguments.logPath);
  UninstallReport report{};
  RemoveInstalledFile(uninstaller, report);
  RemoveEmptyFolder(arguments.folder);
  CloseInstallLog();
  return report.notRemoved == 0 ? kExitSuccess : kExitFailed;
}

int LanguageOfInstallation(const char* folder) {
  char code[16];
  ReadLanguageSetting(folder, code, sizeof code);
  return UninstallLanguageFor(code);
}

// The switches of the setup program that mean nothing here are refused.
bool FitsTheUninstaller(const CommandLineOptions& options) {
  return !options.folderGiven && !options.languagesGiven && !options.noStartMenu &&
         !options.noDesktop;
}

int Uninstall(const char* arguments, CommandLineOptions& options) {
  if (ParseCommandLine(arguments, &options) != kCommandLineOk || !FitsTheUninstaller(options)) {
    LogFailure("command line", options.badSwitch[0] ? options.badSwitch : arguments, "not understood");
    if (!options.silent) MessageBoxA(nullptr, kHelpText, kUninstaller, MB_OK | MB_ICONERROR);
    return kExitBadCommandLine;
  }
  if (options.help) {
    MessageBoxA(nullptr, kHelpText, kUninstaller, MB_OK | MB_ICONINFORMATION);
    return kExitSuccess;
  }
  char folder[kPathSize];
  ReadOwnFolder(folder);
  LogLine({"installation folder: ", folder});
  if (!IsAbsoluteFolder(folder)) {
    LogFailure("find the installation", folder, "not a full folder path");
    return kExitFailed;
  }
  int language = LanguageOfInstallation(folder);
  if (!PlanRemoval(folder).installationFound) {
    LogFailure("find the installation", folder, "no installation of Quen Tarvex Lite here");
    if (!options.silent) ShowNotInstalled(language, folder);
    return kExitNotInstalled;
  }
  if (!options.silent && !ConfirmUninstall(language, folder)) return kExitUserCancelled;
  return RemoveInstallation(folder, language, options) == 0 ? kExitSuccess : kExitFailed;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  WorkerArguments worker;
  if (ParseWorkerArguments(GetCommandLineA(), &worker) == 0) return FinishRemoval(worker);

  CommandLineOptions options;
  // The log is wanted from the first line on, before the rest is judged.
  ParseCommandLine(arguments, &options);
  if (options.logGiven) OpenInstallLog(options.logPath);
  LogLine({"Quen Tarvex Lite uninstaller, command line: ", arguments});
  const int exitCode = Uninstall(arguments, options);
  char number[kDecimalTextSize];
  FormatDecimal(static_cast<unsigned>(exitCode), number);
  LogLine({"outcome: ", OutcomeText(exitCode), ", exit code ", number});
  CloseInstallLog();
  return exitCode;
}
