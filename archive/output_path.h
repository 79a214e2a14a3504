// Forms the path an entry is written to, refusing names that would leave the
// target folder.
#pragma once

// Results of BuildOutputPath.
inline constexpr int kOutputPathOk = 0;
inline constexpr int kOutputPathUnsafe = 1;   // absolute, drive or ".." component
inline constexpr int kOutputPathTooLong = 2;  // folder + name over 259 characters

// True when `name` ('\' separated) stays inside whatever folder it is joined to.
bool IsSafeEntryName(const char* name);
// Joins `folder` (ending in '\') and `name` into `out` (kPathSize bytes). `out`
// is left empty unless the result is kOutputPathOk.
int BuildOutputPath(char* out, const char* folder, const char* name);
