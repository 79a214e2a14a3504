// The entry cipher against a real enciphered archive, and the symmetry the
// compressor relies on: enciphering what was deciphered gives the same block
// and leaves the same key words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/checksum.h"
#include "archive/cipher.h"
#include "archive/extraction_context.h"
#include "tests/decoder_test_support.h"
#include "tests/support_files.h"

namespace {

std::uint32_t Little32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

TEST(EntryCipher, DeciphersRealStoredEntry) {
  const std::string bytes = ReadFileBytes(SETUP_FIXTURES_DIR "/rar20-password-stored.rar");
  const std::vector<std::uint8_t> archive(bytes.begin(), bytes.end());
  ASSERT_GT(archive.size(), 20u + 32u);
  // Marker (7) and a 13-byte main header, then the one file header.
  const std::uint8_t* header = archive.data() + 20;
  std::uint16_t headerSize = static_cast<std::uint16_t>(header[5] | (header[6] << 8));
  std::uint32_t packedSize = Little32(header + 7);
  std::uint32_t unpackedSize = Little32(header + 11);
  ASSERT_EQ(packedSize, 96u);
  ASSERT_EQ(unpackedSize, 87u);
  std::vector<std::uint8_t> data(header + headerSize, header + headerSize + packedSize);

  auto context = MakeChecksumContext();
  PrepareEntryCipher(context.get(), "password");
  for (std::size_t off = 0; off < data.size(); off += kCipherBlockSize) {
    DecipherBlock(context.get(), data.data() + off);
  }
  EXPECT_EQ(~Crc32Update(context.get(), 0xFFFFFFFF, data.data(), unpackedSize), 0x967E05A2u);
}

TEST(EntryCipher, EncipherUndoesDecipherAndKeepsKeysInStep) {
  for (const char* password : {"", "x", "%%4)9kq7", "sixteen-chars-pw", "seventeen-chars-p"}) {
    auto decipherer = MakeChecksumContext();
    auto encipherer = MakeChecksumContext();
    PrepareEntryCipher(decipherer.get(), password);
    PrepareEntryCipher(encipherer.get(), password);
    ASSERT_EQ(0, std::memcmp(decipherer->cipherKey, encipherer->cipherKey, sizeof decipherer->cipherKey));

    std::uint8_t block[kCipherBlockSize];
    for (int round = 0; round < 4; ++round) {
      for (int i = 0; i < kCipherBlockSize; ++i) block[i] = static_cast<std::uint8_t>(i * 37 + round);
      std::uint8_t original[kCipherBlockSize];
      std::memcpy(original, block, sizeof block);
      DecipherBlock(decipherer.get(), block);
      EncipherBlock(encipherer.get(), block);
      EXPECT_EQ(0, std::memcmp(block, original, sizeof block)) << password;
      EXPECT_EQ(0, std::memcmp(decipherer->cipherKey, encipherer->cipherKey, sizeof decipherer->cipherKey))
          << password;
    }
  }
}

TEST(EntryCipher, PasswordLengthDecidesKeyBlocks) {
  // A password of 8 characters enciphers one key block, 17 characters two: the
  // key words after preparation differ from a shorter prefix's.
  auto eight = MakeChecksumContext();
  auto sixteen = MakeChecksumContext();
  auto seventeen = MakeChecksumContext();
  PrepareEntryCipher(eight.get(), "abcdefgh");
  PrepareEntryCipher(sixteen.get(), "abcdefghijklmnop");
  PrepareEntryCipher(seventeen.get(), "abcdefghijklmnopq");
  EXPECT_NE(0, std::memcmp(eight->cipherKey, sixteen->cipherKey, sizeof eight->cipherKey));
  EXPECT_NE(0, std::memcmp(sixteen->cipherKey, seventeen->cipherKey, sizeof sixteen->cipherKey));
  // The substitution stays a permutation whatever the password.
  bool seen[256] = {};
  for (std::uint8_t value : seventeen->cipherSubst) seen[value] = true;
  for (bool present : seen) EXPECT_TRUE(present);
}

}  // namespace
