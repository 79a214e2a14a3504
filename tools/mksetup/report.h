// How the commands put the extraction's results into words.
#pragma once
#include <cstdint>

struct ExtractionContext;

// Prints one line on stderr for a nonzero run result that concerns the whole
// file (cannot open, no archive, no memory); nothing for entry-level results,
// which the per-entry reports already named.
void PrintRunProblem(const char* file, std::int32_t result);
// Prints "mksetup: FILE: ENTRY: reason" for an entry outcome that is a
// problem the walk's other reports do not name; nothing otherwise.
// `fileReason` says why an output file could not be made or written (null:
// not known).
void PrintEntryProblem(const char* file, const ExtractionContext* context, int outcome,
                       const char* outputPath, const char* fileReason = nullptr);
// Prints "mksetup: FILE[: ENTRY]: damaged archive: what, where" for the
// damage the walk found (context->damage).
void PrintDamage(const char* file, const ExtractionContext* context);
// The exit code for a run result: the result itself, 1 for results that do not
// fit an exit code.
int ExitCodeFor(std::int32_t result);
