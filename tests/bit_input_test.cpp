// Bit input: the peek's bit order at both ends of a byte, and the refill's
// move of the buffer's tail, with and without more data behind it.
#include <gtest/gtest.h>

#include <vector>

#include "decoder_test_support.h"
#include "unpack/bit_input.h"
#include "unpack/memory_source.h"

namespace {

TEST(BitInput, PeekTakesBitsMostSignificantFirst) {
  auto state = MakeDecoderState();
  state->inputBuffer[0] = 0xA5;
  state->inputBuffer[1] = 0x3C;
  state->inputBuffer[2] = 0xF0;
  EXPECT_EQ(PeekBits(state.get()), 0xA53Cu);
  state->inputBit = 7;  // low bit of byte 0, all of byte 1, top seven bits of byte 2
  EXPECT_EQ(PeekBits(state.get()), 0x9E78u);

  state->inputBit = 0;
  EXPECT_EQ(ReadBits(state.get(), 3), 0x5u);   // 101
  EXPECT_EQ(ReadBits(state.get(), 7), 0x14u);  // 0010100
  EXPECT_EQ(state->inputPos, 1u);
  EXPECT_EQ(state->inputBit, 2u);
  EXPECT_EQ(ReadBits(state.get(), 16), 0xF3C0u);  // 111100 11110000 00
  SkipBits(state.get(), 0);
  EXPECT_EQ(state->inputPos, 3u);
  EXPECT_EQ(state->inputBit, 2u);
}

// Loads `first` bytes of an entry whose packed data is `total` bytes long,
// the bytes counting 0, 1, 2, ... modulo 251.
std::vector<std::uint8_t> Counting(std::size_t total) {
  std::vector<std::uint8_t> bytes(total);
  for (std::size_t i = 0; i < total; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
  return bytes;
}

TEST(BitInput, RefillMovesTheTailAndKeepsTheBitPosition) {
  struct Case {
    std::size_t packedSize;
    std::uint32_t pos;
    std::int32_t topAfter;
  } cases[] = {
      {20000, 8170, 8192},  // more data follows: 32 kept + 8160 new
      {9000, 8170, 32 + (9000 - 8192)},
      {8192, 8170, 32},     // data ends: the 32 kept bytes stay valid
      {8180, 8163, 20},     // data ends inside the kept tail
  };
  for (const Case& c : cases) {
    auto state = MakeDecoderState();
    const std::vector<std::uint8_t> packed = Counting(c.packedSize);
    MemorySource input = {packed.data(), packed.size()};
    state->source = FromMemory(&input);

    FillInput(state.get(), 1);
    EXPECT_EQ(state->inputTop, static_cast<std::int32_t>(std::min<std::size_t>(8192, c.packedSize)));
    state->inputPos = c.pos;
    state->inputBit = 5;
    FillInput(state.get(), 0);
    EXPECT_EQ(state->inputPos, c.pos - 8160) << c.packedSize;
    EXPECT_EQ(state->inputBit, 5u);
    EXPECT_EQ(state->inputTop, c.topAfter) << c.packedSize;
    for (std::int32_t i = 0; i < state->inputTop; ++i) {
      ASSERT_EQ(state->inputBuffer[i], packed[8160 + i]) << c.packedSize << " byte " << i;
    }
    EXPECT_FALSE(InputOverrun(state.get()));
  }
}

}  // namespace
