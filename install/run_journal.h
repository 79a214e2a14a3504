// What one run has changed in the target folder, in order, so that a failed
// run can be undone and a good one can let go of the earlier copies it kept.
#pragma once
#include <cstdint>

#include "common/product.h"

// Kinds of change.
inline constexpr int kMadeFolder = 0;    // a folder that was not there
inline constexpr int kMadeFile = 1;      // a file where nothing stood
inline constexpr int kReplacedFile = 2;  // a file written over an earlier one, kept aside
inline constexpr int kRemovedFile = 3;   // an earlier file taken away, kept aside

struct JournalRecord {
  int kind;               // kMadeFolder .. kRemovedFile
  char path[kPathSize];   // the folder or file of the installation
  char aside[kPathSize];  // the earlier file under its temporary name (replaced, removed)
};

struct RunJournal {
  JournalRecord* records;  // `count` changes in the order they were made; owned
  int count;
  int capacity;            // records there is room for
};

// Room for one more change, to be filled in and counted (++count) once the
// change is made; nullptr when no memory is left, and the change must then
// not be made.
JournalRecord* ReserveRecord(RunJournal* journal);

// Undoes every change, the last first: made files go, earlier files come
// back from aside, made folders go when empty. The journal is emptied.
void RollBackRun(RunJournal* journal);
// The run stands: the earlier copies kept aside are deleted. The journal is
// emptied.
void KeepRun(RunJournal* journal);
