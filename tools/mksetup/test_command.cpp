// mksetup test: the extraction walk in check mode decodes and checksums every
// entry and writes nothing.
#include <cstdio>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "archive/walk.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/command.h"
#include "tools/mksetup/report.h"

const char kTestUsage[] =
    "usage: mksetup test [--password PW] FILE\n"
    "Decodes every entry of the RAR 2.0 archive in FILE without writing anything\n"
    "and checks each CRC. Prints each failing entry on stderr; exits 0 only when\n"
    "every entry passes. The default password is the setup program's own;\n"
    "--password '' turns deciphering off.\n";

namespace {

struct TestTally {
  const char* file;
  unsigned checked;
  unsigned failed;
  bool mainHeaderBad;  // the main header's CRC did not match (said once)
};

// A damaged header fails the test like damaged data, although extraction
// carries on past it.
void NoteEntry(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  TestTally* tally = static_cast<TestTally*>(user);
  if (context->mainHeaderBad && context->formatKind == kFormatRar20 && !tally->mainHeaderBad) {
    tally->mainHeaderBad = true;
    PrintProblem(tally->file, "main header CRC mismatch");
  }
  if (outcome == kEntryFolder && !context->fileHeaderBad) return;
  ++tally->checked;
  if (outcome == kEntryWritten && !context->fileHeaderBad) {
    std::printf("%-40s OK\n", context->fileName);
    return;
  }
  ++tally->failed;
  std::printf("%-40s FAILED\n", context->fileName);
  PrintEntryProblem(tally->file, context, outcome, outputPath);
}

}  // namespace

int RunTest(int argc, char** argv) {
  const char* password = kArchivePassword;
  ValueOption options[] = {{"--password", &password}};
  Arguments arguments;
  const int parsed = ParseCommandLine(argc, argv, kTestUsage, options, 1, 1, &arguments);
  if (parsed != kParsedGoOn) return parsed;
  if (CheckPassword(password) != 0) return kExitUsage;

  const char* file = arguments.operands[0];
  TestTally tally = {file, 0, 0, false};
  WalkHost host = {};
  host.user = &tally;
  host.entryDone = NoteEntry;
  const std::int32_t result = CheckArchiveFile(file, password, &host);
  PrintRunProblem(file, result);
  if (result == 0 && tally.failed == 0 && !tally.mainHeaderBad) {
    std::printf("%u entr%s OK\n", tally.checked, tally.checked == 1 ? "y" : "ies");
    return 0;
  }
  if (tally.failed > 0) std::printf("%u of %u entries failed\n", tally.failed, tally.checked);
  return result != 0 ? ExitCodeFor(result) : kExtractBadChecksum;
}
