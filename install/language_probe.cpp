#include "install/language_probe.h"

#include "common/paths.h"
#include "common/product.h"
#include "platform/disk_paths.h"
#include "platform/file_search.h"

namespace {

// The help-file pattern of one row, folder + stem + suffix + ".HLP": 0, or
// kPathDoesNotFit. Joined rather than formatted: a printf would add a quarter
// to the size of the setup program.
int ComposeHelpPattern(char* pattern, const char* folder, const char* suffix) {
  if (JoinPath(pattern, folder, FileStem) != 0) return kPathDoesNotFit;
  if (JoinPath(pattern, pattern, suffix) != 0) return kPathDoesNotFit;
  return JoinPath(pattern, pattern, kHelpExtension);
}

}  // namespace

void ProbeInstalledLanguages(const char* folder, LanguageEntry* languages) {
  if (!PathExists(folder)) return;
  char withSeparator[kPathSize];
  if (JoinPath(withSeparator, folder, "") != 0 || AppendBackslash(withSeparator, kPathSize) != 0) {
    return;
  }
  // Every name must fit before any flag changes: the rows are set together.
  char pattern[kPathSize];
  for (const LanguageEntry* row = languages; row->suffix; ++row) {
    if (ComposeHelpPattern(pattern, withSeparator, row->suffix) != 0) return;
  }
  for (LanguageEntry* row = languages; row->suffix; ++row) {
    ComposeHelpPattern(pattern, withSeparator, row->suffix);
    if (OsFindFirstFile(pattern) == 0) {
      ++row->selected;
    } else {
      row->selected = 0;
    }
  }
}
