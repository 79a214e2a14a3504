#include "install/target_files.h"

#include <cstring>

#include "common/file_attributes.h"
#include "common/memory.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/product.h"
#include "platform/error_text.h"
#include "platform/file_system.h"

// An entry's file while it is written: under a temporary name beside its place.
struct OutputFile {
  OsFile* file;
  bool writeFailed;      // a write came up short; the file will not be placed
  char path[kPathSize];  // where it is to go
  char temp[kPathSize];  // where it is written
};

namespace {

// Temporary names are "~QT" and five hexadecimal digits, ".TMP": short, so
// that they fit wherever the entry's own name fits, and easy to tell as ours.
constexpr char kTempPrefix[] = "~QT";
constexpr char kTempExtension[] = ".TMP";
constexpr int kTempDigits = 5;
// Names left over by a run that broke off are stepped over, up to this many.
constexpr int kNameAttempts = 256;

TargetFiles* FilesOf(void* user) { return static_cast<TargetFiles*>(user); }

int Fail(TargetFiles* files, const char* reason) {
  files->lastFailure = {reason, 0};
  return 1;
}

int FailWithSystemError(TargetFiles* files) {
  files->lastFailure = {nullptr, OsLastError()};
  return 1;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const char* path) {
  std::uint32_t attributes = 0;
  return OsGetLinkAttributes(path, &attributes) == 0;
}

// The next temporary name in the folder of `path`: 0, or nonzero when it
// does not fit.
int NextTempName(TargetFiles* files, const char* path, char* temp) {
  char number[kHexTextSize];
  FormatHex32(files->nextName++, number);
  const std::uint16_t folderEnd = LastSeparatorEnd(path);
  const std::size_t nameLength = sizeof kTempPrefix - 1 + kTempDigits + sizeof kTempExtension - 1;
  if (folderEnd + nameLength >= static_cast<std::size_t>(kPathSize)) return 1;
  std::memcpy(temp, path, folderEnd);
  temp[folderEnd] = '\0';
  std::strcat(temp, kTempPrefix);
  std::strcat(temp, number + (kHexTextSize - 1 - kTempDigits));
  std::strcat(temp, kTempExtension);
  return 0;
}

OsFile* CreateTempBeside(TargetFiles* files, const char* path, char* temp) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (NextTempName(files, path, temp) != 0) {
      Fail(files, "no room for a temporary name beside the file");
      return nullptr;
    }
    OsFile* file = OsCreateNewFile(temp);
    if (file) return file;
    if (!Exists(temp)) {
      FailWithSystemError(files);
      return nullptr;
    }
  }
  Fail(files, "no free temporary name beside the file");
  return nullptr;
}

// Moves the file or link at `path` to a temporary name beside it, `aside`.
int MoveAside(TargetFiles* files, const char* path, char* aside) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (NextTempName(files, path, aside) != 0) return Fail(files, "no room for a temporary name beside the file");
    if (OsMoveFile(path, aside, false) == 0) return 0;
    const int error = OsLastError();
    if (!Exists(aside)) {
      files->lastFailure = {nullptr, error};
      return 1;
    }
  }
  return Fail(files, "no free temporary name beside the file");
}

// Makes a missing folder and journals it: 0 or nonzero.
int MakeFolder(TargetFiles* files, const char* folder) {
  JournalRecord* record = ReserveRecord(&files->journal);
  if (!record) return Fail(files, "not enough memory");
  if (OsCreateFolder(folder) != kCreateFolderOk) return FailWithSystemError(files);
  record->kind = kMadeFolder;
  std::strcpy(record->path, folder);
  ++files->journal.count;
  return 0;
}

// Each folder on the way from the target folder to `path` must be a real
// folder, not a link; a missing one is made when `make`. 0 or nonzero.
int CheckFoldersBelow(TargetFiles* files, const char* path, bool make) {
  char folder[kPathSize];
  for (std::size_t end = files->belowFrom; path[end]; ++end) {
    if (!IsSeparator(path[end])) continue;
    std::memcpy(folder, path, end);
    folder[end] = '\0';
    std::uint32_t attributes = 0;
    if (OsGetLinkAttributes(folder, &attributes) != 0) {
      if (!make) return Fail(files, "the folder is missing");
      if (MakeFolder(files, folder) != 0) return 1;
    } else if (attributes & kAttrReparsePoint) {
      return Fail(files, "a link stands where a folder should be; it is not followed");
    } else if (!(attributes & kAttrDirectory)) {
      return Fail(files, "a file stands where a folder should be");
    }
  }
  return 0;
}

bool PathExistsInTarget(void*, const char* path) { return Exists(path); }

// A deselected language's old copy is moved aside and deleted once the run
// stands, so that a failed run can bring it back. A link is moved itself.
void RemoveFromTarget(void* user, const char* path) {
  TargetFiles* files = FilesOf(user);
  std::uint32_t attributes = 0;
  if (CheckFoldersBelow(files, path, false) != 0 || OsGetLinkAttributes(path, &attributes) != 0) return;
  // Windows does not delete a read-only file either; a folder is not a file.
  if ((attributes & kAttrDirectory) || (attributes & (kAttrReadOnly | kAttrReparsePoint)) == kAttrReadOnly) return;
  JournalRecord* record = ReserveRecord(&files->journal);
  if (!record || MoveAside(files, path, record->aside) != 0) return;
  record->kind = kRemovedFile;
  std::strcpy(record->path, path);
  ++files->journal.count;
}

