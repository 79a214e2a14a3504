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
// Prints "mksetup: FILE: ENTRY: reason" for an entry outcome that is a
// problem the walk's other reports do not name; nothing otherwise.
void PrintEntryProblem(const char* file, const ExtractionContext* context, int outcome,
                       const char* outputPath);
// Prints "mksetup: FILE[: ENTRY]: damaged archive: what, where" for the
// damage the walk found (context->damage).
void PrintDamage(const char* file, const ExtractionContext* context);
// The exit code for a run result: the result itself, 1 for results that do not
// fit an exit code.
int ExitCodeFor(std::int32_t result);

// `text` with every control character (C0, DEL, and C1 as UTF-8) written as
// \xNN, so a name in a message cannot end the line or steer the terminal.
std::string EscapedForTerminal(const std::string& text);
// A path in UTF-8 with '/' between folders: how mksetup reads names below a
// folder and shows paths in messages.
std::string Utf8Of(const std::filesystem::path& path);
// A path as the extraction core writes it ('\' between folders) as mksetup
// shows it: with the system's own separator, control characters escaped.
std::string ShownPath(const char* corePath);
