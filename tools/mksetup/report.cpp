/*
 * Turns the extraction's run results, entry outcomes and damage records into lines on stderr
 * through PrintProblem, and maps run results to exit codes. Each printer handles only the codes it
 * lists and prints nothing for the rest. Entry and damage lines take the entry name, header fields
 * and damage offset from the ExtractionContext.
 */
#include "tools/mksetup/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "archive/walk.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/terminal_text.h"

void PrintRunProblem(const char* file, std::int32_t result) {
  switch (result) {
    case kExtractNoArchive: {
      // kExtractNoArchive covers both a file that cannot be opened and one without an archive.
      // Opening it again tells them apart, and errno from that fopen gives the reason.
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
std::string EntrySubject(const char* file, const ExtractionContext* context) {
  return std::string(file) + ": " + ShownPath(context->entryName);
}

}  // namespace

void PrintEntryProblem(const char* file, const ExtractionContext* context, int outcome,
                       const char* outputPath, const char* fileReason) {
  const std::string subject = EntrySubject(file, context);
  switch (outcome) {
    case kEntryBadChecksum:
      PrintProblem(subject.c_str(), "CRC mismatch (damaged data or wrong password)");
      break;
    case kEntryNotCreatable:
    case kEntryNotWritten:
      // With fileReason null, the ": reason" part is left out. Otherwise the line reads, for
      // example, "cannot create out\a.txt: Permission denied".
      PrintProblem(subject.c_str(), "cannot %s %s%s%s", outcome == kEntryNotCreatable ? "create" : "write",
                   ShownPath(outputPath).c_str(), fileReason ? ": " : "", fileReason ? fileReason : "");
      break;
    case kEntryUnsafeName:
      PrintProblem(subject.c_str(), "name leaves the target folder; not extracted");
      break;
    case kEntryPathTooLong:
      PrintProblem(subject.c_str(), "output path longer than %d bytes; not extracted", kPathSize - 1);
      break;
    case kEntryUnsupportedVersion:
      PrintProblem(subject.c_str(), "needs version %d.%d to extract; only 1.3 to 2.0 are supported",
                   context->fileHeader.unpVer / 10, context->fileHeader.unpVer % 10);
      break;
    case kEntryContinuedVolume:
      PrintProblem(subject.c_str(), "continues from a previous volume; multi-volume sets are not supported");
      break;
    default:
      break;
  }
}

void PrintDamage(const char* file, const ExtractionContext* context) {
  // Damage codes from kDamageFileHeaderCrc onward concern an entry, so the subject carries the
  // entry's name. Earlier codes name only the archive file.
  const bool named = context->damage >= kDamageFileHeaderCrc;
  const std::string subject = named ? EntrySubject(file, context) : std::string(file);
  const long long offset = context->damageOffset;
  const char* what = "damaged archive";
  switch (context->damage) {
    case kDamageHeaderCutShort:
      PrintProblem(subject.c_str(), "%s: header cut short at offset %lld", what, offset);
      break;
    case kDamageHeaderSize:
      PrintProblem(subject.c_str(), "%s: header at offset %lld is smaller than its fields", what, offset);
      break;
    case kDamageBlockType:
      PrintProblem(subject.c_str(), "%s: unknown block type at offset %lld", what, offset);
      break;
    case kDamageBlockPastEnd:
      PrintProblem(subject.c_str(), "%s: block at offset %lld runs past the end of the archive", what, offset);
      break;
    case kDamageMainHeaderCrc:
      PrintProblem(subject.c_str(), "%s: main header CRC mismatch at offset %lld", what, offset);
      break;
    case kDamageFileHeaderCrc:
      PrintProblem(subject.c_str(), "%s: header CRC mismatch at offset %lld", what, offset);
      break;
    case kDamageDataPastEnd:
      PrintProblem(subject.c_str(), "%s: packed data runs past the end of the archive (header at offset %lld)",
                   what, offset);
      break;
    case kDamageSizeMismatch:
      // The stated size is the header's unpSize, and the size given by the data is the count of
      // bytes actually produced for the entry.
      PrintProblem(subject.c_str(), "%s: the header at offset %lld states %u bytes, the data gives %lld", what,
                   offset, static_cast<unsigned>(context->fileHeader.unpSize),
                   static_cast<long long>(context->producedBytes));
      break;
    default:
      break;
  }
}

// Results 0 to 125 pass through unchanged. A negative result or one of 126 or more becomes 1, so
// -3 and 200 both exit with 1.
int ExitCodeFor(std::int32_t result) { return result >= 0 && result < 126 ? result : 1; }
