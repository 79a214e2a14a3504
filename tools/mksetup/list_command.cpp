// mksetup list: one line per entry, read from the headers alone.
#include <cstdio>

#include "archive/checksum.h"
#include "archive/entry_headers.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "common/dos_date_time.h"
#include "common/memory.h"
#include "install/extraction_files.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/command.h"
#include "tools/mksetup/report.h"

const char kListUsage[] =
    "usage: mksetup list [--password PW] FILE\n"
    "Finds the RAR 2.0 archive in FILE (a setup program or a plain archive) and\n"
    "prints one line per entry: name, unpacked and packed size, method, version\n"
    "to extract, flags (S solid, E encrypted, D directory), date and time,\n"
    "attributes, CRC-32, and whether the header CRC matched; then a total line.\n"
    "Headers are never enciphered in this format, so --password changes nothing\n"
    "here; it is accepted like in the other commands.\n";

namespace {

void PrintEntryLine(const ExtractionContext* context) {
  const FileHeader& file = context->fileHeader;
  const DosDateTime stamp = DecodeDosDateTime(file.fileTime);
  const bool directory = (file.headFlags & kFileDictionaryMask) == kFileDictionaryMask;
  std::printf("%-24s %10u %10u  m%c  %u.%u  %c%c%c  %04d-%02d-%02d %02d:%02d:%02d  %08X  %08X  %s\n",
              context->fileName, static_cast<unsigned>(file.unpSize),
              static_cast<unsigned>(file.packSize), file.method, file.unpVer / 10u, file.unpVer % 10u,
              (file.headFlags & kFileSolid) ? 'S' : '-', (file.headFlags & kFileEncrypted) ? 'E' : '-',
              directory ? 'D' : '-', stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
              stamp.second, static_cast<unsigned>(file.fileAttr), static_cast<unsigned>(file.fileCrc),
              context->fileHeaderBad ? "BAD" : "ok");
}

// Lists the archive in the context's input: 0, or kExtractNoArchive.
int ListArchive(ExtractionContext* context, const char* file) {
  if (FindArchive(context) != 0) {
    PrintRunProblem(file, kExtractNoArchive);
    return kExtractNoArchive;
  }
  if (context->mainHeaderBad && context->formatKind == kFormatRar20) PrintProblem(file, "main header CRC mismatch");
  std::printf("%-24s %10s %10s  %-3s %-4s %-4s %-19s  %-8s  %-8s  %s\n", "Name", "Size", "Packed",
              "Meth", "Ver", "Flag", "Date       Time", "Attr", "CRC", "Header");
  unsigned entries = 0;
  unsigned long long unpacked = 0;
  unsigned long long packed = 0;
  bool headerBad = false;
  while (ReadNextEntry(context) > 0) {
    PrintEntryLine(context);
    PrintHeaderProblem(file, context);
    ++entries;
    unpacked += static_cast<std::uint32_t>(context->fileHeader.unpSize);
    packed += static_cast<std::uint32_t>(context->fileHeader.packSize);
    headerBad = headerBad || context->fileHeaderBad;
    SeekInput(context->archive, context->nextBlock);
  }
  std::printf("%-24s %10llu %10llu  %u entr%s%s\n", "Total", unpacked, packed, entries,
              entries == 1 ? "y" : "ies", headerBad ? ", header CRC mismatches" : "");
  return 0;
}

}  // namespace

int RunList(int argc, char** argv) {
  const char* password = nullptr;
  ValueOption options[] = {{"--password", &password}};
  Arguments arguments;
  const int parsed = ParseCommandLine(argc, argv, kListUsage, options, 1, 1, &arguments);
  if (parsed != kParsedGoOn) return parsed;

  ExtractionContext* context =
      static_cast<ExtractionContext*>(AllocateZeroed(sizeof(ExtractionContext)));
  if (!context) {
    PrintProblem(arguments.operands[0], "out of memory");
    return kExtractFailed;
  }
  const char* file = arguments.operands[0];
  int result = OpenArchiveFile(file, &context->archive);
  if (result != 0) {
    PrintRunProblem(file, result);
  } else {
    BuildCrcTable(&context->crcTable);
    result = ListArchive(context, file);
    CloseArchiveFile(&context->archive);
  }
  ReleaseBlock(context);
  return result;
}
