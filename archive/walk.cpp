// The walk over the entries: selection, output, data, verification, times and
// attributes, one entry after the other in archive order.
#include "archive/walk.h"

#include <cstdint>
#include <cstring>

#include "archive/cipher.h"
#include "archive/entry_data.h"
#include "archive/entry_headers.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/language_filter.h"
#include "archive/output_path.h"
#include "archive/reader.h"
#include "common/file_attributes.h"
#include "common/memory.h"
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
  bool written;                // the data goes to a file (to nowhere in check mode)
  std::int32_t result;         // what the entry adds to the walk's result
  int outcome;                 // kEntry* for the report
};

void Report(const ExtractionContext* context, const EntryRun& entry) {
  const WalkHost* host = context->host;
  if (host->entryDone) host->entryDone(host->user, context, entry.outcome, entry.outputPath);
}

void Complain(const ExtractionContext* context, const WalkOptions* options, const char* caption) {
  const WalkHost* host = context->host;
  if (options->mode == kWalkExtract && host->showFailure) host->showFailure(host->user, caption);
}

// Forms entryName; a name that does not fit is reported by its 8-bit form and
// not written. False when it did not fit.
bool NameEntry(ExtractionContext* context, const WalkOptions* options) {
  if (options->nameEntry && options->nameEntry(context, context->entryName, sizeof context->entryName) == 0) {
    return true;
  }
  std::memcpy(context->entryName, context->fileName, sizeof context->entryName);
  return !options->nameEntry;
}

// Tells the host, and the user when installing, that the archive is damaged:
// the walk's result for it.
std::int32_t ReportDamage(ExtractionContext* context, const WalkOptions* options) {
  const bool named = context->damage >= kDamageFileHeaderCrc;
  // Damage outside a file entry must not borrow the previous entry's name.
  if (named) {
    NameEntry(context, options);
  } else {
    context->entryName[0] = '\0';
  }
  const WalkHost* host = context->host;
  if (host->damageFound) host->damageFound(host->user, context);
  Complain(context, options, context->entryName);
  return kExtractBadChecksum;
}

