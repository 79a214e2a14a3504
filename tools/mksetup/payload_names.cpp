/*
 * Checks the collected archive names as Windows would have to create them, in three passes over
 * names folded with FoldNameCharacter. The passes look at each name alone, at names that fold to
 * the same string, and at a folded name whose folder prefix equals another folded file name. A
 * multimap from folded name to index serves the last two passes. Every problem found is printed,
 * and any of them makes the result 1.
 */
#include "tools/mksetup/payload_names.h"

#include <map>
#include <string>

#include "common/installable_name.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/terminal_text.h"

namespace {

std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = FoldNameCharacter(c);
  return folded;
}

void PrintNameProblem(const PayloadFile& file, const char* what, const PayloadFile& other) {
  PrintProblem(Utf8Of(file.path).c_str(), "cannot be installed: %s %s", what,
               Utf8Of(other.path).c_str());
}

}  // namespace

int CheckPayloadNames(const std::vector<PayloadFile>& files) {
  int result = 0;
  std::vector<std::string> folded;
  for (const PayloadFile& file : files) {
    // The folded name is pushed before the check's continue, so `folded` stays indexed like
    // `files`.
    folded.push_back(FoldedName(file.archiveName));
    const int problem = InstallableNameProblem(file.archiveName.c_str());
    if (problem == kNameInstallable) continue;
    PrintProblem(Utf8Of(file.path).c_str(), "cannot be installed: %s", InstallableNameProblemText(problem));
    result = 1;
  }

  // Every file of a group that installs as one is named, with the first other.
  std::multimap<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < files.size(); ++i) byName.emplace(folded[i], i);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The range includes file i itself. Only the first other file is named, so each member of a
    // group prints one line.
    const auto [first, end] = byName.equal_range(folded[i]);
    for (auto other = first; other != end; ++other) {
      if (other->second == i) continue;
      PrintNameProblem(files[i], "the same file on Windows as", files[other->second]);
      result = 1;
      break;
    }
  }

  // A folder that some name needs where another name is a file: both are named.
  std::vector<std::size_t> folderUser(files.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& name = folded[i];
    // Each backslash ends a folder prefix: "a\b\c" checks "a", then "a\b". The break stops at the
    // first prefix that is a file.
    for (std::size_t end = name.find('\\'); end != std::string::npos; end = name.find('\\', end + 1)) {
      const auto file = byName.find(name.substr(0, end));
      if (file == byName.end()) continue;
      PrintNameProblem(files[i], "needs a folder where there is a file:", files[file->second]);
      // Only the first name that needs the folder is kept, so each such file gets a single line of
      // its own below.
      if (folderUser[file->second] == files.size()) folderUser[file->second] = i;
      result = 1;
      break;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    if (folderUser[i] != files.size())
      PrintNameProblem(files[i], "a file where a folder is needed for", files[folderUser[i]]);
  return result;
}
