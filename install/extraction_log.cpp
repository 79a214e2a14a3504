/*
 * Turns each outcome the walk reports into one install-log line. Whenever a failure line is
 * written it sets ExtractionLog.failureLogged, so LogExtractionResult adds no generic line
 * afterwards. A file that could not be made or placed takes its reason from the FileFailure the
 * target host recorded: its text, or else the system error text of its code.
 */
#include "install/extraction_log.h"

#include <cstring>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "common/number_text.h"
#include "install/install_log.h"
#include "install/target_files.h"

namespace {

constexpr char kInstallStep[] = "install file";

// The reason a file could not be made or put in place, as its host noted it.
void LogFileFailure(const FileFailure& failure, const char* path) {
  // A reason text wins over the system error code.
  if (failure.reason) {
    LogFailure(kInstallStep, path, failure.reason);
  } else {
    LogSystemFailure(kInstallStep, path, failure.error);
  }
}

}  // namespace

void LogExtractedEntry(ExtractionLog* log, const ExtractionContext* context, int outcome,
                       const char* outputPath) {
  // An empty outputPath, as in check mode, falls back to the entry's name in the archive.
  const char* path = outputPath[0] ? outputPath : context->fileName;
  const char* reason = nullptr;
  switch (outcome) {
    case kEntryWritten: {
      char size[kDecimalTextSize];
      char crc[kHexTextSize];
      // The size is logged as its low 32 bits and the CRC as eight upper-case hexadecimal digits.
      FormatDecimal(static_cast<std::uint32_t>(context->fileHeader.unpSize), size);
      FormatHex32(context->fileHeader.fileCrc, crc);
      LogLine({"file written: ", path, ", ", size, " bytes, CRC-32 ", crc});
      return;
    }
    case kEntryNotWanted:
      LogLine({"file left out (language not chosen): ", path});
      return;
    case kEntryFolder:
    case kEntryDamaged:  // the damage has a line of its own
      return;
    case kEntryNotCreatable:
    case kEntryNotWritten:
      log->failureLogged = true;
      // These outcomes need fileFailure set; it holds the last file operation's failure.
      LogFileFailure(*log->fileFailure, path);
      return;
    case kEntryBadChecksum: reason = "CRC-32 mismatch: the setup file is damaged"; break;
    case kEntryUnsafeName: reason = "the name leads outside the target folder"; break;
    // 259 is kPathSize less the terminator.
    case kEntryPathTooLong: reason = "folder and name exceed 259 characters"; break;
    case kEntryUnsupportedVersion: reason = "packed by an unsupported version"; break;
    case kEntryContinuedVolume: reason = "the archive continues an earlier volume"; break;
    default: reason = "unknown failure"; break;
  }
  log->failureLogged = true;
  LogFailure(kInstallStep, path, reason);
}

void LogArchiveDamage(ExtractionLog* log, const ExtractionContext* context, const char* archivePath) {
  char offset[kDecimalTextSize];
  FormatDecimal(static_cast<std::uint64_t>(context->damageOffset), offset);
  char reason[96] = "the setup file is damaged at byte ";
  // The limit keeps room for the terminator: the 34-character prefix plus at most 20 digits fits
  // the 96 bytes.
  std::strncat(reason, offset, sizeof reason - std::strlen(reason) - 1);
  log->failureLogged = true;
  // Damage outside any entry, where the entry name is empty, is charged to the setup file.
  LogFailure(kInstallStep, context->entryName[0] ? context->entryName : archivePath, reason);
}

void LogExtractionResult(const ExtractionLog& log, const char* archivePath, std::int32_t result) {
  // Success, or a failure already explained by an entry line, adds nothing. Any other result is
  // reported as no archive, or else as lack of memory.
  if (result == kExtractOk || log.failureLogged) return;
  const char* reason = result == kExtractNoArchive ? "no archive found in the setup program"
                                                   : "not enough memory to extract";
  LogFailure("open archive", archivePath, reason);
}
