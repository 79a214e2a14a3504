#include "decoder_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "archive/checksum.h"

void ContextDeleter::operator()(ExtractionContext* context) const {
  std::free(context->windowMemory);
  std::free(context);
}

ContextPtr MakeDecoderContext() {
  auto* context = static_cast<ExtractionContext*>(std::calloc(1, sizeof(ExtractionContext)));
  for (int i = 0; i < 4; ++i) context->multimediaTables[i] = &context->channelTables[i];
  BuildCrcTable(context);
  context->windowMemory = static_cast<std::uint8_t*>(std::calloc(1, kWindowSize));
  context->formatKind = 2;
  return ContextPtr(context);
}

std::vector<std::uint8_t> Finished(const BitWriter& writer) {
  BitWriter copy = writer;
  AlignToByte(&copy);
  return copy.bytes;
}

std::vector<Code> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
  std::vector<Code> codes(lengths.size(), Code{0, 0});
  std::uint32_t next = 0;
  for (int length = 1; length <= 15; ++length) {
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      if (lengths[s] != length) continue;
      codes[s] = Code{next++, length};
    }
    next <<= 1;
  }
  return codes;
}

void PutCodeLengths(BitWriter* writer, const std::vector<std::uint8_t>& lengths) {
  for (int i = 0; i < 19; ++i) PutBits(writer, 5, 4);  // every code-length symbol: 5 bits
  for (std::size_t i = 0; i < lengths.size();) {
    std::size_t run = 0;
    while (i + run < lengths.size() && lengths[i + run] == 0 && run < 138) ++run;
    if (run >= 11) {
      PutBits(writer, 18, 5);
      PutBits(writer, static_cast<std::uint32_t>(run - 11), 7);
    } else if (run >= 3) {
      PutBits(writer, 17, 5);
      PutBits(writer, static_cast<std::uint32_t>(run - 3), 3);
    } else {
      run = 1;
      PutBits(writer, lengths[i], 5);
    }
    i += run;
  }
}

void PutLzTableSet(BitWriter* writer, const std::vector<std::uint8_t>& lengths374) {
  PutBits(writer, 0, 2);  // LZ set, previous lengths cleared
  PutCodeLengths(writer, lengths374);
}

std::vector<std::uint8_t> RunUnpack(ExtractionContext* context, const std::vector<std::uint8_t>& packed,
                                    std::int32_t unpackedSize, int solid, UnpackFunction unpack) {
  std::FILE* input = std::tmpfile();
  std::FILE* output = std::tmpfile();
  if (!packed.empty()) std::fwrite(packed.data(), 1, packed.size(), input);
  std::rewind(input);
  context->archiveFile = input;
  context->packedSource = input;
  context->outputStream = output;
  context->skipOutput = 0;
  context->cipherVersion = 0;
  context->packedLeft = static_cast<std::int32_t>(packed.size());
  context->unpackedLeft = unpackedSize;
  context->dataCrc = 0xFFFFFFFF;
  unpack(context, context->windowMemory, solid);
  std::vector<std::uint8_t> result(static_cast<std::size_t>(std::ftell(output)));
  std::rewind(output);
  EXPECT_EQ(std::fread(result.data(), 1, result.size(), output), result.size());
  std::fclose(input);
  std::fclose(output);
  context->archiveFile = nullptr;
  context->packedSource = nullptr;
  context->outputStream = nullptr;
  return result;
}
