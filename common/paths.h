// Path helpers over 8-bit paths in kPathSize buffers, '\' as the separator.
#pragma once
#include <cstdint>

// Appends '\' when `path` is not empty and does not end in '\' (a trailing '/'
// does not count). Returns 0, or 1 when the buffer of `size` bytes is full.
int AppendBackslash(char* path, int size);

// Index just after the last '\' or '/', or 0 when there is none.
std::uint16_t LastSeparatorEnd(const char* path);

// Cuts at the last '\' ('/' does not count); a '\' that is the third character
// stays. No '\' at all leaves the string empty. C:\A\B -> C:\A, C:\WINDOWS -> C:\.
void CutToParentFolder(char* path);

// Cuts at the last '\' or '/'; when it is the third character and the second is
// ':', the separator stays. No separator leaves the string empty.
void CutLastPathComponent(char* path);

// Copies `a` then `b` into `out` (kPathSize bytes). Returns 0, or 1 without
// touching `out` when the result would not fit.
int JoinPath(char* out, const char* a, const char* b);

// Appends '\' unless `path` (a kPathSize buffer) ends in one, then `name`.
// Returns 0, or 1 without touching `path` when the result would not fit.
int AppendPathComponent(char* path, const char* name);
