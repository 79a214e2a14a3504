// The plain-text log of a run (/LOG=FILE): one line per step, in the order the
// steps happen, each after its local time. Lines reach the file as they are
// written, so a run that breaks off leaves what happened so far. Without an
// open log every call does nothing.
#pragma once
#include <initializer_list>

#include "platform/clock.h"

// A line holds a time stamp and up to three paths with their words.
inline constexpr int kLogLineSize = 1024;

// Appends to the file at `path` from now on; a file that cannot be opened
// leaves the run without a log and changes nothing else.
void OpenInstallLog(const char* path);
void CloseInstallLog();

// One line: the time stamp, then `parts` joined without separators.
void LogLine(std::initializer_list<const char*> parts);
// "FAILED <step>: <what>: <reason>".
void LogFailure(const char* step, const char* what, const char* reason);
// The same with the system's text for `errorCode` as the reason.
void LogSystemFailure(const char* step, const char* what, int errorCode);

// The line LogLine writes for `time`, with its line break, into `line`
// (kLogLineSize bytes); parts that do not fit are cut. Returns its length.
int FormatLogLine(char* line, const LocalTime& time, std::initializer_list<const char*> parts);
