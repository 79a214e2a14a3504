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

std::string EscapedForTerminal(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
    const bool c1 = c == 0xC2 && next >= 0x80 && next <= 0x9F;
    if (c >= 0x20 && c != 0x7F && !c1) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char escaped[16];
    if (c1) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X\\x%02X", c, next);
      ++i;
    } else {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    }
    out += escaped;
  }
  return out;
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string u8 = path.generic_u8string();
  return std::string(u8.begin(), u8.end());
}
