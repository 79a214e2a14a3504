#include "install/extract_payload.h"

#include "common/product.h"
#include "install/extraction_files.h"
#include "install/extraction_log.h"
#include "install/install_messages.h"
#include "resources/resource_ids.h"

namespace {

// Where the walk reports to: the dialog, in the interface language, and the log.
struct DialogReport {
  DialogRef dialog;
  const InstallChoices* choices;
  ExtractionLog log;
};

void ShowEntryInDialog(void* user, const char* name) {
  OsSetItemText(static_cast<DialogReport*>(user)->dialog, IDC_PROGRESS, name);
}

void ShowFailureInDialog(void* user, const char* caption) {
  const DialogReport* report = static_cast<DialogReport*>(user);
  if (report->choices->quiet) return;
  const char* text = CannotInstallFileText(report->choices->uiLanguage);
  if (text) OsMessageBox(report->dialog, text, caption, kMessageError);
}

void LogEntryDone(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  LogExtractedEntry(&static_cast<DialogReport*>(user)->log, context, outcome, outputPath);
}

}  // namespace

std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder,
                            const InstallChoices& choices, const char* password) {
  DialogReport report = {dialog, &choices, {}};
  WalkHost host = {};
  UseFilesOnDisk(&host);
  host.user = &report;
  host.showEntry = ShowEntryInDialog;
  host.showFailure = ShowFailureInDialog;
  host.entryDone = LogEntryDone;
  const WalkOptions options = {0, choices.languages, FileStem, &host};
  const std::int32_t result = ExtractArchiveFile(archivePath, outputFolder, password, &options);
  LogExtractionResult(report.log, archivePath, result);
  return result;
}
