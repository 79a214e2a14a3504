// Window copies take 2-, 4- and 8-byte pieces where they can; the result must
// be that of copying one byte after the other, for overlapping copies, copies
// across the window's end and the distances 0 and 1 MiB included. Distances
// just short of 1 MiB put the source a little past the target in the buffer,
// where 16-byte pieces must read each byte before a piece overwrites it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "unpack/window.h"

namespace {

TEST(WindowCopy, PiecesGiveTheByteByByteResult) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> fast(kWindowSize);
  for (auto& b : fast) b = static_cast<std::uint8_t>(random());
  std::vector<std::uint8_t> slow = fast;
  const std::uint32_t distances[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 100, 300, 70000,
                                     kWindowSize - 300, kWindowSize - 100, kWindowSize - 17, kWindowSize - 16,
                                     kWindowSize - 15, kWindowSize - 9, kWindowSize - 8, kWindowSize - 1, kWindowSize};
  const std::uint32_t starts[] = {0, 1, 5, 300, 123456, kWindowSize - 300, kWindowSize - 9, kWindowSize - 1};
  for (std::uint32_t distance : distances) {
    for (std::uint32_t to : starts) {
      for (std::uint32_t length = 0; length <= kMaxCopyLength; length += 1 + length / 16) {
        CopyWindowBytes(fast.data(), to, distance, length);
        for (std::uint32_t i = 0, at = to; i < length; ++i, at = (at + 1) & kWindowMask) {
          slow[at] = slow[(at - distance) & kWindowMask];
        }
        // Compare the target and a little beyond it on both sides.
        for (std::uint32_t i = 0; i < length + 32; ++i) {
          const std::uint32_t at = (to - 16 + i) & kWindowMask;
          ASSERT_EQ(fast[at], slow[at]) << "distance " << distance << " to " << to << " length " << length;
        }
      }
    }
  }
}

}  // namespace
