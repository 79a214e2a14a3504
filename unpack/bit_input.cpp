#include "unpack/bit_input.h"

#include <cstring>

#include "archive/extract.h"

std::uint32_t PeekBits(ExtractionContext* context) {
  const std::uint8_t* p = context->inputBuffer + context->inputPos;
  const std::uint32_t bytes = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  context->bitField = (bytes >> (8 - context->inputBit)) & 0xFFFF;
  return context->bitField;
}

void SkipBits(ExtractionContext* context, std::uint32_t n) {
  const std::uint32_t bits = context->inputBit + n;
  context->inputPos += bits >> 3;
  context->inputBit = bits & 7;
}

std::uint32_t ReadBits(ExtractionContext* context, std::uint32_t n) {
  const std::uint32_t value = PeekBits(context) >> (16 - n);
  SkipBits(context, n);
  return value;
}

void FillInput(ExtractionContext* context, int first) {
  std::uint8_t* buffer = context->inputBuffer;
  if (first) {
    const std::int32_t got = ReadPackedData(context, buffer, kInputBufferSize);
    context->inputTop = got > 0 ? got : 0;
    context->inputPos = 0;
    return;
  }
  const std::int32_t validKept =
      context->inputTop > static_cast<std::int32_t>(kRefillRequest) ? context->inputTop - kRefillRequest : 0;
  std::memcpy(buffer, buffer + kRefillRequest, kRefillKeptBytes);
  context->inputPos &= kRefillKeptBytes - 1;
  const std::int32_t got = ReadPackedData(context, buffer + kRefillKeptBytes, kRefillRequest);
  // At the end of the data only the kept bytes that were valid stay valid; the
  // trailing-table check needs them when the entry's data ends among them.
  context->inputTop = got > 0 ? got + static_cast<std::int32_t>(kRefillKeptBytes) : validKept;
}

bool InputOverrun(const ExtractionContext* context) {
  return static_cast<std::int64_t>(context->inputPos) > context->inputTop;
}
