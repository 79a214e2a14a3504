// The content sketch that orders a solid stream: it must not depend on how a
// file's bytes arrive in pieces (a string cut between two reads is still
// hashed), and files that share part of their strings must share about that
// part of their hashes, unlike files almost none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "pack/content_sketch.h"

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

std::vector<std::uint64_t> SketchInPieces(const std::vector<std::uint8_t>& bytes, std::size_t maxPiece,
                                          std::uint32_t seed) {
  ContentSketch sketch;
  BeginSketch(&sketch);
  std::mt19937 random(seed);
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t piece = std::min(bytes.size() - done, 1 + random() % maxPiece);
    AddToSketch(&sketch, bytes.data() + done, piece);
    done += piece;
  }
  return sketch.smallest;
}

std::size_t Shared(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  std::vector<std::uint64_t> both;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  return both.size();
}

TEST(ContentSketch, SameWhateverThePieces) {
  // Noise, text-like bytes with repeats, and a run of zeros in the middle.
  std::vector<std::uint8_t> bytes = RandomBytes(5000, 1);
  for (std::size_t i = 0; i < 3000; ++i) bytes.push_back(static_cast<std::uint8_t>('a' + i % 7));
  bytes.insert(bytes.begin() + 2000, 400, 0);
  const std::vector<std::uint64_t> whole = SketchInPieces(bytes, bytes.size(), 0);
  ASSERT_EQ(whole.size(), kSketchHashes);
  EXPECT_TRUE(std::is_sorted(whole.begin(), whole.end()));
  EXPECT_EQ(std::adjacent_find(whole.begin(), whole.end()), whole.end()) << "a hash kept twice";
  for (std::size_t maxPiece : {1, 3, 7, 8, 9, 64}) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
      EXPECT_EQ(SketchInPieces(bytes, maxPiece, seed), whole) << "pieces of up to " << maxPiece;
  }
}

TEST(ContentSketch, ShortFiles) {
  // Below 8 bytes there is no string to hash; 8 bytes in two pieces are one.
  EXPECT_TRUE(SketchInPieces(RandomBytes(7, 2), 3, 1).empty());
  const std::vector<std::uint8_t> eight = RandomBytes(8, 3);
  EXPECT_EQ(SketchInPieces(eight, 5, 1).size(), 1u);
  EXPECT_EQ(SketchInPieces(eight, 5, 1), SketchInPieces(eight, 8, 1));
}

TEST(ContentSketch, SharedStringsShareHashes) {
  const std::vector<std::uint8_t> a = RandomBytes(1 << 16, 4);
  std::vector<std::uint8_t> half(a.begin(), a.begin() + (1 << 15));
  const std::vector<std::uint8_t> fresh = RandomBytes(1 << 15, 5);
  half.insert(half.end(), fresh.begin(), fresh.end());
  const std::vector<std::uint8_t> unrelated = RandomBytes(1 << 16, 6);
  const std::vector<std::uint64_t> sketchA = SketchInPieces(a, 4096, 1);
  // Half the strings in common: about half the hashes, 32 of 64 with a
  // binomial spread of 4, so the bounds hold by four spreads and more.
  const std::size_t withHalf = Shared(sketchA, SketchInPieces(half, 4096, 1));
  EXPECT_GE(withHalf, kSketchHashes / 5);
  EXPECT_LE(withHalf, kSketchHashes * 3 / 4);
  EXPECT_LE(Shared(sketchA, SketchInPieces(unrelated, 4096, 1)), 2u);
  EXPECT_EQ(Shared(sketchA, SketchInPieces(a, 100, 9)), kSketchHashes);
}

}  // namespace
