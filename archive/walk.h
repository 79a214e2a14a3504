// The walk over the archive's entries, and the one record through which it
// reaches the world outside: files by path, and whoever shows the run's
// progress and failures. The setup program, mksetup, the tests and the fuzz
// targets each supply their own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/languages.h"

struct ExtractionContext;
struct OutputFile;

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
inline constexpr int kEntryNotWritten = 9;         // the output could not be written whole or put in place
inline constexpr int kEntryDamaged = 10;           // the data gives another size than the header states
inline constexpr int kEntryListed = 11;            // list mode: the header was read, the data was not

// What the walk does with the entries.
inline constexpr int kWalkExtract = 0;  // write the wanted entries and verify them
inline constexpr int kWalkCheck = 1;    // decode and verify every entry, write nothing
inline constexpr int kWalkList = 2;     // read the headers only: every entry reported, no data read

// Every call gets `user`. Paths are output paths: the target folder and an
// entry's name. In check and list mode the walk touches no file: only
// showEntry, entryDone and damageFound are called, and the file operations may
// be null.
struct WalkHost {
  void* user;
  // True when a file or folder stands at `path`.
  bool (*pathExists)(void* user, const char* path);
  // Deletes the file at `path` (a deselected language's old copy) when there
  // is one; a file that cannot be deleted stays, silently.
  void (*removeFile)(void* user, const char* path);
  // Makes an entry's output file: a new empty file opened for writing that
  // is to take the place of whatever stands at `path` (the host may write it
  // under another name first). nullptr when the file cannot be made.
  OutputFile* (*createOutput)(void* user, const char* path);
  // Writes `count` bytes: how many were written (fewer when the disk is full).
  std::int32_t (*writeOutput)(void* user, OutputFile* file, const std::uint8_t* data, std::uint32_t count);
  // Ends an output. With `keep` its data was verified: the file gets the DOS
  // time stamp (local time) as its last-write time, then `attributes`, and
  // takes its place at its path. Without, the file is discarded and what
  // stood at the path before stays. 0, or nonzero when the file could not be
  // written whole or put in its place (a failed write outweighs `keep`).
  int (*finishOutput)(void* user, OutputFile* file, bool keep, std::uint32_t dosDateTime,
                      std::uint32_t attributes);
  // For an entry that wrote no file: gives whatever file stands at `path` the
  // entry's stamp, as finishOutput does; what cannot be set is left as it
  // was. May be null: such files keep their stamps.
  void (*stampFile)(void* user, const char* path, std::uint32_t dosDateTime, std::uint32_t attributes);
  // Shows the name of the entry whose data comes next; may be null.
  void (*showEntry)(void* user, const char* name);
  // Tells the user a file cannot be installed (`caption`: its path or the
  // entry's name); may be null. Never called in check mode.
  void (*showFailure)(void* user, const char* caption);
  // Hears what became of each file entry (kEntry*) and its output path (empty
  // when none was formed); may be null.
  void (*entryDone)(void* user, const ExtractionContext* context, int outcome, const char* outputPath);
  // Hears, once, that the archive is damaged: context->damage says how,
  // context->damageOffset where; the walk ends after it. May be null.
  void (*damageFound)(void* user, const ExtractionContext* context);
};

struct WalkOptions {
  // kWalkExtract; kWalkCheck: decode and checksum every entry without output,
  // touch no file, and go on after a failing entry (the result is the first
  // failure's); kWalkList: the same over the headers alone.
  int mode;
  // The language rows that decide which language files are written (ended by
  // a row with a null suffix), and the file-name stem they follow ("TVXLT";
  // anything from a '*' on is ignored). Not used in check mode.
  const LanguageEntry* languages;
  const char* fileStem;
  const WalkHost* host;
  // Forms context->entryName, the name an entry is written and reported
  // under, into `size` bytes: 0, or nonzero when it does not fit. Null: the
  // 8-bit name as stored.
  int (*nameEntry)(const ExtractionContext* context, char* name, std::size_t size) = nullptr;
};

// The walk over a context whose archive input, host, password and CRC table
// are in place: the result codes of RunExtraction. A damaged archive ends the
// walk with kExtractBadChecksum, after damageFound and, when extracting, one
// showFailure (caption: the damaged entry's name, or empty when the damage
// lies outside any entry).
std::int32_t WalkEntries(ExtractionContext* context, const WalkOptions* options);
