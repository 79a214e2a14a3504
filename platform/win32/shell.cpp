// Special folders and shell links through the Windows shell and COM.
#include "platform/shell.h"

#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

// On any failure the path buffer is left as it was. The item list the shell allocated is freed
// through the shell's allocator, after the path has been read from it.
void GetSpecialFolderPath(int csidl, char* path) {
  LPITEMIDLIST items = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, csidl, &items) != S_OK || !items) return;
  SHGetPathFromIDListA(items, path);
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(items);
    allocator->Release();
  }
}

std::int32_t CreateShellLink(const char* target, const char* workingFolder, const char* linkFile,
                             const char* description) {
  IShellLinkA* link = nullptr;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IShellLinkA, reinterpret_cast<void**>(&link));
  // Without a link object there is nothing to release, so the COM failure is returned directly.
  if (FAILED(result)) return result;
  // The setters' results are not checked, so only the interface query and the save decide the
  // result.
  link->SetPath(target);
  link->SetDescription(description);
  link->SetWorkingDirectory(workingFolder);

  IPersistFile* file = nullptr;
  result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(result)) {
    WCHAR widePath[MAX_PATH];
    // Save takes a wide path, so the ANSI link name is converted with the system code page into at
    // most MAX_PATH characters.
    MultiByteToWideChar(CP_ACP, 0, linkFile, -1, widePath, MAX_PATH);
    // TRUE makes the saved file the link object's current file.
    result = file->Save(widePath, TRUE);
    file->Release();
  }
  link->Release();
  return result;
}

void OsInitializeOle() { OleInitialize(nullptr); }

void OsUninitializeOle() { OleUninitialize(); }
