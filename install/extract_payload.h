// The setup program's extraction: its own archive checked whole, then
// extracted into the target folder, progress and failures in the dialog,
// every entry in the install log.
#pragma once
#include <cstdint>

#include "install/install_sequence.h"
#include "platform/dialog.h"

struct TargetFiles;

// Decodes the whole archive in `archivePath` without writing anything and
// checks every entry's CRC-32, deciphering with `password` (the program's
// own; empty: no deciphering). The first damaged entry is reported with
// "Cannot install file." and its name as caption (in `choices.uiLanguage`,
// unless `choices.quiet`); failures go to the install log. `neededBytes`
// receives the room the files of `choices.languages` take, each rounded up
// to `unitBytes`. The result codes of RunExtraction.
std::int32_t CheckPayload(DialogRef dialog, const char* archivePath, const InstallChoices& choices,
                          const char* password, std::uint32_t unitBytes, std::uint64_t* neededBytes);

// Extracts the archive in `archivePath` into `outputFolder` (a kPathSize
// buffer that receives a trailing '\') through `files`, started on that
// folder, which keeps what changed so that the caller can undo or keep it.
// The entry being extracted is shown in the dialog's progress label; a file
// that cannot be installed is reported as CheckPayload does a damaged one,
// with its path as caption when it cannot be made or put in place. Each
// entry, and a failure before any entry, leaves its line in the install log.
// The result codes of RunExtraction.
std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder,
                            const InstallChoices& choices, const char* password, TargetFiles* files);
