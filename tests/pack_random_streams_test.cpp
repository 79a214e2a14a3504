// Many small streams of mixed shape through the compressor and straight back
// through the decoder: runs, repeats at every kind of distance, noise and
// text, cut at awkward sizes, at every level, as one solid chain. Catches
// parse and copy-history slips that the hand-picked inputs miss.
#include <gtest/gtest.h>

#include "pack/stream_packer.h"
#include "support_pack.h"

namespace {

// A pseudo-random mixture of the shapes the parser treats differently.
Bytes MixedShapes(std::uint32_t seed, std::size_t size) {
  Bytes out;
  std::uint32_t state = seed * 2654435761u + 1;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  while (out.size() < size) {
    const std::uint32_t pick = next() % 5;
    const std::size_t length = 1 + next() % 300;
    if (pick == 0) {
      out.insert(out.end(), length, static_cast<std::uint8_t>(next()));  // a run
    } else if (pick == 1 && !out.empty()) {
      const std::size_t distance = 1 + next() % out.size();  // a repeat from anywhere
      for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    } else if (pick == 2) {
      for (std::size_t i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(next()));
    } else {
      const Bytes text = TextLike(length, next());
      out.insert(out.end(), text.begin(), text.end());
    }
  }
  out.resize(size);
  return out;
}

TEST(PackRandomStreams, SolidChainsComeBackAtEveryLevel) {
  for (int level = kMinPackLevel; level <= kMaxPackLevel; ++level) {
    StreamPacker* packer = new StreamPacker;
    InitStreamPacker(packer, level);
    std::vector<Bytes> plain, packed;
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      plain.push_back(MixedShapes(seed * 7 + static_cast<std::uint32_t>(level), 1 + (seed * 997) % 5000));
      Bytes bytes;
      PackStreamEntry(packer, plain.back().data(), static_cast<std::uint32_t>(plain.back().size()), 0,
                      &bytes);
      packed.push_back(bytes);
      sizes.push_back(static_cast<std::uint32_t>(plain.back().size()));
    }
    delete packer;
    const std::vector<Bytes> decoded = DecodeStream(packed, sizes);
    for (std::size_t i = 0; i < plain.size(); ++i)
      ASSERT_EQ(decoded[i], plain[i]) << "level " << level << ", entry " << i;
  }
}

}  // namespace
