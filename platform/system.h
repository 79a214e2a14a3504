// What the process knows of its system: the Windows folder, its own file, how
// it treats drives that are not ready, and the processors it may run on.
#pragma once

// The Windows folder into `path` (`size` bytes): 0, or nonzero with `path`
// empty when the folder is not known or does not fit.
int OsGetWindowsFolder(char* path, int size);
// The full path of the running program's executable: 0, or nonzero with `path`
// empty when it does not fit (a cut path would name another file).
int OsGetOwnFilePath(char* path, int size);
// The absolute form of `path`, a relative one taken from the current folder,
// into `full` (`size` bytes): 0, or nonzero with `full` empty when it cannot
// be formed or does not fit.
int OsGetFullPath(const char* path, char* full, int size);
// True when `path` is a full path on this system, independent of the current
// folder and drive: under Windows "C:\..." or "\\server\share...", elsewhere
// a path from the root.
bool OsIsFullPath(const char* path);
// Lets a drive that is not ready fail at once instead of asking the user to
// insert a disk (SEM_FAILCRITICALERRORS). Lasts until the program ends.
void OsFailCriticalErrors();
// Processors this process may run on (its affinity, not the machine's
// count): at least 1.
int OsUsableProcessors();
