/*
 * Makes a shell link to one file of the installation and leaves a log line for it.
 * CreateLinkToInstalledFile builds the target, the link file and the working folder, then passes
 * them to CreateLoggedShellLink, which logs either the link made or the system's reason.
 */
#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "install/install_log.h"
#include "install/shell_links.h"
#include "platform/disk_paths.h"
#include "platform/shell.h"

void CreateLinkToInstalledFile(const char* linkName, const char* fileName, const char* linkFolder,
                               const char* installFolder) {
  // A missing or empty name makes no link and logs nothing.
  if (!linkName || !*linkName || !fileName || !*fileName) return;
  char target[kPathSize];
  char workingFolder[kPathSize];
  char linkFile[kPathSize];
  // A path that does not fit gives up silently, before anything is written.
  if (JoinPath(target, installFolder, fileName) != 0 || JoinPath(linkFile, linkFolder, linkName) != 0 ||
      JoinPath(linkFile, linkFile, kLinkExtension) != 0) {
    return;
  }
  std::strcpy(workingFolder, target);
  CutLastPathComponent(workingFolder);
  // A target that is not on disk gets no link and no log line.
  if (!PathExists(target)) return;
  CreateLoggedShellLink(target, workingFolder, linkFile, linkName);
}

void CreateLoggedShellLink(const char* target, const char* workingFolder, const char* linkFile,
                           const char* description) {
  const std::int32_t result = CreateShellLink(target, workingFolder, linkFile, description);
  if (result == 0) {
    LogLine({"link made: ", linkFile, " -> ", target});
  } else {
    LogSystemFailure("make link", linkFile, result);
  }
}
