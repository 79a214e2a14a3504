#include "install/extraction_files.h"

#include <cstdio>
#include <cstring>

#include "archive/extract.h"
#include "common/paths.h"
#include "common/product.h"
#include "platform/disk_paths.h"
#include "platform/file_system.h"

namespace {

std::FILE* StreamOf(void* user) { return static_cast<std::FILE*>(user); }
std::FILE* StreamOf(OutputFile* file) { return reinterpret_cast<std::FILE*>(file); }

std::int32_t ReadArchive(void* user, void* buffer, std::uint32_t count) {
  return static_cast<std::int32_t>(std::fread(buffer, 1, count, StreamOf(user)));
}

int SeekArchive(void* user, std::int64_t offset) {
  return std::fseek(StreamOf(user), static_cast<long>(offset), SEEK_SET);
}

std::int64_t TellArchive(void* user) { return std::ftell(StreamOf(user)); }

bool PathExistsOnDisk(void*, const char* path) { return PathExists(path); }

void RemoveFileOnDisk(void*, const char* path) { OsDeleteFile(path); }

OutputFile* CreateOutputOnDisk(void*, const char* path) {
  const std::uint16_t end = LastSeparatorEnd(path);
  if (end > 1 && path[end - 1] == '\\') {
    char folder[kPathSize];
    std::memcpy(folder, path, end - 1);
    folder[end - 1] = '\0';
    CreateFolderTree(folder);  // a failure shows when the file cannot be created
  }
  OsDeleteFile(path);
  return reinterpret_cast<OutputFile*>(OsOpenStream(path, "w+b", kShareDenyWrite));
}

std::int32_t WriteOutputOnDisk(void*, OutputFile* file, const std::uint8_t* data, std::uint32_t count) {
  std::FILE* stream = StreamOf(file);
  std::clearerr(stream);
  return static_cast<std::int32_t>(std::fwrite(data, 1, count, stream));
}

void CloseOutputOnDisk(void*, OutputFile* file) { std::fclose(StreamOf(file)); }

void StampFileOnDisk(void*, const char* path, std::uint32_t dosDateTime, std::uint32_t attributes) {
  OsSetLastWriteFromDos(path, dosDateTime);
  OsSetFileAttributes(path, attributes);
}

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
  const WalkOptions options = {1, nullptr, nullptr, host ? host : &nobody};
  char noFolder[kPathSize] = "";
  return ExtractArchiveFile(path, noFolder, password, &options);
}

void UseFilesOnDisk(WalkHost* host) {
  host->pathExists = PathExistsOnDisk;
  host->removeFile = RemoveFileOnDisk;
  host->createOutput = CreateOutputOnDisk;
  host->writeOutput = WriteOutputOnDisk;
  host->closeOutput = CloseOutputOnDisk;
  host->stampFile = StampFileOnDisk;
}
