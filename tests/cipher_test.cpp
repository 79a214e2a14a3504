// The entry cipher against a real enciphered archive, and the symmetry the
// compressor relies on: enciphering what was deciphered gives the same block
// and leaves the same key words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/checksum.h"
#include "archive/cipher.h"
#include "common/little_endian.h"
#include "tests/decoder_test_support.h"
#include "tests/support_files.h"

namespace {

TEST(EntryCipher, DeciphersRealStoredEntry) {
  const std::string bytes = ReadFileBytes(SETUP_FIXTURES_DIR "/rar20-password-stored.rar");
  const std::vector<std::uint8_t> archive(bytes.begin(), bytes.end());
  ASSERT_GT(archive.size(), 20u + 32u);
  // Marker (7) and a 13-byte main header, then the one file header.
  const std::uint8_t* header = archive.data() + 20;
  std::uint16_t headerSize = static_cast<std::uint16_t>(header[5] | (header[6] << 8));
  std::uint32_t packedSize = LoadLittleEndian32(header + 7);
  std::uint32_t unpackedSize = LoadLittleEndian32(header + 11);
  ASSERT_EQ(packedSize, 96u);
  ASSERT_EQ(unpackedSize, 87u);
  std::vector<std::uint8_t> data(header + headerSize, header + headerSize + packedSize);

  const Crc32Table* crc = &TestCrcTable();
  CipherState cipher;
  PrepareEntryCipher(&cipher, crc, "password");
  for (std::size_t off = 0; off < data.size(); off += kCipherBlockSize) {
    DecipherBlock(&cipher, crc, data.data() + off);
  }
  EXPECT_EQ(~Crc32Update(crc, 0xFFFFFFFF, data.data(), unpackedSize), 0x967E05A2u);
}

TEST(EntryCipher, EncipherUndoesDecipherAndKeepsKeysInStep) {
  for (const char* password : {"", "x", "%%4)9kq7", "sixteen-chars-pw", "seventeen-chars-p"}) {
    const Crc32Table* crc = &TestCrcTable();
    CipherState decipherer;
    CipherState encipherer;
    PrepareEntryCipher(&decipherer, crc, password);
    PrepareEntryCipher(&encipherer, crc, password);
    ASSERT_EQ(0, std::memcmp(decipherer.key, encipherer.key, sizeof decipherer.key));

    std::uint8_t block[kCipherBlockSize];
    for (int round = 0; round < 4; ++round) {
      for (int i = 0; i < kCipherBlockSize; ++i) block[i] = static_cast<std::uint8_t>(i * 37 + round);
      std::uint8_t original[kCipherBlockSize];
      std::memcpy(original, block, sizeof block);
      DecipherBlock(&decipherer, crc, block);
      EncipherBlock(&encipherer, crc, block);
      EXPECT_EQ(0, std::memcmp(block, original, sizeof block)) << password;
      EXPECT_EQ(0, std::memcmp(decipherer.key, encipherer.key, sizeof decipherer.key)) << password;
    }
  }
}

TEST(EntryCipher, PasswordLengthDecidesKeyBlocks) {
  // A password of 8 characters enciphers one key block, 17 characters two: the
  // key words after preparation differ from a shorter prefix's.
  const Crc32Table* crc = &TestCrcTable();
  CipherState eight;
  CipherState sixteen;
  CipherState seventeen;
  PrepareEntryCipher(&eight, crc, "abcdefgh");
  PrepareEntryCipher(&sixteen, crc, "abcdefghijklmnop");
  PrepareEntryCipher(&seventeen, crc, "abcdefghijklmnopq");
  EXPECT_NE(0, std::memcmp(eight.key, sixteen.key, sizeof eight.key));
  EXPECT_NE(0, std::memcmp(sixteen.key, seventeen.key, sizeof sixteen.key));
  // The substitution stays a permutation whatever the password.
  bool seen[256] = {};
  for (std::uint8_t value : seventeen.subst) seen[value] = true;
  for (bool present : seen) EXPECT_TRUE(present);
}

}  // namespace
