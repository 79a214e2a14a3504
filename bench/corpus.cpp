/*
 * Loads archives into memory for a benchmark. LoadCorpusArchive walks the headers with an
 * extraction context and copies the packed bytes of each entry IsDecodable accepts. It decodes
 * each entry once through a DecoderRun and keeps it only when the CRC-32 of the output matches the
 * header's. A DecoderRun holds one UnpackState and window across entries, so solid entries decode
 * against what earlier entries left. StartDecoderRun must come before DecodeCorpusEntry, and
 * EndDecoderRun after it; AppendToRunOutput is the decoder's output sink.
 */
#include "bench/corpus.h"

#include <cstdio>
#include <cstdlib>

#include "archive/checksum.h"
#include "archive/entry_headers.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "install/extraction_files.h"
#include "unpack/memory_source.h"
#include "unpack/unpack.h"

namespace {

constexpr std::uint8_t kStoredMethod = '0';
constexpr std::uint32_t kSkippedAttributes = 0x08 | 0x10;  // volume label, directory
constexpr int kFirstDecodedVersion = 16;
constexpr int kLastDecodedVersion = 20;

// Kept only when the entry is packed, of version 16 to 20, not encrypted, and neither a directory
// nor a volume label.
bool IsDecodable(const FileHeader& header) {
  return header.method != kStoredMethod && header.unpVer >= kFirstDecodedVersion &&
         header.unpVer <= kLastDecodedVersion && (header.headFlags & kFileEncrypted) == 0 &&
         (header.fileAttr & kSkippedAttributes) == 0;
}

void AppendToRunOutput(void* user, const std::uint8_t* data, std::uint32_t count) {
  DecoderRun* run = static_cast<DecoderRun*>(user);
  if (run->output) run->output->insert(run->output->end(), data, data + count);
  if (run->crcTable) run->crc = Crc32Update(run->crcTable, run->crc, data, count);
}

}  // namespace

void StartDecoderRun(DecoderRun* run) {
  *run = {};
  run->state = static_cast<UnpackState*>(std::malloc(sizeof(UnpackState)));
  run->window = static_cast<std::uint8_t*>(std::calloc(1, kWindowSize));
  StartUnpack(run->state, run->window, FromMemory(&run->input), {AppendToRunOutput, run});
}

void EndDecoderRun(DecoderRun* run) {
  std::free(run->window);
  std::free(run->state);
}

std::int32_t DecodeCorpusEntry(DecoderRun* run, const CorpusEntry& entry, std::vector<std::uint8_t>* output) {
  run->input = {entry.packed.data(), entry.packed.size()};
  run->output = output;
  run->crc = 0xFFFFFFFF;
  return UnpackEntry(run->state, entry.unpackedSize, entry.solid);
}

bool LoadCorpusArchive(const char* path, CorpusArchive* archive) {
  archive->path = path;
  ExtractionContext* reader = static_cast<ExtractionContext*>(std::calloc(1, sizeof(ExtractionContext)));
  BuildCrcTable(&reader->crcTable);
  if (OpenArchiveFile(path, &reader->archive) != 0) {
    std::free(reader);
    return false;
  }
  const bool found = FindArchive(reader) == 0;
  DecoderRun run;
  StartDecoderRun(&run);
  while (found && ReadNextEntry(reader) > 0) {
    const FileHeader& header = reader->fileHeader;
    // The packed data ends where the next block starts, so it begins packSize bytes before it. The
    // stream first moves to the next block so that a skipped entry leaves it there.
    const std::int32_t dataStart = reader->nextBlock - header.packSize;
    SeekInput(reader->archive, reader->nextBlock);
    if (!IsDecodable(header) || header.packSize < 0 || header.unpSize < 0) continue;
    CorpusEntry entry;
    entry.name = reader->fileName;
    entry.unpackedSize = header.unpSize;
    entry.crc = header.fileCrc;
    entry.solid = (header.headFlags & kFileSolid) != 0;
    entry.packed.resize(static_cast<std::size_t>(header.packSize));
    SeekInput(reader->archive, dataStart);
    // A short read ends the loading; the entries gathered so far stay, and the result is still
    // true.
    if (ReadInput(reader->archive, entry.packed.data(), header.packSize) != header.packSize) break;
    SeekInput(reader->archive, reader->nextBlock);

    DecodeCorpusEntry(&run, entry, &entry.plain);
    // The run's crcTable is null here, because StartDecoderRun zeroed the run, so the checksum is
    // taken over the whole output and inverted to compare with the header's.
    const std::uint32_t crc = ~Crc32Update(&reader->crcTable, 0xFFFFFFFF, entry.plain.data(),
                                           static_cast<std::uint32_t>(entry.plain.size()));
    if (crc != header.fileCrc) {
      std::fprintf(stderr, "%s: %s fails its checksum, left out\n", path, entry.name.c_str());
      continue;
    }
    archive->entries.push_back(std::move(entry));
  }
  EndDecoderRun(&run);
  CloseArchiveFile(&reader->archive);
  std::free(reader);
  return found;
}
