// The extraction walk with its options: the setup program installs with the
// defaults; the command-line tool also checks archives through the same walk and
// hears about every entry.
#pragma once
#include <cstdint>

#include "platform/dialog.h"

struct ExtractionContext;

// What became of one file entry, reported after its data was processed.
inline constexpr int kEntryWritten = 0;            // written (checked only, in check mode) and verified
inline constexpr int kEntryNotWanted = 1;          // a deselected language: decoded without output
inline constexpr int kEntryFolder = 2;             // a directory or volume label: nothing to do
inline constexpr int kEntryBadChecksum = 3;        // the data does not match the stored CRC
inline constexpr int kEntryNotCreatable = 4;       // the output file cannot be created
inline constexpr int kEntryUnsafeName = 5;         // the name would leave the target folder
inline constexpr int kEntryPathTooLong = 6;        // folder and name exceed 259 characters
inline constexpr int kEntryUnsupportedVersion = 7; // version to extract outside 13..20
inline constexpr int kEntryContinuedVolume = 8;    // the first entry starts in an earlier volume

struct WalkOptions {
  // Nonzero: decode and checksum every entry into a discarding stream, touch no
  // file, and go on after a failing entry (the result is the first failure's).
  int checkOnly;
  // Called once per file entry with its outcome and the output path (empty when
  // none was formed); may be null.
  void (*entryDone)(void* user, const ExtractionContext* context, int outcome,
                    const char* outputPath);
  void* user;
};

// ExtractPayload's work with a password and options of the caller's: the
// result codes of ExtractPayload.
std::int32_t RunExtraction(DialogRef dialog, const char* archivePath, char* outputFolder,
                           const char* password, const WalkOptions* options);
// The walk over an already prepared context.
std::int32_t WalkEntries(DialogRef dialog, ExtractionContext* context, const WalkOptions* options);

// Opens archivePath into archiveFile, finds the archive and steps over the main
// header: 0, or kExtractNoArchive with archiveFile closed.
std::int32_t OpenArchiveFile(ExtractionContext* context);
// The next file header, stepping over sub-blocks: bytes read, 0 at the end.
std::int32_t ReadNextEntry(ExtractionContext* context);
