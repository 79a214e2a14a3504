// Path helpers over 8-bit paths in kPathSize buffers, '\' as the separator.
#pragma once
#include <cstdint>

// What the helpers that build a path return when it would not fit its buffer;
// 0 when it did.
inline constexpr int kPathDoesNotFit = 1;

// Appends '\' when `path` is not empty and does not end in '\' (a trailing '/'
// does not count). Returns 0, or kPathDoesNotFit when the buffer of `size`
// bytes is full.
int AppendBackslash(char* path, int size);

// Index just after the last '\' or '/', or 0 when there is none.
std::uint16_t LastSeparatorEnd(const char* path);

// Cuts at the last '\' ('/' does not count); a '\' that is the third character
// stays. No '\' at all leaves the string empty. C:\A\B -> C:\A, C:\WINDOWS -> C:\.
void CutToParentFolder(char* path);

// Cuts at the last '\' or '/'; when it is the third character and the second is
// ':', the separator stays. No separator leaves the string empty.
void CutLastPathComponent(char* path);

// Copies `a` then `b` into `out` (kPathSize bytes). Returns 0, or
// kPathDoesNotFit without touching `out`.
int JoinPath(char* out, const char* a, const char* b);

// Appends '\' unless `path` (a kPathSize buffer) ends in one, then `name`.
// Returns 0, or kPathDoesNotFit without touching `path`.
int AppendPathComponent(char* path, const char* name);

// How long the root is that `path` starts from: 3 for a drive ("C:\"), up to
// and with the separator after the share for "\\server\share\" (the whole
// text when nothing follows the share), 1 for the root of the current drive
// ("\..."); 0 for anything else: a relative path, "C:" without a separator,
// a share without its name, or a device path ("\\.\", "\\?\").
int FolderRootLength(const char* path);
// True when `path` names its drive or share: "C:\..." or "\\server\share...".
bool IsDriveOrSharePath(const char* path);
