// The sliced and the folded CRC-32 must give the byte-at-a-time result for
// every length and every alignment of the data, and when a run is continued in
// pieces. Crc32Update folds where the processor can; Crc32UpdateSliced never
// does, so both ways are held to the same reference on any machine.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "archive/checksum.h"
#include "decoder_test_support.h"

namespace {

std::uint32_t ByteWise(const Crc32Table* table, std::uint32_t state, const std::uint8_t* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) state = table->bytes[(state ^ data[i]) & 0xFF] ^ (state >> 8);
  return state;
}

using Update = std::uint32_t (*)(const Crc32Table*, std::uint32_t, const std::uint8_t*, std::uint32_t);

class Crc32Fast : public testing::TestWithParam<Update> {};

TEST_P(Crc32Fast, MatchesByteWiseOverLengthsAndAlignments) {
  const Update update = GetParam();
  const Crc32Table* table = &TestCrcTable();
  std::mt19937 random(7);
  std::vector<std::uint8_t> buffer(70000);
  for (auto& b : buffer) b = static_cast<std::uint8_t>(random());
  // Every length through the start of the 256-bit fold (512 bytes) and a few
  // of its rounds, with every tail of 16-byte blocks and bytes.
  for (std::size_t length = 0; length <= 1600; ++length) {
    for (std::size_t offset = 0; offset < 16; ++offset) {
      const std::uint32_t start = random();
      ASSERT_EQ(update(table, start, buffer.data() + offset, static_cast<std::uint32_t>(length)),
                ByteWise(table, start, buffer.data() + offset, length))
          << "length " << length << " offset " << offset;
    }
  }
  for (int round = 0; round < 200; ++round) {
    const std::size_t offset = random() % 64;
    const std::size_t length = random() % (buffer.size() - offset);
    const std::size_t split = length ? random() % length : 0;
    std::uint32_t pieces = update(table, 0xFFFFFFFF, buffer.data() + offset,
                                       static_cast<std::uint32_t>(split));
    pieces = update(table, pieces, buffer.data() + offset + split,
                         static_cast<std::uint32_t>(length - split));
    ASSERT_EQ(pieces, ByteWise(table, 0xFFFFFFFF, buffer.data() + offset, length)) << round;
  }
}

INSTANTIATE_TEST_SUITE_P(FoldedWherePossible, Crc32Fast, testing::Values(Crc32Update));
INSTANTIATE_TEST_SUITE_P(TablesOnly, Crc32Fast, testing::Values(Crc32UpdateSliced));

}  // namespace
