// Exit codes of the setup program and the uninstaller: the values of the
// Windows-installer convention that deployment tools already understand.
#pragma once
#include <cstdint>

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUserCancelled = 1602;   // left without installing, or answered no
inline constexpr int kExitFailed = 1603;          // a step failed; the log names it
inline constexpr int kExitNotInstalled = 1605;    // the uninstaller found no installation
inline constexpr int kExitAlreadyRunning = 1618;  // another copy of the setup runs
inline constexpr int kExitBadCommandLine = 1639;

// The exit code of a run of the install sequence (a RunInstallResult).
int ExitCodeOfInstall(std::int32_t installResult);

// The exit code when the user leaves the dialog: an attempt that failed
// before still counts as a failure, not as a choice not to install.
int ExitCodeOfLeaving(bool installFailed);
