// The extraction driver: one run over the entries of an archive, with its own
// ExtractionContext.
#pragma once
#include <cstdint>

#include "archive/archive_input.h"
#include "archive/walk.h"

// Result codes of RunExtraction and of the walk.
inline constexpr std::int32_t kExtractOk = 0;
inline constexpr std::int32_t kExtractFailed = 1;        // no context, bad version, output not creatable, unsafe name
inline constexpr std::int32_t kExtractNoArchive = 2;     // not opened, not found, continued volume
inline constexpr std::int32_t kExtractBadChecksum = 3;   // a checksum or a write failed, or the archive is damaged
inline constexpr std::int32_t kExtractNoWindow = 9;
inline constexpr std::int32_t kExtractNoCopyBuffer = -1;

// Extracts the archive in `archive` (opened by the caller, standing at its
// start) into `outputFolder` (a kPathSize buffer that receives a trailing
// '\'), deciphering with `password` (empty: no deciphering).
std::int32_t RunExtraction(const ArchiveInput* archive, char* outputFolder, const char* password,
                           const WalkOptions* options);
