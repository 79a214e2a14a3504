// Where an archive ends: at the end of its file, or, in a signed Windows
// executable, where the certificate table the signature appended begins.
#pragma once
#include <cstdint>

#include "archive/archive_input.h"

// The file offset of the certificate table named by the security entry of a PE
// file's data directory; -1 when the input is no signed PE file. The input's
// position is kept.
std::int64_t CertificateTableStart(const ArchiveInput& input);
// True when the input holds the byte just before `end`, so that an extent
// ending at `end` lies inside it. The input's position is kept.
bool InputReaches(const ArchiveInput& input, std::int64_t end);
