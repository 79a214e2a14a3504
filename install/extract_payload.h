// The setup program's extraction: its own archive into the target folder, the
// files through the platform, progress and failures in the dialog.
#pragma once
#include <cstdint>

#include "common/languages.h"
#include "platform/dialog.h"

// Extracts the archive in `archivePath` into `outputFolder` (a kPathSize
// buffer that receives a trailing '\'), deciphering with `password` (the
// program's own; empty: no deciphering). The entry being extracted is shown in
// the dialog's progress label; a file that cannot be installed is reported in
// a message box in `uiLanguage`. The result codes of RunExtraction.
std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder,
                            const LanguageEntry* languages, std::int32_t uiLanguage, const char* password);
