/*
 * Runs the archive walk for setup in two passes: a check pass that decodes everything and sums the
 * room needed, and an extraction pass into the target folder. Each pass hands the walk WalkHost
 * callbacks whose void* user is a report struct carrying the dialog, the choices, the archive path
 * and an ExtractionLog; the callbacks cast it back. The check pass wraps that report in
 * CheckReport, so its callbacks must receive a CheckReport, not a bare DialogReport. After each
 * walk, LogExtractionResult adds a line only when no entry explained the failure.
 */
#include "install/extract_payload.h"

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/language_filter.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "install/extraction_log.h"
#include "install/install_messages.h"
#include "install/target_files.h"
#include "resources/resource_ids.h"

namespace {

// Where the walk reports to: the dialog, in the interface language, and the log.
struct DialogReport {
  DialogRef dialog;
  const InstallChoices* choices;
  const char* archivePath;
  ExtractionLog log;
};

void ShowEntryInDialog(void* user, const char* name) {
  OsSetItemText(static_cast<DialogReport*>(user)->dialog, IDC_PROGRESS, name);
}

void ShowFailureInDialog(void* user, const char* caption) {
  const DialogReport* report = static_cast<DialogReport*>(user);
  // Quiet runs skip only the message box; the failure is still logged elsewhere. A missing text
  // for the language also skips it.
  if (report->choices->quiet) return;
  const char* text = CannotInstallFileText(report->choices->uiLanguage);
  if (text) OsMessageBox(report->dialog, text, caption, kMessageError);
}

void LogDamage(void* user, const ExtractionContext* context) {
  DialogReport* report = static_cast<DialogReport*>(user);
  LogArchiveDamage(&report->log, context, report->archivePath);
}

void LogEntryDone(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  LogExtractedEntry(&static_cast<DialogReport*>(user)->log, context, outcome, outputPath);
}

WalkHost DialogHost(DialogReport* report) {
  WalkHost host = {};
  host.user = report;
  host.showEntry = ShowEntryInDialog;
  host.showFailure = ShowFailureInDialog;
  host.entryDone = LogEntryDone;
  host.damageFound = LogDamage;
  return host;
}

// The check pass: the dialog and the log hear of failures, and the room the
// chosen files take is summed.
struct CheckReport {
  DialogReport report;
  std::uint32_t unitBytes;    // the drive's allocation unit
  std::uint64_t neededBytes;  // room the chosen files take so far
  bool failureShown;          // the first damaged entry has been reported
};

void ShowCheckedEntry(void* user, const char* name) {
  ShowEntryInDialog(&static_cast<CheckReport*>(user)->report, name);
}

// Only the first damaged entry is shown: the check goes on to log the rest.
void ShowCheckFailureOnce(CheckReport* check, const char* caption) {
  if (check->failureShown) return;
  check->failureShown = true;
  ShowFailureInDialog(&check->report, caption);
}

void NoteCheckedDamage(void* user, const ExtractionContext* context) {
  CheckReport* check = static_cast<CheckReport*>(user);
  LogDamage(&check->report, context);
  ShowCheckFailureOnce(check, context->entryName);
}

void NoteCheckedEntry(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  CheckReport* check = static_cast<CheckReport*>(user);
  // Folders take no counted room and get no log line.
  if (outcome == kEntryFolder) return;
  if (outcome == kEntryWritten) {
    const LanguageEntry* row = MatchLanguageRow(context->fileName, check->report.choices->languages, FileStem);
    // Only the low 32 bits of the unpacked size are counted.
    const std::uint64_t size = static_cast<std::uint32_t>(context->fileHeader.unpSize);
    const std::uint64_t unit = check->unitBytes;
    // Rounds up to whole allocation units: with a 4096-byte unit, a 5000-byte file counts (5000 +
    // 4095) / 4096 * 4096 = 8192. A file that matches no language row is always counted; a
    // language file only when its row is selected.
    if (!row || row->selected) check->neededBytes += (size + unit - 1) / unit * unit;
    return;
  }
  // In check mode a written outcome only means the entry decoded, so it is counted above and not
  // logged; every other outcome gets its line here.
  LogExtractedEntry(&check->report.log, context, outcome, outputPath);
  // A checksum mismatch shares the one-time message with damage, captioned with the file name.
  if (outcome == kEntryBadChecksum) ShowCheckFailureOnce(check, context->fileName);
}

}  // namespace

std::int32_t CheckPayload(DialogRef dialog, const char* archivePath, const InstallChoices& choices,
                          const char* password, std::uint32_t unitBytes, std::uint64_t* neededBytes) {
  // A unit of 0 becomes 1 so the rounding never divides by zero.
  CheckReport check = {{dialog, &choices, archivePath, {}}, unitBytes ? unitBytes : 1, 0, false};
  WalkHost host = {};
  host.user = &check;
  host.showEntry = ShowCheckedEntry;
  host.entryDone = NoteCheckedEntry;
  host.damageFound = NoteCheckedDamage;
  // kExtractNoArchive when the file cannot be opened; otherwise the walk's own result.
  const std::int32_t result = CheckArchiveFile(archivePath, password, &host);
  LogExtractionResult(check.report.log, archivePath, result);
  *neededBytes = check.neededBytes;
  return result;
}

std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder,
                            const InstallChoices& choices, const char* password, TargetFiles* files) {
  // The log's fileFailure points into the TargetFiles, so a file that cannot be made or placed is
  // logged with the reason its host noted.
  DialogReport report = {dialog, &choices, archivePath, {false, &files->lastFailure}};
  const WalkHost reportHost = DialogHost(&report);
  WalkHost host;
  // `host` starts uninitialized and is filled by UseTargetFiles from `files`, with reportHost as
  // the receiver of the reports.
  UseTargetFiles(&host, files, &reportHost);
  // The language rows and FileStem let the walk leave out the files of languages not chosen.
  const WalkOptions options = {kWalkExtract, choices.languages, FileStem, &host};
  const std::int32_t result = ExtractArchiveFile(archivePath, outputFolder, password, &options);
  LogExtractionResult(report.log, archivePath, result);
  return result;
}
