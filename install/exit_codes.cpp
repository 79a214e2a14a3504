/*
 * Maps install results and leaving the dialog onto the setup program's exit codes.
 */
#include "install/exit_codes.h"

#include "install/install_sequence.h"

int ExitCodeOfInstall(std::int32_t installResult) {
  return installResult == kInstallDone ? kExitSuccess : kExitFailed;
}

int ExitCodeOfLeaving(bool installFailed) {
  return installFailed ? kExitFailed : kExitUserCancelled;
}
