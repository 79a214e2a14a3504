#include "install/install_sequence.h"

#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "install/language_probe.h"
#include "install/registry_values.h"
#include "platform/disk_paths.h"
#include "platform/system.h"

namespace {

// The programs folders tried beside the Windows folder, German systems first.
constexpr char kGermanProgramsFolder[] = "Programme";
constexpr char kEnglishProgramsFolder[] = "Program Files";

// The programs folder on the Windows folder's drive: "Programme" when it
// exists, else "Program Files" untested. False, with `folder` empty, when the
// Windows folder is not known or the path does not fit.
bool FindProgramsBesideWindows(char* folder) {
  if (OsGetWindowsFolder(folder, kPathSize) == 0) {
    CutToParentFolder(folder);
    if (AppendBackslash(folder, kPathSize) == 0) {
      std::size_t parentLength = std::strlen(folder);
      if (JoinPath(folder, folder, kGermanProgramsFolder) == 0) {
        if (PathExists(folder)) return true;
        folder[parentLength] = '\0';
        if (JoinPath(folder, folder, kEnglishProgramsFolder) == 0) return true;
      }
    }
  }
  folder[0] = '\0';
  return false;
}

}  // namespace

void GetDefaultTargetFolder(char* folder, LanguageEntry* languages) {
  folder[0] = '\0';
  if (ReadRememberedFolder(folder) && folder[0] != '\0') {
    ProbeInstalledLanguages(folder, languages);
    return;
  }
  ReadProgramFilesFolder(folder);
  if (folder[0] != '\0' && AppendPathComponent(folder, kDefaultFolderName) == 0) return;
  if (FindProgramsBesideWindows(folder) && AppendPathComponent(folder, kDefaultFolderName) == 0) {
    return;
  }
  folder[0] = '\0';
}
