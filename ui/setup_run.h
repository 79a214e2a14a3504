// One run of the setup program, from its command line to its exit code: the
// dialog as always, or an unattended installation, with an optional log.
#pragma once

#include "platform/dialog.h"
#include "ui/command_line.h"

// What only the platform's user interface can do.
struct SetupFrontEnd {
  // Runs the dialog with the switches as presets; returns the exit code.
  int (*runDialog)(const CommandLineOptions& options);
  // Asks running copies of the product to end, as the dialog does when it opens.
  void (*closeRunningProduct)();
};

// Reads `arguments` (the command line after the program name) and runs:
// a bad command line ends at once (kExitBadCommandLine), "/?" lists the
// switches (kExitSuccess), a second copy ends at once (kExitAlreadyRunning),
// "/S" installs without a dialog or any message box, anything else opens the
// dialog. "/LOG=" logs the whole run. Returns the exit code.
int RunSetup(const char* arguments, const SetupFrontEnd& frontEnd);

// The dialog's choices as the switches preset them, when it opens: folder,
// languages and shortcut boxes (after the probe and the usual presets).
void PresetDialogFromSwitches(DialogRef dialog, const CommandLineOptions& options);

// The text of the "/?" message box.
extern const char kSetupHelpText[];
