#include "bench/corpus.h"

#include <cstdio>
#include <cstdlib>

#include "archive/checksum.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "archive/stream.h"
#include "archive/walk.h"
#include "unpack/unpack.h"

namespace {

constexpr std::uint8_t kStoredMethod = '0';
constexpr std::uint32_t kSkippedAttributes = 0x08 | 0x10;  // volume label, directory
constexpr int kFirstDecodedVersion = 16;
constexpr int kLastDecodedVersion = 20;

bool IsDecodable(const FileHeader& header) {
  return header.method != kStoredMethod && header.unpVer >= kFirstDecodedVersion &&
         header.unpVer <= kLastDecodedVersion && (header.headFlags & kFileEncrypted) == 0 &&
         (header.fileAttr & kSkippedAttributes) == 0;
}

}  // namespace

DecoderRun StartDecoderRun() {
  DecoderRun run;
  run.context = static_cast<ExtractionContext*>(std::calloc(1, sizeof(ExtractionContext)));
  run.window = static_cast<std::uint8_t*>(std::calloc(1, kWindowSize));
  for (int i = 0; i < 4; ++i) run.context->multimediaTables[i] = &run.context->channelTables[i];
  BuildCrcTable(run.context);
  run.context->formatKind = 2;
  return run;
}

void EndDecoderRun(DecoderRun* run) {
  std::free(run->window);
  std::free(run->context);
}

std::uint32_t DecodeCorpusEntry(DecoderRun* run, const CorpusEntry& entry, std::FILE* output) {
  ExtractionContext* context = run->context;
  // fmemopen refuses an empty buffer; an empty entry reads nothing anyway.
  static std::uint8_t empty[1];
  std::FILE* input = entry.packed.empty()
                         ? fmemopen(empty, 1, "rb")
                         : fmemopen(const_cast<std::uint8_t*>(entry.packed.data()), entry.packed.size(), "rb");
  context->archiveFile = input;
  context->packedSource = input;
  context->packedLeft = static_cast<std::int32_t>(entry.packed.size());
  context->unpackedLeft = entry.unpackedSize;
  context->outputStream = output;
  context->skipOutput = output ? 0 : 1;
  context->cipherVersion = 0;
  context->dataCrc = 0xFFFFFFFF;
  UnpackEntry(context, run->window, entry.solid);
  std::fclose(input);
  context->archiveFile = nullptr;
  context->packedSource = nullptr;
  return ~context->dataCrc;
}

bool LoadCorpusArchive(const char* path, CorpusArchive* archive) {
  archive->path = path;
  ExtractionContext* reader = static_cast<ExtractionContext*>(std::calloc(1, sizeof(ExtractionContext)));
  BuildCrcTable(reader);
  reader->archivePath = path;
  if (OpenArchiveFile(reader) != 0) {
    std::free(reader);
    return false;
  }
  DecoderRun run = StartDecoderRun();
  while (ReadNextEntry(reader) > 0) {
    const FileHeader& header = reader->fileHeader;
    const std::int32_t dataStart = reader->nextBlock - header.packSize;
    SeekStream(reader->archiveFile, reader->nextBlock, 0);
    if (!IsDecodable(header) || header.packSize < 0 || header.unpSize < 0) continue;
    CorpusEntry entry;
    entry.name = reader->fileName;
    entry.unpackedSize = header.unpSize;
    entry.solid = (header.headFlags & kFileSolid) != 0;
    entry.packed.resize(static_cast<std::size_t>(header.packSize));
    SeekStream(reader->archiveFile, dataStart, 0);
    if (ReadStream(reader->archiveFile, entry.packed.data(), header.packSize) != header.packSize) break;
    SeekStream(reader->archiveFile, reader->nextBlock, 0);

    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* output = open_memstream(&bytes, &size);
    const std::uint32_t crc = DecodeCorpusEntry(&run, entry, output);
    std::fclose(output);
    entry.plain.assign(bytes, bytes + size);
    std::free(bytes);
    if (crc != header.fileCrc) {
      std::fprintf(stderr, "%s: %s fails its checksum, left out\n", path, entry.name.c_str());
      continue;
    }
    archive->entries.push_back(std::move(entry));
  }
  EndDecoderRun(&run);
  CloseStream(reader->archiveFile);
  std::free(reader);
  return true;
}
