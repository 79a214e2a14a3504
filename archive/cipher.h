// The RAR 2.0 entry cipher: 16-byte blocks, 32 rounds, key words that change
// after every block.
#pragma once
#include <cstdint>

#include "archive/checksum.h"

inline constexpr int kCipherBlockSize = 16;

struct CipherState {
  std::uint32_t key[4];     // the four key words K0..K3
  std::uint8_t subst[256];  // password-dependent byte substitution
};

// Sets the key words and the substitution from `password` for one entry.
void PrepareEntryCipher(CipherState* cipher, const Crc32Table* crc, const char* password);
void DecipherBlock(CipherState* cipher, const Crc32Table* crc, std::uint8_t* block);
void EncipherBlock(CipherState* cipher, const Crc32Table* crc, std::uint8_t* block);
