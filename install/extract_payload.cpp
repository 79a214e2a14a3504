#include "install/extract_payload.h"

#include "common/product.h"
#include "install/extraction_files.h"
#include "install/install_messages.h"
#include "resources/resource_ids.h"

namespace {

// Where the walk reports to: the dialog, in the interface language.
struct DialogReport {
  DialogRef dialog;
  std::int32_t uiLanguage;
};

void ShowEntryInDialog(void* user, const char* name) {
  OsSetItemText(static_cast<DialogReport*>(user)->dialog, IDC_PROGRESS, name);
}

void ShowFailureInDialog(void* user, const char* caption) {
  const DialogReport* report = static_cast<DialogReport*>(user);
  const char* text = CannotInstallFileText(report->uiLanguage);
  if (text) OsMessageBox(report->dialog, text, caption, kMessageError);
}

}  // namespace

std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder,
                            const LanguageEntry* languages, std::int32_t uiLanguage, const char* password) {
  DialogReport report = {dialog, uiLanguage};
  WalkHost host = {};
  UseFilesOnDisk(&host);
  host.user = &report;
  host.showEntry = ShowEntryInDialog;
  host.showFailure = ShowFailureInDialog;
  const WalkOptions options = {0, languages, FileStem, &host};
  return ExtractArchiveFile(archivePath, outputFolder, password, &options);
}
