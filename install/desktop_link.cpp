/*
 * Puts a desktop shortcut named after the product, pointing at the main executable with its folder
 * as working folder. A missing desktop folder is logged; a path that does not fit ends silently.
 */
#include "common/paths.h"
#include "common/product.h"
#include "install/install_log.h"
#include "install/shell_links.h"
#include "platform/shell.h"

void CreateDesktopLink(const char* mainExecutable) {
  char linkFile[kPathSize] = "";
  GetSpecialFolderPath(kCsidlDesktop, linkFile);
  if (linkFile[0] == '\0') {
    LogFailure("make link", "desktop", "no desktop folder");
    return;
  }
  if (AppendPathComponent(linkFile, kProductName) != 0 ||
      JoinPath(linkFile, linkFile, kLinkExtension) != 0) {
    return;
  }
  char workingFolder[kPathSize];
  // Copying through JoinPath checks the length before the cut.
  if (JoinPath(workingFolder, mainExecutable, "") != 0) return;
  CutLastPathComponent(workingFolder);
  CreateLoggedShellLink(mainExecutable, workingFolder, linkFile, kProductName);
}
