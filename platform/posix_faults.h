// A switchboard that makes the posix file system fail on purpose, the way a
// full disk, a denied folder or another program's open file does on Windows
// (and refuse threads, as a system out of them does):
// tests set it (InjectedFaults() = {} turns everything off again) and prove
// that a failing run leaves the target folder as it found it. Only the posix
// build has it.
#pragma once
#include <cstdint>
#include <string>

struct FileFaults {
  int failWriteNumber = 0;             // the Nth OsWriteFile from now fails outright; 0: none
  std::int64_t diskFullAfter = -1;     // bytes OsWriteFile takes before the disk is full; -1: no limit
  std::string deniedPath;              // a core path ('\') nothing may create, open, move or remove
  int failMoveNumber = 0;              // the Nth OsMoveFile from now fails; 0: none
  std::int64_t reportedFreeBytes = -1; // what OsGetFreeSpace reports; -1: the real figures
  std::uint32_t reportedUnitBytes = 4096;  // the allocation unit it reports with them
  bool refuseThreads = false;          // OsStartThread fails, as when the system has no thread to give
  // Counted since the switchboard was last reset.
  int writes = 0;
  std::int64_t bytesWritten = 0;
  int moves = 0;
};
FileFaults& InjectedFaults();
