#include "install/extraction_log.h"

#include <cstdio>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "install/install_log.h"
#include "platform/disk_paths.h"
#include "platform/error_text.h"
#include "platform/file_system.h"

namespace {

constexpr char kInstallStep[] = "install file";
constexpr int kShareReadWrite = 2;

// The system's reason why `path` cannot be created. The walk's own attempt is
// long past (a message box may have come between), so the open is tried again
// in a way that changes nothing: appending keeps an existing file as it is,
// and a file the retry makes after all is removed again.
void LogCreationFailure(const char* path) {
  const bool existed = PathExists(path);
  std::FILE* retry = OsOpenStream(path, "ab", kShareReadWrite);
  const int error = OsLastError();
  if (!retry) {
    LogSystemFailure(kInstallStep, path, error);
    return;
  }
  std::fclose(retry);
  if (!existed) OsDeleteFile(path);
  LogFailure(kInstallStep, path, "the file could not be created");
}

}  // namespace

void LogExtractedEntry(ExtractionLog* log, const ExtractionContext* context, int outcome,
                       const char* outputPath) {
  const char* path = outputPath[0] ? outputPath : context->fileName;
  const char* reason = nullptr;
  switch (outcome) {
    case kEntryWritten: {
      char size[kDecimalTextSize];
      char crc[kHexTextSize];
      FormatDecimal(static_cast<std::uint32_t>(context->fileHeader.unpSize), size);
      FormatHex32(context->fileHeader.fileCrc, crc);
      LogLine({"file written: ", path, ", ", size, " bytes, CRC-32 ", crc});
      return;
    }
    case kEntryNotWanted:
      LogLine({"file left out (language not chosen): ", path});
      return;
    case kEntryFolder:
      return;
    case kEntryNotCreatable:
      log->failureLogged = true;
      LogCreationFailure(path);
      return;
    case kEntryBadChecksum: reason = "CRC-32 mismatch, the damaged file was deleted"; break;
    case kEntryUnsafeName: reason = "the name leads outside the target folder"; break;
    case kEntryPathTooLong: reason = "folder and name exceed 259 characters"; break;
    case kEntryUnsupportedVersion: reason = "packed by an unsupported version"; break;
    case kEntryContinuedVolume: reason = "the archive continues an earlier volume"; break;
    default: reason = "unknown failure"; break;
  }
  log->failureLogged = true;
  LogFailure(kInstallStep, path, reason);
}

void LogExtractionResult(const ExtractionLog& log, const char* archivePath, std::int32_t result) {
  if (result == kExtractOk || log.failureLogged) return;
  const char* reason = result == kExtractNoArchive ? "no archive found in the setup program"
                                                   : "not enough memory to extract";
  LogFailure("open archive", archivePath, reason);
}
