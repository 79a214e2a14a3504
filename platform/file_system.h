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

// Attributes of what stands at `path` itself: a link is not followed and
// shows kAttrReparsePoint. 0, or nonzero when nothing is there.
int OsGetLinkAttributes(const char* path, std::uint32_t* attributes);

// Renames the file or link at `from` (never what a link points to) to `to`,
// in the same folder tree, written through to the disk. With `replace` a file
// at `to` is replaced; without, the rename fails when anything stands there.
// 0, or nonzero (OsLastError says why).
int OsMoveFile(const char* from, const char* to, bool replace);

// Removes a folder that is empty (not a link): 0 or nonzero.
int OsRemoveFolder(const char* path);

// Bytes the caller may still write on the drive of the existing folder
// `path`, and the drive's allocation unit: 0, or nonzero when not known.
int OsGetFreeSpace(const char* path, std::uint64_t* freeBytes, std::uint32_t* unitBytes);

// A file this program created and holds open for writing; opaque.
struct OsFile;

// Creates a new empty file at `path` and opens it for writing, shared with
// nobody: never an existing file, never through a link standing there.
// nullptr when it cannot be made (OsLastError says why).
OsFile* OsCreateNewFile(const char* path);
// Writes `count` bytes: how many were written; fewer means the write failed
// (a full disk, a device error).
std::int32_t OsWriteFile(OsFile* file, const std::uint8_t* data, std::uint32_t count);
// Gives the open file a last-write time from a DOS date (high 16 bits) and
// time (low 16 bits) taken as local time, then `attributes`; creation and
// last-access times stay. 0, or nonzero when either could not be set.
int OsStampOpenFile(OsFile* file, std::uint32_t dosDateTime, std::uint32_t attributes);
// Closes the file: 0, or nonzero when data written to it may be lost.
int OsCloseFile(OsFile* file);

// Opens a buffered runtime stream with a sharing rule: 0 others may not read,
// 1 others may not write, 2 and 3 others may read and write. Any other kind,
// or a failed open, gives nullptr.
std::FILE* OsOpenStream(const char* path, const char* mode, int shareKind);
// The sharing rule of every stream the program opens.
inline constexpr int kShareDenyWrite = 1;
