#include "archive/entry_data.h"

#include "archive/checksum.h"
#include "archive/cipher.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "archive/walk.h"
#include "common/memory.h"

namespace {

constexpr std::int32_t kStoredCopySize = 32768;
// The first cipher version that deciphers; older encrypted entries are read as stored.
constexpr std::int32_t kFirstCipherVersion = 20;

}  // namespace

std::int32_t ReadPackedData(ExtractionContext* context, std::uint8_t* buffer, std::uint32_t count) {
  std::int32_t total = 0;
  std::int64_t wanted = count;
  while (wanted > 0) {
    const std::int64_t n = context->packedLeft < wanted ? context->packedLeft : wanted;
    // A negative packed size would otherwise turn into a huge read.
    if (n <= 0) break;
    const std::int32_t got = ReadInput(context->archive, buffer + total, static_cast<std::uint32_t>(n));
    total += got;
    wanted -= got;
    context->packedLeft -= got;
    // A read that delivers nothing means the archive ended early: stop rather
    // than ask again forever.
    if (context->packedLeft <= 0 || got == 0) break;
  }
  if (context->cipherVersion >= kFirstCipherVersion) {
    // A short last block is deciphered whole; callers ask for multiples of 16,
    // so it still lies inside their buffer.
    for (std::int32_t off = 0; off < total && off + kCipherBlockSize <= static_cast<std::int64_t>(count);
         off += kCipherBlockSize) {
      DecipherBlock(&context->cipher, &context->crcTable, buffer + off);
    }
  }
  return total;
}

std::int32_t CopyStoredEntry(ExtractionContext* context) {
  std::uint8_t* buffer = static_cast<std::uint8_t*>(AllocateZeroed(kStoredCopySize));
  if (!buffer) return kExtractNoCopyBuffer;
  for (;;) {
    const std::int32_t n = ReadPackedData(context, buffer, kStoredCopySize);
    if (n == 0) break;
    // Packed bytes beyond the unpacked size are read and dropped.
    const std::int32_t m = context->unpackedLeft < n ? context->unpackedLeft : n;
    if (m > 0) WriteUnpacked(context, buffer, m);
    if (context->unpackedLeft >= 0) context->unpackedLeft -= m;
  }
  ReleaseBlock(buffer);
  return 0;
}

std::int32_t WriteUnpacked(ExtractionContext* context, const std::uint8_t* data, std::int32_t count) {
  if (count <= 0) return 0;
  // Counted with or without output: the size the header states is checked against it.
  context->producedBytes += count;
  if (context->skipOutput) return 0;
  // A checked entry goes nowhere, but all of it counts as written.
  const WalkHost* host = context->host;
  std::int32_t n = context->outputFile ? host->writeOutput(host->user, context->outputFile, data,
                                                           static_cast<std::uint32_t>(count))
                                       : count;
  if (n < count) context->writeFailed = 1;
  if (n < 0) n = 0;
  // Only what reached the file is checksummed, so a short write (a full disk)
  // shows up as a checksum failure.
  const int kind = context->formatKind == kFormatOld ? kChecksum16 : kChecksumCrc32;
  context->dataCrc =
      ChecksumUpdate(&context->crcTable, context->dataCrc, data, static_cast<std::uint32_t>(n), kind);
  return n;
}

std::int32_t ReadPackedForDecoder(void* context, std::uint8_t* buffer, std::uint32_t count) {
  return ReadPackedData(static_cast<ExtractionContext*>(context), buffer, count);
}

void WriteUnpackedForDecoder(void* context, const std::uint8_t* data, std::uint32_t count) {
  WriteUnpacked(static_cast<ExtractionContext*>(context), data, static_cast<std::int32_t>(count));
}
