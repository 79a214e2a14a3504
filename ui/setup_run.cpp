/*
 * Drives one setup run from its command line to its exit code. RunSetup calls Run, then logs the
 * outcome and closes the log on every path. Run parses the switches, opens the /LOG= file, and
 * then rejects a bad line, shows the help, refuses a second copy, or picks the unattended or the
 * dialog path. The language switches rewrite the shared LanguageTable flags before either path
 * reads them, and the unattended path hands that table and UiLanguage to the installation.
 */
#include "ui/setup_run.h"

#include <cstring>

#include "common/number_text.h"
#include "common/paths.h"
#include "common/product.h"
#include "install/exit_codes.h"
#include "install/install_log.h"
#include "install/install_sequence.h"
#include "platform/single_instance.h"
#include "resources/resource_ids.h"
#include "ui/dialog_choices.h"
#include "ui/language.h"
#include "ui/language_selection.h"

const char kSetupHelpText[] =
    "Quen Tarvex Lite 3.20 setup\n\n"
    "/S\tinstall without dialog or messages\n"
    "/D=FOLDER\ttarget folder; last on the line, no quotes needed\n"
    "/LANG=LIST\tlanguages, a comma list of de, us, other\n"
    "/NOSTARTMENU\tno Start-menu entry\n"
    "/NODESKTOP\tno desktop icon\n"
    "/LOG=FILE\tappend a log of the run to FILE\n"
    "/?, /HELP\tthis list\n\n"
    "Exit codes: 0 installed, 1602 cancelled, 1603 failed,\n"
    "1618 another setup is running, 1639 bad command line.";

namespace {

// Every copy of this setup program claims this name while it runs.
constexpr char kSetupInstanceName[] = "Quen Tarvex Lite Setup";
constexpr char kAlreadyRunningText[] = "Another copy of the Quen Tarvex Lite setup is already running.";
constexpr char kBadSwitchText[] = "This switch is not understood: ";

// Log wording for exit codes; any code not listed here reads "installation failed".
const char* OutcomeText(int exitCode) {
  switch (exitCode) {
    case kExitSuccess: return "installed";
    case kExitUserCancelled: return "left without installing";
    case kExitAlreadyRunning: return "another copy is running";
    case kExitBadCommandLine: return "command line not understood";
    default: return "installation failed";
  }
}

// "/LANG=" replaces what the probe preset; the rule that the additional
// languages alone are no choice holds as in the dialog.
void ApplyLanguageSwitches(const CommandLineOptions& options) {
  // Without /LANG= the rows keep what the probe preset.
  if (!options.languagesGiven) return;
  int row = 0;
  // Rows and switch flags advance together and stop at the end row or after kLanguageRowCount
  // rows. For example, "/LANG=de" leaves German at 1 and English and the additional languages at
  // 0.
  for (LanguageEntry* entry = LanguageTable; entry->suffix && row < kLanguageRowCount; ++entry, ++row) {
    entry->selected = options.languageChosen[row] ? 1 : 0;
  }
}

int RejectCommandLine(const CommandLineOptions& options) {
  // The failure is logged even in silent mode, where no message box appears.
  LogFailure("command line", options.badSwitch, "not understood");
  if (!options.silent) {
    // Each sizeof counts a terminator, badSwitch fits in kPathSize with its own, and 2 covers
    // "\n\n", so the joined text fits.
    char text[sizeof kBadSwitchText + kPathSize + sizeof kSetupHelpText + 2];
    std::strcpy(text, kBadSwitchText);
    std::strcat(text, options.badSwitch);
    std::strcat(text, "\n\n");
    std::strcat(text, kSetupHelpText);
    OsMessageBox(nullptr, text, kTitlePrefix, kMessageError);
  }
  return kExitBadCommandLine;
}

int RunUnattended(const CommandLineOptions& options, const SetupFrontEnd& frontEnd) {
  CutFileStem();
  InstallChoices choices = {};
  // The default folder comes first so that /D= can replace it.
  GetDefaultTargetFolder(choices.folder, LanguageTable);
  if (options.folderGiven) std::strcpy(choices.folder, options.folder);
  ApplyLanguageSwitches(options);
  // Without a dialog only the flags change; the interface language stays
  // unset, so the extraction shows no message either.
  EnsureLanguageChosen(nullptr);
  choices.startMenuEntry = !options.noStartMenu;
  choices.desktopLink = !options.noDesktop;
  choices.languages = LanguageTable;
  choices.uiLanguage = UiLanguage;
  choices.quiet = true;
  if (frontEnd.closeRunningProduct) frontEnd.closeRunningProduct();
  // With a null dialog and `quiet` set, the installation runs with no window to report to.
  return ExitCodeOfInstall(RunInstallWith(nullptr, &choices));
}

int Run(const char* arguments, const SetupFrontEnd& frontEnd, CommandLineOptions& options) {
  const int parsed = ParseCommandLine(arguments, &options);
  // The log is opened before the first LogLine so that even a rejected command line is recorded.
  if (options.logGiven) OpenInstallLog(options.logPath);
  LogLine({kProductName, " ", kVersion, " setup, command line: ", arguments});
  if (parsed != kCommandLineOk) return RejectCommandLine(options);
  if (options.help) {
    OsMessageBox(nullptr, kSetupHelpText, kTitlePrefix, kMessageInformation);
    return kExitSuccess;
  }
  // Only runs that go on to install claim the instance name; bad command lines and /? have already
  // returned.
  if (OsClaimSingleInstance(kSetupInstanceName) != 0) {
    LogFailure("start", kProductName, "another copy of this setup is already running");
    if (!options.silent) OsMessageBox(nullptr, kAlreadyRunningText, kTitlePrefix, kMessageError);
    return kExitAlreadyRunning;
  }
  LogLine({options.silent ? "mode: unattended" : "mode: dialog"});
  return options.silent ? RunUnattended(options, frontEnd) : frontEnd.runDialog(options);
}

}  // namespace

int RunSetup(const char* arguments, const SetupFrontEnd& frontEnd) {
  CommandLineOptions options;
  // A null command line becomes "" so that parsing and the log line both get text.
  const int exitCode = Run(arguments ? arguments : "", frontEnd, options);
  char number[kDecimalTextSize];
  FormatDecimal(static_cast<unsigned>(exitCode), number);
  // A successful /? would otherwise be logged as "installed".
  const char* outcome = options.help && exitCode == kExitSuccess ? "switches listed" : OutcomeText(exitCode);
  LogLine({"outcome: ", outcome, ", exit code ", number});
  CloseInstallLog();
  return exitCode;
}

void PresetDialogFromSwitches(DialogRef dialog, const CommandLineOptions& options) {
  // The folder text is set before the presets, which do not touch it.
  if (options.folderGiven) OsSetItemText(dialog, IDC_FOLDER, options.folder);
  // The switch languages go into LanguageTable before PresetChoices, so its check marks and its
  // interface language follow them.
  ApplyLanguageSwitches(options);
  PresetChoices(dialog);
  // PresetChoices has just checked both shortcut boxes, so the /NO switches can only clear them
  // afterwards.
  if (options.noStartMenu) OsCheckButton(dialog, IDC_START_MENU_LINK, kUnchecked);
  if (options.noDesktop) OsCheckButton(dialog, IDC_DESKTOP_LINK, kUnchecked);
}
