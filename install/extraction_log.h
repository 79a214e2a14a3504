// The install log's lines for the extraction: every file written with its size
// and CRC-32, every file left out for its language, and every failure with
// the file and the reason.
#pragma once
#include <cstdint>

struct ExtractionContext;
struct FileFailure;

struct ExtractionLog {
  bool failureLogged;              // an entry's failure named the reason already
  const FileFailure* fileFailure;  // why the target folder's last file operation failed
};

// The line for one entry, as the walk reports it.
void LogExtractedEntry(ExtractionLog* log, const ExtractionContext* context, int outcome,
                       const char* outputPath);
// The line for a damaged archive: the entry that holds the damage (or the
// setup file when none does) and the offset.
void LogArchiveDamage(ExtractionLog* log, const ExtractionContext* context, const char* archivePath);
// After the walk: a failure that no entry explained (the archive itself, or
// memory) gets its line.
void LogExtractionResult(const ExtractionLog& log, const char* archivePath, std::int32_t result);