OutputFile* CreateInTarget(void* user, const char* path) {
  TargetFiles* files = FilesOf(user);
  if (CheckFoldersBelow(files, path, true) != 0) return nullptr;
  std::uint32_t attributes = 0;
  if (OsGetLinkAttributes(path, &attributes) == 0) {
    if (attributes & kAttrReparsePoint) {
      Fail(files, "a link stands where the file should be; it is neither followed nor replaced");
      return nullptr;
    }
    if (attributes & kAttrDirectory) {
      Fail(files, "a folder stands where the file should be");
      return nullptr;
    }
    if (attributes & kAttrReadOnly) {
      Fail(files, "the file there is read-only");
      return nullptr;
    }
  }
  OutputFile* output = static_cast<OutputFile*>(AllocateZeroed(sizeof(OutputFile)));
  if (!output) {
    Fail(files, "not enough memory");
    return nullptr;
  }
  std::strcpy(output->path, path);
  output->file = CreateTempBeside(files, path, output->temp);
  if (!output->file) ReleaseBlock(output);
  return output;
}

std::int32_t WriteToTarget(void* user, OutputFile* output, const std::uint8_t* data, std::uint32_t count) {
  if (output->writeFailed) return 0;
  const std::int32_t written = OsWriteFile(output->file, data, count);
  if (written != static_cast<std::int32_t>(count)) {
    FailWithSystemError(FilesOf(user));
    output->writeFailed = true;
  }
  return written;
}

// Moves the written file to its place, the earlier file there aside: 0 or
// nonzero, with everything as it was.
int PutInPlace(TargetFiles* files, const OutputFile* output) {
  JournalRecord* record = ReserveRecord(&files->journal);
  if (!record) return Fail(files, "not enough memory");
  std::strcpy(record->path, output->path);
  record->kind = kMadeFile;
  if (Exists(output->path)) {
    if (MoveAside(files, output->path, record->aside) != 0) return 1;
    record->kind = kReplacedFile;
  }
  if (OsMoveFile(output->temp, output->path, false) != 0) {
    FailWithSystemError(files);
    if (record->kind == kReplacedFile) OsMoveFile(record->aside, output->path, false);
    return 1;
  }
  ++files->journal.count;
  return 0;
}

int FinishInTarget(void* user, OutputFile* output, bool keep, std::uint32_t dosDateTime,
                   std::uint32_t attributes) {
  TargetFiles* files = FilesOf(user);
  int result = output->writeFailed ? 1 : 0;
  keep = keep && result == 0;
  // Stamped on the handle: the name might lead elsewhere by now, the handle not.
  if (keep) OsStampOpenFile(output->file, dosDateTime, attributes);
  if (OsCloseFile(output->file) != 0 && result == 0) result = FailWithSystemError(files);
  if (keep && result == 0) result = PutInPlace(files, output);
  if (!keep || result != 0) {
    OsSetFileAttributes(output->temp, kAttrArchive);  // a read-only stamp would keep it
    OsDeleteFile(output->temp);
  }
  ReleaseBlock(output);
  return result;
}

void ShowEntryOnward(void* user, const char* name) {
  const WalkHost* report = FilesOf(user)->report;
  if (report->showEntry) report->showEntry(report->user, name);
}

void ShowFailureOnward(void* user, const char* caption) {
  const WalkHost* report = FilesOf(user)->report;
  if (report->showFailure) report->showFailure(report->user, caption);
}

void EntryDoneOnward(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  const WalkHost* report = FilesOf(user)->report;
  if (report->entryDone) report->entryDone(report->user, context, outcome, outputPath);
}

void DamageFoundOnward(void* user, const ExtractionContext* context) {
  const WalkHost* report = FilesOf(user)->report;
  if (report->damageFound) report->damageFound(report->user, context);
}

}  // namespace

void StartTargetFiles(TargetFiles* files, const char* folder) {
  *files = {};
  const std::size_t length = std::strlen(folder);
  files->belowFrom = length + (length > 0 && IsSeparator(folder[length - 1]) ? 0 : 1);
}

int MakeTargetFolder(TargetFiles* files, const char* folder) {
  char level[kPathSize];
  const std::size_t length = std::strlen(folder);
  if (length >= sizeof level) return Fail(files, "the folder's path is too long");
  for (std::size_t end = FolderRootLength(folder); end <= length; ++end) {
    if (end < length && !IsSeparator(folder[end])) continue;
    if (end == 0 || IsSeparator(folder[end - 1])) continue;
    std::memcpy(level, folder, end);
    level[end] = '\0';
    // The folder's own path may lead through links: the user chose it.
    std::uint32_t attributes = 0;
    if (OsGetFileAttributes(level, &attributes) != 0) {
      if (MakeFolder(files, level) != 0) return 1;
    } else if (!(attributes & kAttrDirectory)) {
      return Fail(files, "a file stands where a folder should be");
    }
  }
  return 0;
}

void UseTargetFiles(WalkHost* host, TargetFiles* files, const WalkHost* report) {
  files->report = report;
  *host = {};
  host->user = files;
  host->pathExists = PathExistsInTarget;
  host->removeFile = RemoveFromTarget;
  host->createOutput = CreateInTarget;
  host->writeOutput = WriteToTarget;
  host->finishOutput = FinishInTarget;
  // A file the run did not write keeps its stamp: the run may still be undone,
  // and the change could not be.
  host->showEntry = ShowEntryOnward;
  host->showFailure = ShowFailureOnward;
  host->entryDone = EntryDoneOnward;
  host->damageFound = DamageFoundOnward;
}

void RollBackTargetFiles(TargetFiles* files) { RollBackRun(&files->journal); }

void KeepTargetFiles(TargetFiles* files) { KeepRun(&files->journal); }
