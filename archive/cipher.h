// The RAR 2.0 entry cipher: 16-byte blocks, 32 rounds, key words that change
// after every block.
#pragma once
#include <cstdint>

struct ExtractionContext;

inline constexpr int kCipherBlockSize = 16;

void PrepareEntryCipher(ExtractionContext* context, const char* password);
void DecipherBlock(ExtractionContext* context, std::uint8_t* block);
void EncipherBlock(ExtractionContext* context, std::uint8_t* block);
void AdvanceCipherKey(ExtractionContext* context, const std::uint8_t* block);
