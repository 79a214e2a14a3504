// libFuzzer target: arbitrary bytes as the packed data of a chain of entries,
// straight into the decoder.
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DriveDecoder(data, size);
  return 0;
}
