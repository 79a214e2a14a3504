#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "install/shell_links.h"
#include "platform/disk_paths.h"
#include "platform/shell.h"

void CreateLinkToInstalledFile(const char* linkName, const char* fileName, const char* linkFolder,
                               const char* installFolder) {
  if (!linkName || !*linkName || !fileName || !*fileName) return;
  char target[kPathSize];
  char workingFolder[kPathSize];
  char linkFile[kPathSize];
  if (JoinPath(target, installFolder, fileName) != 0 || JoinPath(linkFile, linkFolder, linkName) != 0 ||
      JoinPath(linkFile, linkFile, kLinkExtension) != 0) {
    return;
  }
  std::strcpy(workingFolder, target);
  CutLastPathComponent(workingFolder);
  if (!PathExists(target)) return;
  CreateShellLink(target, workingFolder, linkFile, linkName);
}
