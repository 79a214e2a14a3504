// The setup program's extraction: its own archive into the target folder, the
// files through the platform, progress and failures in the dialog, every
// entry in the install log.
#pragma once
#include <cstdint>

#include "install/install_sequence.h"
#include "platform/dialog.h"

// Extracts the archive in `archivePath` into `outputFolder` (a kPathSize
// buffer that receives a trailing '\'), deciphering with `password` (the
// program's own; empty: no deciphering), the files of `choices.languages`.
// The entry being extracted is shown in the dialog's progress label; a file
// that cannot be installed is reported in a message box in
// `choices.uiLanguage` unless `choices.quiet`. Each entry, and a failure
// before any entry, leaves its line in the install log. The result codes of
// RunExtraction.
std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder,
                            const InstallChoices& choices, const char* password);
