#include "install/installed_size.h"

#include "common/paths.h"
#include "common/product.h"
#include "platform/file_search.h"

namespace {

struct SizeWalk {
  const char* folder;   // the folder being listed, ending in '\'
  std::uint64_t bytes;  // file bytes found in it and below
};

void AddEntry(const FolderEntry& entry, void* context) {
  SizeWalk* walk = static_cast<SizeWalk*>(context);
  if (!entry.isFolder) {
    walk->bytes += entry.size;
    return;
  }
  // Every level adds at least two characters to the path, so the walk ends at
  // the path size even when a link leads back up the tree.
  char child[kPathSize];
  if (JoinPath(child, walk->folder, entry.name) != 0 || AppendBackslash(child, kPathSize) != 0) return;
  SizeWalk inner{child, 0};
  OsListFolder(child, AddEntry, &inner);
  walk->bytes += inner.bytes;
}

}  // namespace

std::uint32_t InstalledSizeKiB(const char* folder) {
  SizeWalk walk{folder, 0};
  OsListFolder(folder, AddEntry, &walk);
  std::uint64_t kib = (walk.bytes + 1023) / 1024;
  return kib > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kib);
}
