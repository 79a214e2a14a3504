// The walk's files on the disk, through the platform: the archive opened for
// reading, and the output files made, removed and stamped. The setup program
// and mksetup extract through these.
#pragma once
#include <cstdint>

#include "archive/archive_input.h"
#include "archive/walk.h"

// Opens the file at `path` as the reader's input, standing at its start:
// 0, or kExtractNoArchive when it cannot be opened.
std::int32_t OpenArchiveFile(const char* path, ArchiveInput* input);
void CloseArchiveFile(const ArchiveInput* input);

// Fills the file operations of `host` (pathExists to stampFile) with the
// disk's; the rest of the record stays as it was.
void UseFilesOnDisk(WalkHost* host);

// RunExtraction over the archive in the file at `path`: kExtractNoArchive
// when the file cannot be opened.
std::int32_t ExtractArchiveFile(const char* path, char* outputFolder, const char* password,
                                const WalkOptions* options);
// The same in check mode: every entry decoded and checksummed, nothing
// written. `host` hears of each entry; null: nobody does.
std::int32_t CheckArchiveFile(const char* path, const char* password, const WalkHost* host);
