// The walk over the entries: selection, output, data, verification, times and
// attributes, one entry after the other in archive order.
#include "archive/walk.h"

#include <cstdint>
#include <cstring>

#include "archive/cipher.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/language_filter.h"
#include "archive/output_path.h"
#include "archive/reader.h"
#include "archive/stream.h"
#include "common/memory.h"
#include "common/paths.h"
#include "platform/file_system.h"
#include "ui/language.h"
#include "unpack/unpack.h"

namespace {

constexpr std::uint8_t kStoredMethod = '0';
constexpr std::uint8_t kOldestVersion = 13;
constexpr std::uint8_t kNewestVersion = 20;
// Versions up to this one have no decoder of ours; their packed entries stay empty.
constexpr std::uint8_t kLastUndecodedVersion = 15;

// One entry as the walk handles it.
struct EntryRun {
  char outputPath[kPathSize];  // empty when no safe path was formed
  bool pathUsable;             // outputPath lies inside the folder and may be touched
  bool written;                // the data goes to a file (the discarding stream in check mode)
  std::int32_t result;         // what the entry adds to the walk's result
  int outcome;                 // kEntry* for the report
};

void Report(const WalkOptions* options, const ExtractionContext* context, const EntryRun& entry) {
  if (options->entryDone) options->entryDone(options->user, context, entry.outcome, entry.outputPath);
}

void Complain(DialogRef dialog, const WalkOptions* options, const char* caption) {
  if (!options->checkOnly) ShowFileInstallError(dialog, caption);
}

// A deselected language's entry is not written, and a copy an earlier
// installation left at its path is removed. A nameless entry stands for the
// folder itself and is wanted only when nothing is there.
bool IsEntryWanted(const char* fileName, const char* outputPath) {
  if (fileName[0] == '\0') return PathExists(outputPath) != 0;
  const LanguageEntry* row = MatchLanguageRow(fileName);
  if (!row || row->selected) return true;
  if (PathExists(outputPath) == 0) OsDeleteFile(outputPath);
  return false;
}

std::FILE* CreateOutputFile(const char* outputPath) {
  const std::uint16_t end = LastSeparatorEnd(outputPath);
  if (end > 1 && outputPath[end - 1] == '\\') {
    char folder[kPathSize];
    std::memcpy(folder, outputPath, end - 1);
    folder[end - 1] = '\0';
    CreateFolderTree(folder);  // a failure shows when the file cannot be created
  }
  if (PathExists(outputPath) == 0) OsDeleteFile(outputPath);
  return OpenStream(outputPath, "w+b", kShareDenyWrite);
}

// Where the entry's packed data begins. A packed size that does not fit inside
// the block (possible only without the long-block flag) leaves the data at the
// block's end, so that nothing is read from before the header.
std::int32_t DataStart(const ExtractionContext* context) {
  const std::int64_t start =
      static_cast<std::int64_t>(context->nextBlock) - context->fileHeader.packSize;
  return start < context->blockStart || start > context->nextBlock ? context->nextBlock
                                                                   : static_cast<std::int32_t>(start);
}

// Selection, safety of the name and the supported versions: decides whether
// the entry is written.
void PlanEntry(DialogRef dialog, ExtractionContext* context, const WalkOptions* options, EntryRun& entry) {
  entry = {};
  entry.outcome = kEntryWritten;
  if (options->checkOnly) {
    entry.written = true;
  } else {
    const int built = BuildOutputPath(entry.outputPath, context->outputFolder, context->fileName);
    if (built != kOutputPathOk) {
      // Nothing outside the folder is touched: no delete, no output, no times.
      Complain(dialog, options, context->fileName);
      entry.result = kExtractFailed;
      entry.outcome = built == kOutputPathUnsafe ? kEntryUnsafeName : kEntryPathTooLong;
    } else {
      entry.pathUsable = true;
      entry.written = IsEntryWanted(context->fileName, entry.outputPath);
      if (!entry.written) entry.outcome = kEntryNotWanted;
    }
  }
  const std::uint8_t version = context->fileHeader.unpVer;
  if (version < kOldestVersion || version > kNewestVersion) {
    entry.written = false;
    entry.result = kExtractFailed;
    entry.outcome = kEntryUnsupportedVersion;
  }
}

std::FILE* OpenEntryOutput(DialogRef dialog, const WalkOptions* options, EntryRun& entry) {
  if (!entry.written) return nullptr;
  std::FILE* output = options->checkOnly ? OsOpenDiscardStream() : CreateOutputFile(entry.outputPath);
  if (!output) {
    Complain(dialog, options, entry.outputPath);
    entry.written = false;
    entry.result = kExtractFailed;
    entry.outcome = kEntryNotCreatable;
  }
  return output;
}

void PrepareEntryData(ExtractionContext* context, std::FILE* output) {
  const FileHeader& file = context->fileHeader;
  context->dataCrc = context->formatKind == kFormatOld ? 0 : 0xFFFFFFFF;
  context->cipherVersion =
      (context->password[0] != '\0' && (file.headFlags & kFileEncrypted)) ? file.unpVer : 0;
  if (context->cipherVersion != 0) PrepareEntryCipher(context, context->password);
  context->packedLeft = file.packSize;
  context->unpackedLeft = file.unpSize;
  context->outputStream = output;
  context->skipOutput = output ? 0 : 1;
}

void ProcessEntryData(ExtractionContext* context, EntryRun& entry) {
  const FileHeader& file = context->fileHeader;
  if (file.method == kStoredMethod) {
    const std::int32_t copied = CopyStoredEntry(context);
    if (copied != 0) entry.result = copied;
  } else if (file.unpVer > kLastUndecodedVersion) {
    // A broken stream shows as a checksum mismatch, which is what the walk
    // reports; the decoder's own result adds nothing to that.
    UnpackEntry(&context->decoder, file.unpSize, file.headFlags & kFileSolid);
  }
}

bool DataMatchesChecksum(const ExtractionContext* context) {
  const std::uint32_t stored = context->fileHeader.fileCrc;
  if (context->formatKind == kFormatOld) return context->dataCrc == stored;
  return context->formatKind == kFormatRar20 && context->dataCrc == ~stored;
}

// One file entry from its header to its time stamp; the stream stands at the
// end of the header on entry and at the next block on return.
std::int32_t ProcessEntry(DialogRef dialog, ExtractionContext* context, const WalkOptions* options) {
  EntryRun entry;
  SeekStream(context->archiveFile, DataStart(context), 0);
  PlanEntry(dialog, context, options, entry);
  if (context->fileHeader.fileAttr & (kAttrVolumeLabel | kAttrDirectory)) {
    // Folders come into being only as parents of files; the next header
    // follows right here, as such entries carry no data.
    if (entry.result == 0) entry.outcome = kEntryFolder;
    Report(options, context, entry);
    return entry.result;
  }

  PrepareEntryData(context, OpenEntryOutput(dialog, options, entry));
  OsSetItemText(dialog, kProgressLabelId, context->fileName);
  ProcessEntryData(context, entry);
  SeekStream(context->archiveFile, context->nextBlock, 0);

  const bool bad = entry.written && !DataMatchesChecksum(context);
  CloseStream(context->outputStream);
  context->outputStream = nullptr;
  if (bad) {
    entry.result = kExtractBadChecksum;
    entry.outcome = kEntryBadChecksum;
    Complain(dialog, options, context->fileName);
    if (entry.pathUsable) OsDeleteFile(entry.outputPath);
  } else if (entry.pathUsable) {
    // Also reaches a file the entry did not write (an older copy left in place
    // when the output could not be made): it receives the archive's stamp too.
    OsSetLastWriteFromDos(entry.outputPath, context->fileHeader.fileTime);
    OsSetFileAttributes(entry.outputPath, context->fileHeader.fileAttr);
  }
  Report(options, context, entry);
  return entry.result;
}

}  // namespace

std::int32_t WalkEntries(DialogRef dialog, ExtractionContext* context, const WalkOptions* options) {
  if (OpenArchiveFile(context) != 0) return kExtractNoArchive;
  context->windowMemory = static_cast<std::uint8_t*>(AllocateZeroed(kWindowSize));
  if (!context->windowMemory) {
    CloseStream(context->archiveFile);
    context->archiveFile = nullptr;
    return kExtractNoWindow;
  }
  StartUnpack(&context->decoder, context->windowMemory, {ReadPackedForDecoder, context},
              {WriteUnpackedForDecoder, context});

  std::int32_t result = 0;
  for (bool first = true; result == 0 || options->checkOnly; first = false) {
    if (ReadNextEntry(context) <= 0) break;
    if (first && (context->fileHeader.headFlags & kFileContinuedFromPrevious)) {
      EntryRun entry = {};
      entry.outcome = kEntryContinuedVolume;
      Report(options, context, entry);
      result = kExtractNoArchive;
      break;
    }
    const std::int32_t entryResult = ProcessEntry(dialog, context, options);
    if (result == 0) result = entryResult;
  }

  ReleaseBlock(context->windowMemory);
  CloseStream(context->archiveFile);
  context->archiveFile = nullptr;
  return result;
}
