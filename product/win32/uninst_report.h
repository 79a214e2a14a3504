// The uninstaller's dialogue with the user: the question before, and the
// report of what could not be removed after.
#pragma once

struct UninstallReport {
  int language;           // kUninstallEnglish or kUninstallGerman
  int notRemoved;         // how many things that should have gone stayed
  bool folderKept;        // the installation folder holds files the setup did not install
  wchar_t list[2048];     // one line per thing that stayed
  int listLength;         // UTF-16 units used in `list`
};

// Asks whether to remove the product from `folder`: true for yes.
bool ConfirmUninstall(int language, const char* folder);

// Notes `what` (a path or a registry key, ANSI) as not removed, for the
// report and with the system's reason `errorCode` in the log.
void NoteNotRemoved(UninstallReport& report, const char* what, int errorCode);

// Tells the user that `folder` holds no installation to remove.
void ShowNotInstalled(int language, const char* folder);

// Tells the user what happened to the installation in `folder`.
void ShowReport(const UninstallReport& report, const char* folder);
