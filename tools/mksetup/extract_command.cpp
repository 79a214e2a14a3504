// mksetup extract: the setup program's own extraction walk, into a folder of
// the user's choosing and with the language rows the user names.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "archive/entry_name.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "common/languages.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "install/target_files.h"
#include "platform/error_text.h"
#include "platform/system.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/command.h"
#include "tools/mksetup/report.h"
#include "tools/mksetup/terminal_text.h"

const char kExtractUsage[] =
    "usage: mksetup extract [--password PW] [--lang de,us,other] FILE DIR\n"
    "Extracts the RAR 2.0 archive in FILE into DIR (created when missing) the way\n"
    "the setup program installs: files of languages not named in --lang are not\n"
    "written, and copies of them already in DIR are deleted. --lang names any of\n"
    "de, us and other (every further language); the default is all three.\n"
    "The default password is the setup program's own; --password '' turns\n"
    "deciphering off. Names are written in UTF-8: the Unicode form an entry\n"
    "carries, else its 8-bit name read as Windows code page 1252. Exits 0 when\n"
    "every entry was extracted and verified.\n";

namespace {

constexpr char kOtherLanguages[] = "other";

// The token a language row answers to on the command line.
bool RowNamed(const LanguageEntry& row, const char* token, std::size_t length) {
  if (row.suffix[2] == '?') {
    return length == std::strlen(kOtherLanguages) && strncasecmp(token, kOtherLanguages, length) == 0;
  }
  return length == 2 && strncasecmp(token, row.suffix + 1, 2) == 0;
}

// Selects exactly the rows named in `list`: 0, or kExitUsage for an unknown name.
int SelectLanguages(const char* list, LanguageEntry* rows) {
  for (LanguageEntry* row = rows; row->suffix; ++row) row->selected = 0;
  for (const char* token = list; *token;) {
    const std::size_t length = std::strcspn(token, ",");
    LanguageEntry* chosen = nullptr;
    for (LanguageEntry* row = rows; row->suffix && !chosen; ++row) {
      if (RowNamed(*row, token, length)) chosen = row;
    }
    if (!chosen && length > 0) {
      return UsageError(kExtractUsage, "unknown language '%.*s' in --lang",
                        static_cast<int>(length), token);
    }
    if (chosen) chosen->selected = 1;
    token += length;
    if (*token) ++token;
  }
  return 0;
}

// What the problem lines need: the archive's file name and why the target
// folder's last file operation failed.
struct ExtractReport {
  const char* file;
  const TargetFiles* files;
};

// Creates DIR and its missing parents; 0 when it stands as a folder. The
// levels are made from the full path, so a relative DIR is made where the
// command runs.
int MakeFolder(TargetFiles* files, const char* folder) {
  char full[kPathSize];
  if (OsGetFullPath(folder, full, kPathSize) != 0) return 1;
  return MakeTargetFolder(files, full);
}

void NoteEntry(void* user, const ExtractionContext* context, int outcome, const char* outputPath) {
  const ExtractReport* report = static_cast<const ExtractReport*>(user);
  if (outcome == kEntryWritten) std::printf("%s\n", ShownPath(context->entryName).c_str());
  char reason[kPathSize];
  const FileFailure& failure = report->files->lastFailure;
  if (failure.reason) {
    std::snprintf(reason, sizeof reason, "%s", failure.reason);
  } else {
    OsErrorText(failure.error, reason, sizeof reason);
  }
  PrintEntryProblem(report->file, context, outcome, outputPath, reason);
}

void NoteDamage(void* user, const ExtractionContext* context) {
  PrintDamage(static_cast<const ExtractReport*>(user)->file, context);
}

}  // namespace

int RunExtract(int argc, char** argv) {
  const char* password = kArchivePassword;
  const char* languages = "de,us,other";
  ValueOption options[] = {{"--password", &password}, {"--lang", &languages}};
  Arguments arguments;
  const int parsed = ParseCommandLine(argc, argv, kExtractUsage, options, 2, 2, &arguments);
  if (parsed != kParsedGoOn) return parsed;
  LanguageEntry rows[] = {{kGermanSuffix, 0, 0}, {kEnglishSuffix, 0, 0}, {kOtherLanguagesSuffix, 0, 0}, {}};
  if (CheckPassword(password) != 0 || SelectLanguages(languages, rows) != 0) return kExitUsage;

  char* file = arguments.operands[0];
  const char* dir = arguments.operands[1];
  // Room for the '\' the extraction appends and at least one character of a name.
  char folder[kPathSize];
  if (std::strlen(dir) + 2 >= sizeof folder) {
    PrintProblem(dir, "folder path longer than %d characters", kPathSize - 3);
    return kExitUsage;
  }
  // The core speaks '\'; the posix back end turns it back into '/'.
  std::snprintf(folder, sizeof folder, "%s", dir);
  for (char* p = folder; *p; ++p) {
    if (*p == '/') *p = '\\';
  }
  TargetFiles files;
  StartTargetFiles(&files, folder);
  if (MakeFolder(&files, folder) != 0) {
    PrintProblem(dir, "cannot create the folder");
    return kExtractFailed;
  }

  // An archiver keeps what it extracted before a failure; only the file that
  // failed leaves its earlier copy as it was.
  ExtractReport report = {file, &files};
  WalkHost reportHost = {};
  reportHost.user = &report;
  reportHost.entryDone = NoteEntry;
  reportHost.damageFound = NoteDamage;
  WalkHost host;
  UseTargetFiles(&host, &files, &reportHost);
  const WalkOptions walk = {kWalkExtract, rows, FileStem, &host, EntryNameAsUtf8};
  const std::int32_t result = ExtractArchiveFile(file, folder, password, &walk);
  KeepTargetFiles(&files);
  PrintRunProblem(file, result);
  return ExitCodeFor(result);
}
