// ExtractPayload: one run with its own ExtractionContext.
#include "archive/extract.h"

#include <cstring>

#include "archive/checksum.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "common/memory.h"
#include "common/paths.h"
#include "common/product.h"

namespace {

constexpr WalkOptions kInstallWalk = {0, nullptr, nullptr};

}  // namespace

std::int32_t RunExtraction(DialogRef dialog, const char* archivePath, char* outputFolder,
                           const char* password, const WalkOptions* options) {
  ExtractionContext* context = static_cast<ExtractionContext*>(AllocateZeroed(sizeof(ExtractionContext)));
  if (!context) return kExtractFailed;
  context->archivePath = archivePath;
  context->outputFolder = outputFolder;
  AppendBackslash(outputFolder, kPathSize);
  BuildCrcTable(context);
  // The context is zero-filled, so the last byte stays the terminator.
  std::strncpy(context->password, password, sizeof context->password - 1);

  const std::int32_t result = WalkEntries(dialog, context, options);
  ReleaseBlock(context);
  return result;
}

std::int32_t ExtractPayload(DialogRef dialog, const char* archivePath, char* outputFolder) {
  return RunExtraction(dialog, archivePath, outputFolder, kArchivePassword, &kInstallWalk);
}

std::int32_t ExtractPayloadWithPassword(DialogRef dialog, const char* archivePath,
                                        char* outputFolder, const char* password) {
  return RunExtraction(dialog, archivePath, outputFolder, password, &kInstallWalk);
}

std::int32_t ExtractEntries(DialogRef dialog, ExtractionContext* context) {
  return WalkEntries(dialog, context, &kInstallWalk);
}
