// The disk space an installation takes, for the list of installed programs.
#pragma once
#include <cstdint>

// KiB (rounded up) of all files in `folder` (ending in '\') and its
// subfolders; folders that cannot be listed count nothing.
std::uint32_t InstalledSizeKiB(const char* folder);
