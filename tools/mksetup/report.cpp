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

namespace {

// "FILE: ENTRY", the subject of an entry's problem lines.
constexpr int kSubjectSize = 2 * kPathSize + 4;
void EntrySubject(const char* file, const ExtractionContext* context, char* subject) {
  std::snprintf(subject, kSubjectSize, "%s: %s", file, context->fileName);
}

}  // namespace

void PrintHeaderProblem(const char* file, const ExtractionContext* context) {
  if (!context->fileHeaderBad) return;
  char subject[kSubjectSize];
  EntrySubject(file, context, subject);
  PrintProblem(subject, "header CRC mismatch");
}

void PrintEntryProblem(const char* file, const ExtractionContext* context, int outcome,
                       const char* outputPath) {
  PrintHeaderProblem(file, context);
  char subject[kSubjectSize];
  EntrySubject(file, context, subject);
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
