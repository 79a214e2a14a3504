// The links the setup made: "Tarvex\Quen Tarvex Lite.lnk" in the all-users or
// the user's program group, and "Quen Tarvex Lite.lnk" on the desktop. A link
// is only deleted when it starts this installation's TVXLT.EXE: another
// installation may have replaced it since.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>

#include "common/paths.h"
#include "common/product.h"
#include "install/install_log.h"
#include "platform/disk_paths.h"
#include "platform/error_text.h"
#include "product/win32/uninst_steps.h"

namespace {

// The target path of the link file at `linkPath` into `target` (kPathSize):
// 0, or 1 when it cannot be read.
int ReadLinkTarget(const char* linkPath, char* target) {
  wchar_t widePath[kPathSize];
  if (MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, kPathSize) == 0) return 1;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link)))) {
    return 1;
  }
  int result = 1;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(widePath, STGM_READ)) &&
        SUCCEEDED(link->GetPath(target, kPathSize, nullptr, SLGP_RAWPATH)) && target[0]) {
      result = 0;
    }
    file->Release();
  }
  link->Release();
  return result;
}

void RemoveLinkToFolder(const char* linkPath, const char* folder, UninstallReport& report) {
  if (!PathExists(linkPath)) return;
  char target[kPathSize];
  if (ReadLinkTarget(linkPath, target) != 0) return;
  if (!NamesFileInFolder(target, folder, kMainExecutable)) {
    LogLine({"kept: ", linkPath, " (it starts ", target, ")"});
    return;
  }
  if (DeleteFileA(linkPath)) {
    LogLine({"removed: ", linkPath});
  } else {
    NoteNotRemoved(report, linkPath, OsLastError());
  }
}

bool SpecialFolder(int csidl, char* path) {
  path[0] = '\0';
  return SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) && path[0];
}

void RemoveStartMenuEntry(int csidl, const char* folder, UninstallReport& report) {
  char group[kPathSize];
  char entryFolder[kPathSize];
  char link[kPathSize];
  if (!SpecialFolder(csidl, group) || AppendBackslash(group, kPathSize) != 0) return;
  int length = std::snprintf(entryFolder, sizeof entryFolder, "%s%s", group,
                             kStartMenuFolderName);
  if (length <= 0 || length >= kPathSize) return;
  length = std::snprintf(link, sizeof link, "%s\\%s%s", entryFolder, kProductName,
                         kLinkExtension);
  if (length <= 0 || length >= kPathSize) return;
  RemoveLinkToFolder(link, folder, report);
  // Only an empty folder goes; anything else in it belongs to someone else.
  RemoveDirectoryA(entryFolder);
}

void RemoveDesktopLink(const char* folder, UninstallReport& report) {
  char desktop[kPathSize];
  char link[kPathSize];
  if (!SpecialFolder(CSIDL_DESKTOPDIRECTORY, desktop) ||
      AppendBackslash(desktop, kPathSize) != 0) {
    return;
  }
  int length = std::snprintf(link, sizeof link, "%s%s%s", desktop, kProductName, kLinkExtension);
  if (length > 0 && length < kPathSize) RemoveLinkToFolder(link, folder, report);
}

}  // namespace

void RemoveProductLinks(const char* folder, UninstallReport& report) {
  HRESULT initialised = CoInitialize(nullptr);
  RemoveStartMenuEntry(CSIDL_COMMON_PROGRAMS, folder, report);
  RemoveStartMenuEntry(CSIDL_PROGRAMS, folder, report);
  RemoveDesktopLink(folder, report);
  if (SUCCEEDED(initialised)) CoUninitialize();
}
