// The extraction driver: walks the archive's entries into the target folder.
#pragma once
#include <cstdint>

#include "platform/dialog.h"

struct ExtractionContext;

// Result codes of ExtractPayload and ExtractEntries.
inline constexpr std::int32_t kExtractOk = 0;
inline constexpr std::int32_t kExtractFailed = 1;        // no context, bad version, output not creatable, unsafe name
inline constexpr std::int32_t kExtractNoArchive = 2;     // not opened, not found, continued volume
inline constexpr std::int32_t kExtractBadChecksum = 3;
inline constexpr std::int32_t kExtractNoWindow = 9;
inline constexpr std::int32_t kExtractNoCopyBuffer = -1;

// Control that shows the entry being extracted.
inline constexpr int kProgressLabelId = 107;

// Extracts the archive in `archivePath` into `outputFolder` (a kPathSize
// buffer that receives a trailing '\'), with the program's own password.
std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder);
// The same with a password of the caller's (empty: no deciphering).
std::int32_t ExtractPayloadWithPassword(DialogRef dialog, const char* archivePath,
                                        char* outputFolder, const char* password);
std::int32_t ExtractEntries(DialogRef dialog, ExtractionContext* context);
std::int32_t CopyStoredEntry(ExtractionContext* context);
// Writes unpacked bytes and keeps the running checksum; returns the count written.
std::int32_t WriteUnpacked(ExtractionContext* context, const std::uint8_t* data, std::int32_t count);
// The one source of an entry's packed bytes, deciphered when the entry is encrypted.
std::int32_t ReadPackedData(ExtractionContext* context, std::uint8_t* buffer, std::uint32_t count);
// The two as the decoder's source and sink; `context` is the ExtractionContext.
std::int32_t ReadPackedForDecoder(void* context, std::uint8_t* buffer, std::uint32_t count);
void WriteUnpackedForDecoder(void* context, const std::uint8_t* data, std::uint32_t count);
