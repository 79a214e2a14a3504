// mksetup list: one line per entry, from the headers alone, through the same
// walk that test and extract take, so that all three see the same entries.
#include <cstdio>

#include "archive/entry_name.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "common/dos_date_time.h"
#include "install/extraction_files.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/command.h"
#include "tools/mksetup/report.h"
#include "tools/mksetup/terminal_text.h"

const char kListUsage[] =
    "usage: mksetup list [--password PW] FILE\n"
    "Finds the RAR 2.0 archive in FILE (a setup program or a plain archive) and\n"
    "prints one line per entry: name, unpacked and packed size, method, version\n"
    "to extract, flags (S solid, E encrypted, D directory), date and time,\n"
    "attributes and CRC-32; then a total line. A damaged archive (a header cut\n"
    "short or failing its CRC, a block running past the end) is reported with\n"
    "its offset and ends the listing; the exit code is then 3.\n"
    "Headers are never enciphered in this format, so --password changes nothing\n"
    "here; it is accepted like in the other commands.\n";

namespace {

// State shared between the walk's callbacks and RunList's total line.
struct ListTally {
  const char* file;
  bool headed;  // the column titles are out
  unsigned entries;
  unsigned long long unpacked;
  unsigned long long packed;
};

// Titles are printed lazily, once. Problem lines that come before the first listed entry therefore
// appear above them, and an archive with no entries still gets titles before its total.
void PrintTitles(ListTally* tally) {
  if (tally->headed) return;
  tally->headed = true;
  std::printf("%-24s %10s %10s  %-3s %-4s %-4s %-19s  %-8s  %s\n", "Name", "Size", "Packed", "Meth", "Ver",
              "Flag", "Date       Time", "Attr", "CRC");
}

void PrintEntryLine(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  ListTally* tally = static_cast<ListTally*>(user);
  // Entries that were not listed go to a problem line and count toward no total.
  if (outcome != kEntryListed) {
    PrintEntryProblem(tally->file, context, outcome, outputPath);
    return;
  }
  PrintTitles(tally);
  const FileHeader& file = context->fileHeader;
  const DosDateTime stamp = DecodeDosDateTime(file.fileTime);
  // An entry is a directory only when every bit of the mask is set, not just any of them.
  const bool directory = (file.headFlags & kFileDictionaryMask) == kFileDictionaryMask;
  // The version is stored in tens, so 20 prints as "2.0"; attributes and CRC print as eight hex
  // digits.
  std::printf("%-24s %10u %10u  m%c  %u.%u  %c%c%c  %04d-%02d-%02d %02d:%02d:%02d  %08X  %08X\n",
              ShownPath(context->entryName).c_str(), static_cast<unsigned>(file.unpSize),
              static_cast<unsigned>(file.packSize), file.method, file.unpVer / 10u, file.unpVer % 10u,
              (file.headFlags & kFileSolid) ? 'S' : '-', (file.headFlags & kFileEncrypted) ? 'E' : '-',
              directory ? 'D' : '-', stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
              stamp.second, static_cast<unsigned>(file.fileAttr), static_cast<unsigned>(file.fileCrc));
  ++tally->entries;
  // Sizes are cut to 32 bits before adding, and the 64-bit sums keep totals past 4 GiB.
  tally->unpacked += static_cast<std::uint32_t>(file.unpSize);
  tally->packed += static_cast<std::uint32_t>(file.packSize);
}

void PrintDamageLine(void* user, const ExtractionContext* context) {
  PrintDamage(static_cast<ListTally*>(user)->file, context);
}

}  // namespace

int RunList(int argc, char** argv) {
  // The value is parsed but never used: the walk below gets an empty password, because list reads
  // headers only.
  const char* password = nullptr;
  ValueOption options[] = {{"--password", &password}};
  Arguments arguments;
  const int parsed = ParseCommandLine(argc, argv, kListUsage, options, 1, 1, &arguments);
  if (parsed != kParsedGoOn) return parsed;

  const char* file = arguments.operands[0];
  ListTally tally = {file, false, 0, 0, 0};
  WalkHost host = {};
  host.user = &tally;
  host.entryDone = PrintEntryLine;
  host.damageFound = PrintDamageLine;
  const WalkOptions walk = {kWalkList, nullptr, nullptr, &host, EntryNameAsUtf8};
  // List mode writes nothing, so the target folder is an empty path.
  char noFolder[kPathSize] = "";
  const std::int32_t result = ExtractArchiveFile(file, noFolder, "", &walk);
  PrintRunProblem(file, result);
  // With no archive found and nothing listed, the total line is skipped. After damage the total
  // still covers the entries listed so far.
  if (result == kExtractNoArchive && tally.entries == 0) return result;
  PrintTitles(&tally);
  // Prints "1 entry" and otherwise, including zero, "N entries".
  std::printf("%-24s %10llu %10llu  %u entr%s\n", "Total", tally.unpacked, tally.packed, tally.entries,
              tally.entries == 1 ? "y" : "ies");
  return ExitCodeFor(result);
}
