// Paths on the disk: whether something stands at a path. Built on the
// file-system seam, for every platform.
#pragma once

// True when a file or folder stands at `path` (its attributes can be read).
bool PathExists(const char* path);
