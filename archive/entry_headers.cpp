// Finding the archive in its input and stepping from one file header to the
// next; the extraction walk, the tool's listing and the benchmark share these.
#include "archive/entry_headers.h"

#include "archive/archive_end.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"

std::int32_t FindArchive(ExtractionContext* context) {
  context->damage = kDamageNone;
  context->archiveEnd = 0;
  if (OpenArchive(context) != 0) return kExtractNoArchive;
  // The old kind has no marker block before its main header.
  const std::int64_t mainStart =
      context->archiveStart + (context->formatKind == kFormatOld ? 0 : static_cast<int>(sizeof context->marker));
  // A signature's certificate table ends the archive only when it follows it.
  const std::int64_t table = CertificateTableStart(context->archive);
  if (table > mainStart && InputReaches(context->archive, table)) context->archiveEnd = table;

  const MainHeader& main = context->mainHeader;
  if (!LiesInArchive(context, mainStart + kMainHeaderSize)) {
    MarkDamaged(context, kDamageHeaderCutShort, mainStart);
  } else if (context->mainHeaderBad && context->formatKind == kFormatRar20) {
    MarkDamaged(context, kDamageMainHeaderCrc, mainStart);
  } else if (main.headSize < kMainHeaderSize) {
    MarkDamaged(context, kDamageHeaderSize, mainStart);
  } else if (!LiesInArchive(context, mainStart + main.headSize)) {
    MarkDamaged(context, kDamageHeaderCutShort, mainStart);
  }
  // Whatever the main header holds beyond its fixed part (a comment) is not used.
  SeekInput(context->archive, mainStart + main.headSize);
  return 0;
}

std::int32_t ReadNextEntry(ExtractionContext* context) {
  for (;;) {
    const std::int32_t n = ReadNextHeader(context, kBlockFile, true);
    if (n <= 0) return 0;
    if (context->lastBlock.headType != kBlockSub) {
      ApplyHostAttributes(context);
      return n;
    }
    SeekInput(context->archive, context->nextBlock);
  }
}
