#include "platform/disk_paths.h"

#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "platform/file_system.h"

bool PathExists(const char* path) {
  std::uint32_t attributes = 0;
  return OsGetFileAttributes(path, &attributes) == 0;
}

std::int32_t CreateFolderTree(const char* path) {
  int made = OsCreateFolder(path);
  if (made == kCreateFolderOk) return kFolderTreeCreated;
  if (made != kCreateFolderPathNotFound) return kFolderTreeNotCreated;

  char parent[kPathSize];
  if (std::strlen(path) >= sizeof parent) return kFolderTreeNotCreated;
  std::strcpy(parent, path);
  CutToParentFolder(parent);
  if (std::strlen(parent) <= 3) return kFolderTreeNotCreated;
  const std::int32_t parentResult = CreateFolderTree(parent);
  if (parentResult != kFolderTreeCreated) return parentResult;

  made = OsCreateFolder(path);
  return made == kCreateFolderOk || made == kCreateFolderExists ? kFolderTreeCreated : kFolderTreeFailed;
}
