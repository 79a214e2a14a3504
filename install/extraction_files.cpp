/*
 * Adapts a C stdio stream to the archive reader's read, seek and tell callbacks, with the FILE* as
 * the user pointer. CloseArchiveFile closes the stream of an input that OpenArchiveFile filled, so
 * it must only follow a successful open. ExtractArchiveFile pairs the two around one
 * RunExtraction, and CheckArchiveFile runs it in check mode with an empty output folder.
 */
#include "install/extraction_files.h"

#include <cstdio>

#include "archive/extract.h"
#include "common/product.h"
#include "platform/file_system.h"

namespace {

std::FILE* StreamOf(void* user) { return static_cast<std::FILE*>(user); }

std::int32_t ReadArchive(void* user, void* buffer, std::uint32_t count) {
  // A count below `count` means end of file or a read error.
  return static_cast<std::int32_t>(std::fread(buffer, 1, count, StreamOf(user)));
}

int SeekArchive(void* user, std::int64_t offset) {
  // 0 on success, nonzero on failure, as fseek returns.
  return std::fseek(StreamOf(user), static_cast<long>(offset), SEEK_SET);
}

std::int64_t TellArchive(void* user) { return std::ftell(StreamOf(user)); }

}  // namespace

std::int32_t OpenArchiveFile(const char* path, ArchiveInput* input) {
  std::FILE* stream = OsOpenStream(path, "rb", kShareDenyWrite);
  if (!stream) return kExtractNoArchive;
  *input = {ReadArchive, SeekArchive, TellArchive, stream};
  return 0;
}

void CloseArchiveFile(const ArchiveInput* input) { std::fclose(StreamOf(input->user)); }

std::int32_t ExtractArchiveFile(const char* path, char* outputFolder, const char* password,
                                const WalkOptions* options) {
  ArchiveInput archive;
  if (OpenArchiveFile(path, &archive) != 0) return kExtractNoArchive;
  const std::int32_t result = RunExtraction(&archive, outputFolder, password, options);
  CloseArchiveFile(&archive);
  return result;
}

std::int32_t CheckArchiveFile(const char* path, const char* password, const WalkHost* host) {
  const WalkHost nobody = {};
  // Mode 1 is check mode; a null host becomes an empty one, so the walk always gets a host.
  const WalkOptions options = {1, nullptr, nullptr, host ? host : &nobody};
  char noFolder[kPathSize] = "";
  return ExtractArchiveFile(path, noFolder, password, &options);
}
