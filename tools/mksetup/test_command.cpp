// mksetup test: the extraction walk in check mode decodes and checksums every
// entry and writes nothing.
#include <cstdio>

#include "archive/entry_name.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/command.h"
#include "tools/mksetup/report.h"
#include "tools/mksetup/terminal_text.h"

const char kTestUsage[] =
    "usage: mksetup test [--password PW] FILE\n"
    "Decodes every entry of the RAR 2.0 archive in FILE without writing anything\n"
    "and checks each CRC and size. Prints each failing entry on stderr, and a\n"
    "damaged archive with the offset of the damage; exits 0 only when every entry\n"
    "passes. The default password is the setup program's own; --password ''\n"
    "turns deciphering off.\n";

namespace {

// Reaches the walk callbacks through host.user. `file` names the archive in problem messages,
// `checked` counts every non-folder entry and `failed` counts those whose outcome was not
// kEntryWritten.
struct TestTally {
  const char* file;
  unsigned checked;
  unsigned failed;
};

// Called by the walk once per entry. Folders are neither counted nor printed, and kEntryWritten is
// the outcome reported as OK in check mode.
void NoteEntry(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  TestTally* tally = static_cast<TestTally*>(user);
  if (outcome == kEntryFolder) return;
  ++tally->checked;
  const std::string name = ShownPath(context->entryName);
  if (outcome == kEntryWritten) {
    std::printf("%-40s OK\n", name.c_str());
    return;
  }
  ++tally->failed;
  std::printf("%-40s FAILED\n", name.c_str());
  // The OK/FAILED line goes to stdout, and the details of the failure are handed to
  // PrintEntryProblem.
  PrintEntryProblem(tally->file, context, outcome, outputPath);
}

void NoteDamage(void* user, const ExtractionContext* context) {
  PrintDamage(static_cast<TestTally*>(user)->file, context);
}

}  // namespace

int RunTest(int argc, char** argv) {
  const char* password = kArchivePassword;
  ValueOption options[] = {{"--password", &password}};
  Arguments arguments;
  const int parsed = ParseCommandLine(argc, argv, kTestUsage, options, 1, 1, &arguments);
  if (parsed != kParsedGoOn) return parsed;
  // A nonzero result from CheckPassword ends the run with the usage exit code before the archive
  // is opened.
  if (CheckPassword(password) != 0) return kExitUsage;

  const char* file = arguments.operands[0];
  TestTally tally = {file, 0, 0};
  WalkHost host = {};
  host.user = &tally;
  host.entryDone = NoteEntry;
  host.damageFound = NoteDamage;
  // kWalkCheck with no further hooks than `host`, so entries are decoded and checked but nothing
  // is written.
  const WalkOptions walk = {kWalkCheck, nullptr, nullptr, &host, EntryNameAsUtf8};
  // The walk still takes a target folder; an empty one is passed because check mode writes
  // nothing.
  char noFolder[kPathSize] = "";
  const std::int32_t result = ExtractArchiveFile(file, noFolder, password, &walk);
  PrintRunProblem(file, result);
  if (result == 0) {
    // The plural follows the count: 1 prints "1 entry OK", 3 prints "3 entries OK".
    std::printf("%u entr%s OK\n", tally.checked, tally.checked == 1 ? "y" : "ies");
    return 0;
  }
  // A nonzero result can also come from damage or a run problem while every checked entry passed,
  // so this line appears only when at least one entry failed.
  if (tally.failed > 0) std::printf("%u of %u entries failed\n", tally.failed, tally.checked);
  return ExitCodeFor(result);
}
