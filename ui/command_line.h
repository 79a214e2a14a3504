// The command line of the setup program and of its uninstaller: switches for
// unattended runs, read from the text after the program name.
#pragma once

#include "common/languages.h"
#include "common/product.h"

// What ParseCommandLine returns.
inline constexpr int kCommandLineOk = 0;
inline constexpr int kCommandLineBad = 1;  // `badSwitch` names what was not understood


struct CommandLineOptions {
  bool silent;        // /S: no dialog, no message box
  bool help;          // /? or /HELP: list the switches and end
  bool noStartMenu;   // /NOSTARTMENU
  bool noDesktop;     // /NODESKTOP
  bool folderGiven;   // /D=
  bool languagesGiven;                     // /LANG=
  bool languageChosen[kLanguageRowCount];  // "de", "us", "other" in LanguageTable order
  bool logGiven;      // /LOG=
  char folder[kPathSize];     // the /D= folder, without quotes
  char logPath[kPathSize];    // the /LOG= file, without quotes
  char badSwitch[kPathSize];  // the first switch not understood, as written (cut to fit)
};

// Reads `arguments` (the command line after the program name) into `options`.
// Switches start with '/' or '-', match without regard to case and come in
// any order, blank-separated; quotes group blanks into one switch. "/D=" ends
// the line: the rest of it is the folder, blanks included, in quotes or not.
// kCommandLineOk, or kCommandLineBad for an unknown switch, an empty value,
// a value too long for a path, or a "/LANG=" list with an unknown word or
// none at all. The switches after a bad one are still read (a later "/S"
// still counts); `badSwitch` names the first bad one.
int ParseCommandLine(const char* arguments, CommandLineOptions* options);
