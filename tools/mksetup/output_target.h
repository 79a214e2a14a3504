// Where `mksetup pack` may write: the archive is built in a file beside OUT
// and renamed over it, so both names must be safe to replace.
#pragma once
#include <cstdio>
#include <vector>

#include "tools/mksetup/payload_files.h"

// What one run of pack reads; `stub` and `order` may be null.
struct PackInputs {
  const char* stub;
  const char* order;
  const std::vector<PayloadFile>* files;
};

// 0 when `path` does not exist, or is a regular file (not a link to one) that
// is none of the inputs, compared as files rather than names. Else 1 after
// saying why.
int CheckReplaceable(const char* path, const PackInputs& inputs);

// Opens `path` as a new, empty file to write, first removing what stands
// there (CheckReplaceable has allowed it) and never through a link that
// appears meanwhile. Null on failure, errno set.
std::FILE* CreateFresh(const char* path);
