// Inputs that must not crash or hang, replayed through the fuzz targets' paths
// under the test build's sanitizers: crashing inputs a fuzz run finds, and
// archives whose entries claim 2 GiB from a few packed bytes (the decoder must
// stop when its input is used up rather than run on over stale bytes).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_drive.h"

namespace {

TEST(FuzzRegressions, EveryKeptInputEnds) {
  int inputs = 0;
  for (const auto& item : std::filesystem::directory_iterator(SETUP_SOURCE_DIR "/fuzz/regressions")) {
    std::ifstream file(item.path(), std::ios::binary);
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), {}};
    const auto start = std::chrono::steady_clock::now();
    DriveArchive(data.data(), data.size());
    DriveDecoder(data.data(), data.size());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << item.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
