// The files of one run in the target folder, as the walk's host: each file is
// written under a temporary name beside its place and put there only when its
// data was verified and written whole; nothing below the target folder is
// followed if it is a link; every change goes into a journal, so that the run
// can be undone, or kept.
#pragma once
#include <cstddef>
#include <cstdint>

#include "archive/walk.h"
#include "install/run_journal.h"

// Why the last file operation failed.
struct FileFailure {
  const char* reason;  // the program's own words, or nullptr: the system's text for `error`
  int error;           // the system's error code
};

struct TargetFiles {
  std::size_t belowFrom;     // length of the target folder with its '\': what lies below starts here
  RunJournal journal;        // every change made so far
  std::uint32_t nextName;    // number of the next temporary name to try
  FileFailure lastFailure;   // set by the operation that failed last
  const WalkHost* report;    // where showEntry, showFailure and entryDone go on to
};

// Starts a run into `folder` (with or without its trailing '\'). The folder's
// own path is the user's choice and is taken as it is; what lies below it is
// checked at every level.
void StartTargetFiles(TargetFiles* files, const char* folder);

// Makes the target folder and its missing parents, each level journaled: 0,
// or nonzero (lastFailure says why) when a level cannot be made or something
// that is not a folder stands in the way.
int MakeTargetFolder(TargetFiles* files, const char* folder);

// Fills `host` with the file operations over `files` (its user), and passes
// showEntry, showFailure, entryDone and damageFound on to `report` with
// report's user.
void UseTargetFiles(WalkHost* host, TargetFiles* files, const WalkHost* report);

// Undoes the run (RollBackRun) or keeps it (KeepRun).
void RollBackTargetFiles(TargetFiles* files);
void KeepTargetFiles(TargetFiles* files);
