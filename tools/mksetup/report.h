// How the commands put the extraction's results into words.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct ExtractionContext;

// Prints one line on stderr for a nonzero run result that concerns the whole
// file (cannot open, no archive, no memory); nothing for entry-level results,
// which the per-entry reports already named.
void PrintRunProblem(const char* file, std::int32_t result);
// Prints "mksetup: FILE: ENTRY: header CRC mismatch" when the entry's header
// CRC did not match; nothing otherwise.
void PrintHeaderProblem(const char* file, const ExtractionContext* context);
// Prints the header line above, then "mksetup: FILE: ENTRY: reason" for an
// entry outcome that is a problem; nothing for an entry without either.
void PrintEntryProblem(const char* file, const ExtractionContext* context, int outcome,
                       const char* outputPath);
// The exit code for a run result: the result itself, 1 for results that do not
// fit an exit code.
int ExitCodeFor(std::int32_t result);

// `text` with every control character (C0, DEL, and C1 as UTF-8) written as
// \xNN, so a name in a message cannot end the line or steer the terminal.
std::string EscapedForTerminal(const std::string& text);
// A path in UTF-8 with '/' between folders: how mksetup reads names below a
// folder and shows paths in messages.
std::string Utf8Of(const std::filesystem::path& path);
