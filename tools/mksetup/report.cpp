#include "tools/mksetup/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "tools/mksetup/arguments.h"

void PrintRunProblem(const char* file, std::int32_t result) {
  switch (result) {
    case kExtractNoArchive: {
      std::FILE* probe = std::fopen(file, "rb");
      if (!probe) {
        PrintProblem(file, "cannot open: %s", std::strerror(errno));
      } else {
        std::fclose(probe);
        PrintProblem(file, "no RAR 2.0 archive found in the file");
      }
      break;
    }
    case kExtractNoWindow:
    case kExtractNoCopyBuffer:
      PrintProblem(file, "out of memory");
      break;
    default:
      break;
  }
}

void PrintEntryProblem(const char* file, const ExtractionContext* context, int outcome,
                       const char* outputPath) {
  const char* name = context->fileName;
  char subject[2 * kPathSize + 4];
  std::snprintf(subject, sizeof subject, "%s: %s", file, name);
  if (context->fileHeaderBad) PrintProblem(subject, "header CRC mismatch");
  switch (outcome) {
    case kEntryBadChecksum:
      PrintProblem(subject, "CRC mismatch (damaged data or wrong password)");
      break;
    case kEntryNotCreatable:
      PrintProblem(subject, "cannot create %s", outputPath);
      break;
    case kEntryUnsafeName:
      PrintProblem(subject, "name leaves the target folder; not extracted");
      break;
    case kEntryPathTooLong:
      PrintProblem(subject, "output path longer than %d characters; not extracted", kPathSize - 1);
      break;
    case kEntryUnsupportedVersion:
      PrintProblem(subject, "needs version %d.%d to extract; only 1.3 to 2.0 are supported",
                   context->fileHeader.unpVer / 10, context->fileHeader.unpVer % 10);
      break;
    case kEntryContinuedVolume:
      PrintProblem(subject, "continues from a previous volume; multi-volume sets are not supported");
      break;
    default:
      break;
  }
}

int ExitCodeFor(std::int32_t result) { return result >= 0 && result < 126 ? result : 1; }
