// RunExtraction: one run with its own ExtractionContext.
#include "archive/extract.h"

#include <cstring>

#include "archive/checksum.h"
#include "archive/extraction_context.h"
#include "common/memory.h"
#include "common/paths.h"
#include "common/product.h"

std::int32_t RunExtraction(const ArchiveInput* archive, char* outputFolder, const char* password,
                           const WalkOptions* options) {
  ExtractionContext* context = static_cast<ExtractionContext*>(AllocateZeroed(sizeof(ExtractionContext)));
  if (!context) return kExtractFailed;
  context->archive = *archive;
  context->host = options->host;
  context->outputFolder = outputFolder;
  AppendBackslash(outputFolder, kPathSize);
  BuildCrcTable(&context->crcTable);
  // The context is zero-filled, so the last byte stays the terminator.
  std::strncpy(context->password, password, sizeof context->password - 1);

  const std::int32_t result = WalkEntries(context, options);
  ReleaseBlock(context);
  return result;
}
