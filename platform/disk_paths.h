// Paths on the disk: whether something stands at a path, and making a folder
// with its missing parents. Built on the file-system seam, for every platform.
#pragma once
#include <cstdint>

// True when a file or folder stands at `path` (its attributes can be read).
bool PathExists(const char* path);

// Results of CreateFolderTree.
inline constexpr std::int32_t kFolderTreeCreated = 0;
// Not created: it is there already, or the path is a root (3 characters or
// fewer) with nothing left to create above it, or it failed at once.
inline constexpr std::int32_t kFolderTreeNotCreated = 2;
// The parents were made, but the folder itself still failed.
inline constexpr std::int32_t kFolderTreeFailed = 3;

// Creates a folder and its missing parents.
std::int32_t CreateFolderTree(const char* path);
