// The order of the files in the solid stream: similar content close
// together, so that each file finds the copies it can use within the window.
#pragma once
#include <cstddef>
#include <vector>

#include "tools/mksetup/payload_files.h"

// Reorders files[first..]: by kind (extension, then name), every file with
// the same content as an earlier one moved right behind it, so that the
// second copy costs a few bytes, and each file followed by the one of its
// kind most alike in content when they share enough; a file is marked
// `twinFollows` when the next has its bytes or starts with the same ones.
// Files before `first` keep their places. The same files give the same order.
// 0, or 1 after printing which file could not be read.
int OrderForSolidStream(std::vector<PayloadFile>* files, std::size_t first);
