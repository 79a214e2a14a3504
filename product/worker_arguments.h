// The uninstaller cannot delete its own running file, so it starts a copy of
// itself from the temporary folder to finish the removal once it has ended.
// This is the command line between the two:
// <program> /remove <process id of the original> "<folder>" ["<log file>"].
#pragma once
#include <cstdint>

inline constexpr char kWorkerSwitch[] = "/remove";

struct WorkerArguments {
  std::uint32_t parentProcessId;  // the original uninstaller, waited for before removing
  char folder[260];               // the installation folder to remove
  char logPath[260];              // the log to add to; empty for none
};

// Writes the worker's command line into `out` (`outBytes`): 0, or 1 when it
// does not fit or the folder or log path holds a double quote. An empty
// `logPath` is left out.
int ComposeWorkerCommandLine(char* out, int outBytes, const char* program,
                             std::uint32_t parentProcessId, const char* folder,
                             const char* logPath);

// Reads a whole command line, program name first: 0 when it is a worker's,
// 1 otherwise (a plain start, or anything malformed).
int ParseWorkerArguments(const char* commandLine, WorkerArguments* arguments);
