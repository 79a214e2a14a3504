// Shell stand-ins: special folders are folders under the stand-in root, and a
// link is a small initialisation file holding its three properties.
#include "platform/shell.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "common/product.h"
#include "platform/posix/native_path.h"
#include "platform/posix/whole_file.h"
#include "platform/posix_stand_ins.h"

namespace {

// COM results the stand-in gives (the Win32 values).
constexpr std::int32_t kResultFail = static_cast<std::int32_t>(0x80004005u);            // E_FAIL
constexpr std::int32_t kResultNotInitialized = static_cast<std::int32_t>(0x800401F0u);  // CO_E_NOTINITIALIZED

const char* SpecialFolderName(int csidl) {
  switch (csidl) {
    case kCsidlDesktop: return "Desktop";
    case kCsidlPrograms: return "Programs";
    case kCsidlCommonPrograms: return "CommonPrograms";
    default: return nullptr;
  }
}

}  // namespace

void GetSpecialFolderPath(int csidl, char* path) {
  const char* name = SpecialFolderName(csidl);
  if (!name || StandIns().root.empty()) return;
  std::string native = StandIns().root + "/" + name;
  struct stat info;
  if (stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  std::string corePath = CorePath(native);
  if (corePath.size() >= static_cast<std::size_t>(kPathSize)) return;
  std::memcpy(path, corePath.c_str(), corePath.size() + 1);
}

std::int32_t CreateShellLink(const char* target, const char* workingFolder, const char* linkFile,
                             const char* description) {
  // The shell-link object cannot be made before OLE is initialised.
  if (StandIns().oleInitializations <= StandIns().oleUninitializations) return kResultNotInitialized;
  std::string text = std::string("[") + kLinkSection + "]\r\n" + kLinkTargetKey + "=" + target +
                     "\r\n" + kLinkWorkingFolderKey + "=" + workingFolder + "\r\n" +
                     kLinkDescriptionKey + "=" + description + "\r\n";
  return WriteWholeFile(NativePath(linkFile), text) ? 0 : kResultFail;
}

void OsInitializeOle() { ++StandIns().oleInitializations; }

void OsUninitializeOle() { ++StandIns().oleUninitializations; }
