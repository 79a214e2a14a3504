// The archive file on the disk, through the platform, as the walk's input:
// opened for reading, extracted from, or checked. The setup program and
// mksetup read archives through these; install/target_files.h writes.
#pragma once
#include <cstdint>

#include "archive/archive_input.h"
#include "archive/walk.h"

// Opens the file at `path` as the reader's input, standing at its start:
// 0, or kExtractNoArchive when it cannot be opened.
std::int32_t OpenArchiveFile(const char* path, ArchiveInput* input);
void CloseArchiveFile(const ArchiveInput* input);

// RunExtraction over the archive in the file at `path`: kExtractNoArchive
// when the file cannot be opened.
std::int32_t ExtractArchiveFile(const char* path, char* outputFolder, const char* password,
                                const WalkOptions* options);
// The same in check mode: every entry decoded and checksummed, nothing
// written. `host` hears of each entry; null: nobody does.
std::int32_t CheckArchiveFile(const char* path, const char* password, const WalkHost* host);
