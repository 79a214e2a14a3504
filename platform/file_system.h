// The file system by path. Paths use '\' (a posix build maps it to '/').
#pragma once
#include <cstdint>
#include <cstdio>

#include "common/file_attributes.h"

// Results of OsCreateFolder.
inline constexpr int kCreateFolderOk = 0;
inline constexpr int kCreateFolderPathNotFound = 1;  // a parent is missing
inline constexpr int kCreateFolderExists = 2;
inline constexpr int kCreateFolderFailed = 3;  // denied, bad drive, ...

// Creates one folder level (no security attributes).
int OsCreateFolder(const char* path);

// Reads the Windows attributes of a file or folder: 0, or nonzero when nothing
// is at `path`.
int OsGetFileAttributes(const char* path, std::uint32_t* attributes);
// Sets the Windows attributes of an existing file: 0 or nonzero.
int OsSetFileAttributes(const char* path, std::uint32_t attributes);

// Deletes a file: 0, or nonzero (missing, read-only, denied).
int OsDeleteFile(const char* path);

// Opens an existing file and sets its last-write time from a DOS date (high 16
// bits) and time (low 16 bits) taken as local time; creation and last-access
// times stay. 0, or nonzero when the file cannot be opened or the stamp set.
int OsSetLastWriteFromDos(const char* path, std::uint32_t dosDateTime);

// Opens a buffered runtime stream with a sharing rule: 0 others may not read,
// 1 others may not write, 2 and 3 others may read and write. Any other kind,
// or a failed open, gives nullptr.
std::FILE* OsOpenStream(const char* path, const char* mode, int shareKind);
// The sharing rule of every stream the program opens.
inline constexpr int kShareDenyWrite = 1;
