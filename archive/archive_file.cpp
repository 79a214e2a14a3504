// Opening the archive for a walk and stepping from one file header to the next;
// the extraction walk and the tool's listing share these.
#include <cstdint>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "archive/stream.h"
#include "archive/walk.h"

std::int32_t OpenArchiveFile(ExtractionContext* context) {
  context->archiveFile = OpenStream(context->archivePath, "rb", kShareDenyWrite);
  if (!context->archiveFile) return kExtractNoArchive;
  if (OpenArchive(context) == 0) {
    CloseStream(context->archiveFile);
    context->archiveFile = nullptr;
    return kExtractNoArchive;
  }
  // Whatever the main header holds beyond its fixed part (a comment) is not
  // used; a size below the fixed part is not taken as a step back.
  const std::int32_t rest = context->mainHeader.headSize - context->mainHeaderRead;
  if (rest > 0) SeekStream(context->archiveFile, rest, 1);
  return 0;
}

std::int32_t ReadNextEntry(ExtractionContext* context) {
  for (;;) {
    const std::int32_t n = ReadNextHeader(context, kStopAtSubBlock | kBlockFile);
    if (n <= 0) return 0;
    if (context->lastBlock.headType != kBlockSub) {
      ApplyHostAttributes(context);
      return n;
    }
    SeekStream(context->archiveFile, context->nextBlock, 0);
  }
}
