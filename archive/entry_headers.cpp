// Finding the archive in its input and stepping from one file header to the
// next; the extraction walk, the tool's listing and the benchmark share these.
#include "archive/entry_headers.h"

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"

std::int32_t FindArchive(ExtractionContext* context) {
  if (OpenArchive(context) != 0) return kExtractNoArchive;
  // Whatever the main header holds beyond its fixed part (a comment) is not
  // used; a size below the fixed part is not taken as a step back.
  const std::int32_t rest = context->mainHeader.headSize - context->mainHeaderRead;
  if (rest > 0) SeekInput(context->archive, TellInput(context->archive) + rest);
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