// A deselected language's entry is not written, and a copy an earlier
// installation left at its path is removed. A nameless entry stands for the
// folder itself and is wanted only when nothing is there.
bool IsEntryWanted(const ExtractionContext* context, const WalkOptions* options, const char* outputPath) {
  const WalkHost* host = context->host;
  if (context->fileName[0] == '\0') return !host->pathExists(host->user, outputPath);
  const LanguageEntry* row = MatchLanguageRow(context->fileName, options->languages, options->fileStem);
  if (!row || row->selected) return true;
  host->removeFile(host->user, outputPath);
  return false;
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
void PlanEntry(ExtractionContext* context, const WalkOptions* options, bool named, EntryRun& entry) {
  entry = {};
  entry.outcome = kEntryWritten;
  if (options->mode == kWalkList) {
    entry.outcome = kEntryListed;
    return;
  }
  if (options->mode == kWalkCheck) {
    entry.written = true;
  } else {
    const int built =
        named ? BuildOutputPath(entry.outputPath, context->outputFolder, context->entryName) : kOutputPathTooLong;
    if (built != kOutputPathOk) {
      // Nothing outside the folder is touched: no delete, no output, no times.
      Complain(context, options, context->entryName);
      entry.result = kExtractFailed;
      entry.outcome = built == kOutputPathUnsafe ? kEntryUnsafeName : kEntryPathTooLong;
    } else {
      entry.pathUsable = true;
      entry.written = IsEntryWanted(context, options, entry.outputPath);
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

// Opens the output of an entry that is to be written; a checked entry has
// none and is still written, to nowhere.
void OpenEntryOutput(ExtractionContext* context, const WalkOptions* options, EntryRun& entry) {
  context->outputFile = nullptr;
  if (!entry.written || options->mode != kWalkExtract) return;
  const WalkHost* host = context->host;
  context->outputFile = host->createOutput(host->user, entry.outputPath);
  if (!context->outputFile) {
    Complain(context, options, entry.outputPath);
    entry.written = false;
    entry.result = kExtractFailed;
    entry.outcome = kEntryNotCreatable;
  }
}

void PrepareEntryData(ExtractionContext* context, const EntryRun& entry) {
  const FileHeader& file = context->fileHeader;
  context->dataCrc = context->formatKind == kFormatOld ? 0 : 0xFFFFFFFF;
  context->cipherVersion =
      (context->password[0] != '\0' && (file.headFlags & kFileEncrypted)) ? file.unpVer : 0;
  if (context->cipherVersion != 0) PrepareEntryCipher(&context->cipher, &context->crcTable, context->password);
  context->packedLeft = file.packSize;
  context->unpackedLeft = file.unpSize;
  context->skipOutput = entry.written ? 0 : 1;
  context->producedBytes = 0;
  context->writeFailed = 0;
}

// Runs the entry's data through the stored copy or the decoder: true when it
// did, so that the bytes produced can be held against the stated size.
bool ProcessEntryData(ExtractionContext* context, EntryRun& entry) {
  const FileHeader& file = context->fileHeader;
  if (file.method == kStoredMethod) {
    const std::int32_t copied = CopyStoredEntry(context);
    if (copied != 0) entry.result = copied;
    return copied == 0;
  }
  if (file.unpVer > kLastUndecodedVersion) {
    // The checksum judges the entry, as it does a stored one; a stream the
    // decoder finds broken cannot give the entry's data and fails it too.
    UnpackEntry(&context->decoder, file.unpSize, file.headFlags & kFileSolid);
    return true;
  }
  return false;
}

bool DataMatchesChecksum(const ExtractionContext* context) {
  const std::uint32_t stored = context->fileHeader.fileCrc;
  if (context->formatKind == kFormatOld) return context->dataCrc == stored;
  return context->formatKind == kFormatRar20 && context->dataCrc == ~stored;
}

// After the entry's data: a good entry's file put in place, a bad one's
// discarded (an earlier copy at its path stays), an unwritten one's old copy
// stamped.
void FinishEntry(ExtractionContext* context, const WalkOptions* options, bool sized, EntryRun& entry) {
  const WalkHost* host = context->host;
  // The size is judged only where the data was decoded by a supported version.
  const bool sizeWrong = sized && entry.outcome != kEntryUnsupportedVersion &&
                         context->producedBytes != context->fileHeader.unpSize;
  bool notWritten = context->writeFailed != 0;
  const bool bad = entry.written && !notWritten && !DataMatchesChecksum(context);
  if (context->outputFile) {
    const FileHeader& file = context->fileHeader;
    const bool keep = !bad && !sizeWrong && !notWritten;
    if (host->finishOutput(host->user, context->outputFile, keep, file.fileTime, file.fileAttr) != 0) {
      notWritten = true;
    }
    context->outputFile = nullptr;
  }
  if (notWritten) {
    // A write the disk refused is the file's failure, not damaged data.
    entry.result = kExtractFailed;
    entry.outcome = kEntryNotWritten;
    Complain(context, options, entry.outputPath);
  } else if (bad) {
    entry.result = kExtractBadChecksum;
    entry.outcome = kEntryBadChecksum;
    Complain(context, options, context->entryName);
  } else if (sizeWrong) {
    // A matching checksum over other bytes than the header promised: the
    // header is damaged, and the walk ends with it.
    entry.result = kExtractBadChecksum;
    entry.outcome = kEntryDamaged;
    MarkDamaged(context, kDamageSizeMismatch, context->blockStart);
  } else if (!entry.written && entry.pathUsable && host->stampFile) {
    // An older copy left in place (the output could not be made, or the
    // version is not supported) receives the archive's stamp too.
    host->stampFile(host->user, entry.outputPath, context->fileHeader.fileTime, context->fileHeader.fileAttr);
  }
}

// One file entry from its header to its time stamp; the stream stands at the
// end of the header on entry.
std::int32_t ProcessEntry(ExtractionContext* context, const WalkOptions* options, bool named) {
  const WalkHost* host = context->host;
  EntryRun entry;
  PlanEntry(context, options, named, entry);
  if (options->mode == kWalkList || (context->fileHeader.fileAttr & (kAttrVolumeLabel | kAttrDirectory))) {
    // Folders come into being only as parents of files; whatever data such an
    // entry carries is stepped over with its block.
    if (entry.result == 0 && entry.outcome != kEntryListed) entry.outcome = kEntryFolder;
    Report(context, entry);
    return entry.result;
  }

  SeekInput(context->archive, DataStart(context));
  OpenEntryOutput(context, options, entry);
  PrepareEntryData(context, entry);
  if (host->showEntry) host->showEntry(host->user, context->entryName);
  const bool sized = ProcessEntryData(context, entry);
  FinishEntry(context, options, sized, entry);
  Report(context, entry);
  return entry.result;
}

}  // namespace

std::int32_t WalkEntries(ExtractionContext* context, const WalkOptions* options) {
  if (FindArchive(context) != 0) return kExtractNoArchive;
  if (context->damage != kDamageNone) return ReportDamage(context, options);
  context->windowMemory = static_cast<std::uint8_t*>(AllocateZeroed(kWindowSize));
  if (!context->windowMemory) return kExtractNoWindow;
  StartUnpack(&context->decoder, context->windowMemory, {ReadPackedForDecoder, context},
              {WriteUnpackedForDecoder, context});

  std::int32_t result = 0;
  for (bool first = true; result == 0 || options->mode != kWalkExtract; first = false) {
    if (ReadNextEntry(context) <= 0) break;
    const bool named = NameEntry(context, options);
    if (first && (context->fileHeader.headFlags & kFileContinuedFromPrevious)) {
      EntryRun entry = {};
      entry.outcome = kEntryContinuedVolume;
      Report(context, entry);
      result = kExtractNoArchive;
      break;
    }
    const std::int32_t entryResult = ProcessEntry(context, options, named);
    if (result == 0) result = entryResult;
    if (context->damage != kDamageNone) break;
    // Every block's data is stepped over by its stated size, whatever its type.
    SeekInput(context->archive, context->nextBlock);
  }
  if (context->damage != kDamageNone) {
    const std::int32_t damaged = ReportDamage(context, options);
    if (result == 0) result = damaged;
  }

  ReleaseBlock(context->windowMemory);
  return result;
}
