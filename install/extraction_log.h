// The extraction as the installation runs it, with a log line for every file.
#pragma once
#include <cstdint>

#include "platform/dialog.h"

// ExtractPayload (same arguments, same results) that logs each entry: every
// file written with its size and CRC-32, every file left out for its
// language, and every failure with the file and the reason.
std::int32_t ExtractPayloadLogged(DialogRef dialog, const char* archivePath, char* outputFolder);
