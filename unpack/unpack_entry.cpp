// Provisional: produces nothing, so packed entries fail their checksum until
// the decoder replaces this file.
#include "unpack/unpack.h"

void UnpackEntry(ExtractionContext*, std::uint8_t*, int) {}
