// libFuzzer target: arbitrary bytes as an archive file, through the reader,
// the walk, the cipher and the decoder.
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DriveArchive(data, size);
  return 0;
}
