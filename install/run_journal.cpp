#include "install/run_journal.h"

#include <cstring>

#include "common/file_attributes.h"
#include "common/memory.h"
#include "platform/file_system.h"

namespace {

// Room for the demo product's files and folders at once; doubled as needed.
constexpr int kFirstCapacity = 64;

void EmptyJournal(RunJournal* journal) {
  ReleaseBlock(journal->records);
  journal->count = 0;
  journal->capacity = 0;
}

// A file this run made may carry the archive's read-only attribute, which
// would keep it from being deleted or replaced. Earlier files kept aside are
// never read-only: such a file is neither replaced nor removed.
void MakeOwnFileWritable(const char* path) { OsSetFileAttributes(path, kAttrArchive); }

}  // namespace

JournalRecord* ReserveRecord(RunJournal* journal) {
  if (journal->count == journal->capacity) {
    const int capacity = journal->capacity ? 2 * journal->capacity : kFirstCapacity;
    auto* records = static_cast<JournalRecord*>(AllocateZeroed(sizeof(JournalRecord) * capacity));
    if (!records) return nullptr;
    if (journal->count) std::memcpy(records, journal->records, sizeof(JournalRecord) * journal->count);
    ReleaseBlock(journal->records);
    journal->records = records;
    journal->capacity = capacity;
  }
  return &journal->records[journal->count];
}

void RollBackRun(RunJournal* journal) {
  for (int i = journal->count - 1; i >= 0; --i) {
    const JournalRecord& change = journal->records[i];
    switch (change.kind) {
      case kMadeFolder:
        OsRemoveFolder(change.path);
        break;
      case kMadeFile:
        MakeOwnFileWritable(change.path);
        OsDeleteFile(change.path);
        break;
      case kReplacedFile:
        // The earlier file takes its place back, over this run's.
        MakeOwnFileWritable(change.path);
        OsMoveFile(change.aside, change.path, true);
        break;
      case kRemovedFile:
        OsMoveFile(change.aside, change.path, false);
        break;
    }
  }
  EmptyJournal(journal);
}

void KeepRun(RunJournal* journal) {
  for (int i = 0; i < journal->count; ++i) {
    const JournalRecord& change = journal->records[i];
    if (change.kind == kReplacedFile || change.kind == kRemovedFile) OsDeleteFile(change.aside);
  }
  EmptyJournal(journal);
}
