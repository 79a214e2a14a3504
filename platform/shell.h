// The Windows shell: special folders, shell links and the OLE initialisation
// the link object needs.
#pragma once
#include <cstdint>

// Special folders by their CSIDL number.
inline constexpr int kCsidlDesktop = 0;
inline constexpr int kCsidlPrograms = 2;         // the current user's program group
inline constexpr int kCsidlCommonPrograms = 23;  // the all-users program group

// Writes the file-system path of a special folder into `path` (kPathSize
// bytes). When the folder cannot be resolved `path` is left as it was, so
// callers pass it empty and test for empty.
void GetSpecialFolderPath(int csidl, char* path);

// Writes the link file `linkFile` pointing at `target`, with a working folder
// and a description and nothing else. Returns the COM result of the last step:
// 0 (S_OK) or a negative failure. Needs OLE initialised on the calling thread.
std::int32_t CreateShellLink(const char* target, const char* workingFolder, const char* linkFile,
                             const char* description);

// OLE for the calling thread, around the link steps; results are not needed.
void OsInitializeOle();
void OsUninitializeOle();
