// One key of one section of an initialisation file, read and written with the
// rules of the Windows private-profile functions: section and key names match
// without regard to case, a missing file, section or key reads as the fallback,
// and a write creates what is missing and replaces the value in place.
#pragma once

// Copies at most size - 1 characters of the value (or of `fallback`) and a
// terminator into `value`; returns the number of characters copied.
int OsReadProfileString(const char* section, const char* key, const char* fallback, char* value,
                        int size, const char* path);
// 0, or nonzero when the file could not be written (it is then left as it was).
int OsWriteProfileString(const char* section, const char* key, const char* value, const char* path);
