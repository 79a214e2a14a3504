/*
 * Makes the product's Start-menu entry: it picks the all-users program group, falls back to the
 * user's when that is empty, adds the product's folder, creates that folder if missing, and links
 * the main executable there.
 */
#include "common/paths.h"
#include "common/product.h"
#include "install/install_log.h"
#include "install/shell_links.h"
#include "platform/disk_paths.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/shell.h"

void CreateStartMenuEntry(const char* installFolder) {
  char linkFolder[kPathSize] = "";
  GetSpecialFolderPath(kCsidlCommonPrograms, linkFolder);
  if (linkFolder[0] == '\0') GetSpecialFolderPath(kCsidlPrograms, linkFolder);
  if (linkFolder[0] == '\0') {
    LogFailure("make link", "Start menu", "no program group folder");
    return;
  }
  if (AppendPathComponent(linkFolder, kStartMenuFolderName) != 0) return;
  if (!PathExists(linkFolder) && OsCreateFolder(linkFolder) != kCreateFolderOk) {
    LogSystemFailure("make link", linkFolder, OsLastError());
  }
  // A failed creation is only logged above, so this second existence check is what stops the link
  // from being made.
  if (!PathExists(linkFolder) || AppendBackslash(linkFolder, kPathSize) != 0) return;
  CreateLinkToInstalledFile(kProductName, kMainExecutable, linkFolder, installFolder);
}
