// The entry cipher: a 32-round block cipher whose key words absorb every
// ciphertext block, so each block depends on all blocks before it in the entry.
#include "archive/cipher.h"

#include <cstring>

#include "common/little_endian.h"

namespace {

// The key words every enciphered 2.0 archive starts from; other values would
// make archives made by any other tool unreadable (the fixture archives prove it).
constexpr std::uint32_t kInitialKey[4] = {0xD3A3B879, 0x3F6D12F7, 0x7515A235, 0xA4E7F123};
constexpr int kRounds = 32;

constexpr std::uint8_t kBaseSubstitution[256] = {
    215, 19,  149, 35,  73,  197, 192, 205, 249, 28,  16,  119, 48,  221, 2,   42,
    232, 1,   177, 233, 14,  88,  219, 25,  223, 195, 244, 90,  87,  239, 153, 137,
    255, 199, 147, 70,  92,  66,  246, 13,  216, 40,  62,  29,  217, 230, 86,  6,
    71,  24,  171, 196, 101, 113, 218, 123, 93,  91,  163, 178, 202, 67,  44,  235,
    107, 250, 75,  234, 49,  167, 125, 211, 83,  114, 157, 144, 32,  193, 143, 36,
    158, 124, 247, 187, 89,  214, 141, 47,  121, 228, 61,  130, 213, 194, 174, 251,
    97,  110, 54,  229, 115, 57,  152, 94,  105, 243, 212, 55,  209, 245, 63,  11,
    164, 200, 31,  156, 81,  176, 227, 21,  76,  99,  139, 188, 127, 17,  248, 51,
    207, 120, 189, 210, 8,   226, 41,  72,  183, 203, 135, 165, 166, 60,  98,  7,
    122, 38,  155, 170, 69,  172, 252, 238, 39,  134, 59,  128, 236, 27,  240, 80,
    131, 3,   85,  206, 145, 79,  154, 142, 159, 220, 201, 133, 74,  64,  20,  129,
    224, 185, 138, 103, 173, 182, 43,  34,  254, 82,  198, 151, 231, 180, 58,  10,
    118, 26,  102, 12,  50,  132, 22,  191, 136, 111, 162, 179, 45,  4,   148, 108,
    161, 56,  78,  126, 242, 222, 15,  175, 146, 23,  33,  241, 181, 190, 77,  225,
    0,   46,  169, 186, 68,  95,  237, 65,  53,  208, 253, 168, 9,   18,  100, 52,
    116, 184, 160, 96,  109, 37,  30,  106, 140, 104, 150, 5,   204, 117, 112, 84,
};

std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::uint32_t Substitute(const CipherState* cipher, std::uint32_t x) {
  const std::uint8_t* s = cipher->subst;
  return s[x & 0xFF] | (s[(x >> 8) & 0xFF] << 8) | (s[(x >> 16) & 0xFF] << 16) |
         (static_cast<std::uint32_t>(s[x >> 24]) << 24);
}

// One pass of the rounds over a block; `backwards` runs the key index from 31
// down, which inverts the forward pass.
void TransformBlock(const CipherState* cipher, std::uint8_t* block, bool backwards) {
  const std::uint32_t* key = cipher->key;
  std::uint32_t a = LoadLittleEndian32(block) ^ key[0];
  std::uint32_t b = LoadLittleEndian32(block + 4) ^ key[1];
  std::uint32_t c = LoadLittleEndian32(block + 8) ^ key[2];
  std::uint32_t d = LoadLittleEndian32(block + 12) ^ key[3];
  for (int step = 0; step < kRounds; ++step) {
    int round = backwards ? kRounds - 1 - step : step;
    std::uint32_t roundKey = key[round & 3];
    std::uint32_t t1 = (c + RotateLeft(d, 11)) ^ roundKey;
    std::uint32_t t2 = (d ^ RotateLeft(c, 17)) + roundKey;
    std::uint32_t newC = a ^ Substitute(cipher, t1);
    std::uint32_t newD = b ^ Substitute(cipher, t2);
    a = c;
    b = d;
    c = newC;
    d = newD;
  }
  StoreLittleEndian32(block, c ^ key[0]);
  StoreLittleEndian32(block + 4, d ^ key[1]);
  StoreLittleEndian32(block + 8, a ^ key[2]);
  StoreLittleEndian32(block + 12, b ^ key[3]);
}

// Folds a ciphertext block into the key words, as both directions do after a block.
void AdvanceCipherKey(CipherState* cipher, const Crc32Table* crc, const std::uint8_t* block) {
  for (int group = 0; group < 4; ++group) {
    for (int word = 0; word < 4; ++word) {
      cipher->key[word] ^= crc->bytes[block[4 * group + word]];
    }
  }
}

}  // namespace

void EncipherBlock(CipherState* cipher, const Crc32Table* crc, std::uint8_t* block) {
  TransformBlock(cipher, block, false);
  AdvanceCipherKey(cipher, crc, block);
}

void DecipherBlock(CipherState* cipher, const Crc32Table* crc, std::uint8_t* block) {
  std::uint8_t ciphertext[kCipherBlockSize];
  std::memcpy(ciphertext, block, sizeof ciphertext);
  TransformBlock(cipher, block, true);
  AdvanceCipherKey(cipher, crc, ciphertext);
}

void PrepareEntryCipher(CipherState* cipher, const Crc32Table* crc, const char* password) {
  std::memcpy(cipher->key, kInitialKey, sizeof kInitialKey);

  // The password, its terminator and zero padding; an odd length pairs its last
  // character with the terminator, and the key blocks are padded with zeros.
  std::uint8_t work[256] = {};
  std::size_t length = std::strlen(password);
  if (length > sizeof work - 1) length = sizeof work - 1;
  std::memcpy(work, password, length);

  std::memcpy(cipher->subst, kBaseSubstitution, sizeof kBaseSubstitution);
  std::uint8_t* subst = cipher->subst;
  for (int j = 0; j < 256; ++j) {
    for (std::size_t i = 0; i < length; i += 2) {
      std::uint8_t n1 = static_cast<std::uint8_t>(crc->bytes[(work[i] - j) & 0xFF]);
      std::uint8_t n2 = static_cast<std::uint8_t>(crc->bytes[(work[i + 1] + j) & 0xFF]);
      for (int k = 1; n1 != n2; ++k, ++n1) {
        std::uint8_t other = static_cast<std::uint8_t>(n1 + i + k);
        std::uint8_t held = subst[n1];
        subst[n1] = subst[other];
        subst[other] = held;
      }
    }
  }
  for (std::size_t i = 0; i < length; i += kCipherBlockSize) EncipherBlock(cipher, crc, work + i);
}
