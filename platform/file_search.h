// Searching and listing folders.
#pragma once
#include <cstdint>

// 0 when a file or folder matches `pattern`, nonzero when none does. In the
// pattern's last component '?' stands for exactly one character and '*' for
// any run of characters; names match without regard to case. The search is
// closed before the call returns.
int OsFindFirstFile(const char* pattern);

inline constexpr int kFolderEntryNameSize = 260;

struct FolderEntry {
  char name[kFolderEntryNameSize];  // the entry's own name, without its folder
  bool isFolder;
  std::uint64_t size;               // bytes of a file; 0 for a folder
};

using FolderVisitor = void (*)(const FolderEntry& entry, void* context);

// Calls `visit` for every entry of `folder` but "." and "..": 0, or nonzero
// when the folder cannot be listed.
int OsListFolder(const char* folder, FolderVisitor visit, void* context);
