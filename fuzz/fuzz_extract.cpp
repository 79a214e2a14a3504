// libFuzzer target: arbitrary bytes as an archive file, through the reader,
// the walk, the cipher and the decoder.
#include <unistd.h>

#include <string>

#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/fuzz_extract_" + std::to_string(getpid()) + ".rar";
  DriveArchive(data, size, path.c_str());
  return 0;
}
