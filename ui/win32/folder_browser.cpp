#include "ui/win32/folder_browser.h"

#include <shlobj.h>

#include "common/paths.h"
#include "common/product.h"

namespace {

// The item list of `folder` in the shell's namespace, or nullptr.
LPITEMIDLIST ParseFolder(IShellFolder* desktop, HWND owner, const char* folder) {
  WCHAR wide[kPathSize];
  if (!MultiByteToWideChar(CP_ACP, 0, folder, -1, wide, kPathSize)) return nullptr;
  LPITEMIDLIST list = nullptr;
  if (FAILED(desktop->ParseDisplayName(owner, nullptr, wide, nullptr, &list, nullptr))) return nullptr;
  return list;
}

// A proposed installation folder usually does not exist yet: then its parent
// is the best place to start.
LPITEMIDLIST ParseFolderOrParent(IShellFolder* desktop, HWND owner, char* folder) {
  LPITEMIDLIST list = ParseFolder(desktop, owner, folder);
  if (list) return list;
  CutLastPathComponent(folder);
  return ParseFolder(desktop, owner, folder);
}

void FreeItemList(LPITEMIDLIST list) {
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(list);
    allocator->Release();
  }
}

}  // namespace

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
  // wParam FALSE: the selection is an item list, not a path.
  if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, FALSE, data);
  return 0;
}

void BrowseForTargetFolder(HWND dialog, int controlId) {
  char folder[kPathSize];
  GetDlgItemTextA(dialog, controlId, folder, kPathSize);

  BROWSEINFOA browse = {};
  browse.hwndOwner = dialog;
  browse.ulFlags = BIF_RETURNONLYFSDIRS;

  IMalloc* allocator = nullptr;
  IShellFolder* desktop = nullptr;
  LPITEMIDLIST start = nullptr;
  if (folder[0] && SUCCEEDED(SHGetMalloc(&allocator)) && SUCCEEDED(SHGetDesktopFolder(&desktop))) {
    start = ParseFolderOrParent(desktop, dialog, folder);
  }
  if (start) {
    browse.lpfn = BrowseCallback;
    browse.lParam = reinterpret_cast<LPARAM>(start);
  }

  LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
  if (chosen) {
    if (SHGetPathFromIDListA(chosen, folder)) SetDlgItemTextA(dialog, controlId, folder);
    FreeItemList(chosen);
  }

  if (start) allocator->Free(start);
  if (desktop) desktop->Release();
  if (allocator) allocator->Release();
}
