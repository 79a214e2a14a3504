/*
 * Gathers the files to pack from a folder and puts them in packing order. A recursive walk keeps
 * each regular file with its archive name, size and DOS write time. The list is then sorted by
 * archive name and its names are checked. An optional order list pulls the files it names to the
 * front, and the rest go to OrderForSolidStream along with how many were listed. Both the walk and
 * the order list turn names into Latin-1 with backslash separators through ArchiveNameOf, so their
 * names compare equal. Each step prints its own problem and returns 1.
 */
#include "tools/mksetup/payload_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <system_error>

#include "common/installable_name.h"
#include "common/product.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/dos_time.h"
#include "tools/mksetup/payload_names.h"
#include "tools/mksetup/solid_order.h"
#include "tools/mksetup/terminal_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = kPathSize - 1;

// Decodes one UTF-8 sequence at `i`; -1 when it is malformed.
long NextCodePoint(const std::string& text, std::size_t* i) {
  const unsigned char lead = static_cast<unsigned char>(text[(*i)++]);
  if (lead < 0x80) return lead;
  // The lead byte gives the count of continuation bytes: 0xC3 needs 1, 0xE2 needs 2, 0xF0 needs 3.
  // A bare continuation byte (0x80 to 0xBF) gives -1.
  int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (follow < 0 || lead >= 0xF8) return -1;
  // The mask keeps the payload bits of the lead: 0x1F for one follower, 0x0F for two, 0x07 for
  // three. For "é" (C3 A9) this gives 0x03, and then 0x03 << 6 | 0x29 = 0xE9.
  long value = lead & (0x3F >> follow);
  for (; follow > 0; --follow) {
    if (*i >= text.size()) return -1;
    const unsigned char next = static_cast<unsigned char>(text[(*i)++]);
    if ((next & 0xC0) != 0x80) return -1;
    value = value << 6 | (next & 0x3F);
  }
  return value;
}

int AddFile(const fs::path& path, const std::string& relative, std::vector<PayloadFile>* files) {
  PayloadFile file;
  // The name is checked before the file is touched, so a name that does not fit is reported even
  // when the file itself is readable.
  if (ArchiveNameOf(relative, &file.archiveName) != 0) {
    PrintProblem(Utf8Of(path).c_str(), "the name has a character outside Latin-1 or is longer than %d bytes",
                 static_cast<int>(kMaxNameBytes));
    return 1;
  }
  std::error_code error;
  file.size = fs::file_size(path, error);
  const fs::file_time_type written = fs::last_write_time(path, error);
  if (error) {
    PrintProblem(Utf8Of(path).c_str(), "cannot read: %s", error.message().c_str());
    return 1;
  }
  // file_clock has an epoch of its own, so the time goes through to_sys before it is counted in
  // whole seconds and clamped for the DOS date.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(written).time_since_epoch());
  file.dosTime = DosTimeOf(ClampToSourceDate(static_cast<std::time_t>(seconds.count())));
  file.path = path;
  files->push_back(std::move(file));
  return 0;
}

int ListFolder(const fs::path& root, std::vector<PayloadFile>* files) {
  std::error_code error;
  // Linked folders are packed like real ones; a loop of links ends in an
  // error from the walk rather than going round for ever.
  fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, error), end;
  bool badName = false;
  // The loop stops at the first error from the walk or from status, and that error is reported
  // after the loop.
  for (; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    // status follows links: a link to a file counts as a regular file, and a link to a folder is
    // skipped here while the walk descends into it.
    const fs::file_status status = fs::status(path, error);
    if (error) {
      PrintProblem(Utf8Of(path).c_str(), "cannot read: %s", error.message().c_str());
      return 1;
    }
    if (fs::is_directory(status)) continue;
    if (!fs::is_regular_file(status)) {
      PrintProblem(Utf8Of(path).c_str(), "not a regular file");
      return 1;
    }
    // Every name that does not fit is reported, not only the first.
    if (AddFile(path, Utf8Of(path.lexically_relative(root)), files) != 0) badName = true;
  }
  if (error) {
    PrintProblem(Utf8Of(root).c_str(), "cannot read the folder: %s", error.message().c_str());
    return 1;
  }
  // A bad name does not stop the walk, but it still fails the whole collection.
  return badName ? 1 : 0;
}

// Puts the files the list names first, in its order; `listed` receives how many.
int ApplyOrder(const char* orderFile, std::vector<PayloadFile>* files, std::size_t* listed) {
  std::FILE* list = std::fopen(orderFile, "rb");
  if (list == nullptr) {
    PrintProblem(orderFile, "cannot open the order list");
    return 1;
  }
  std::map<std::string, std::size_t> byName;
  // Archive names of the walked files are distinct, so each name maps to exactly one index.
  for (std::size_t i = 0; i < files->size(); ++i) byName[(*files)[i].archiveName] = i;
  std::vector<PayloadFile> ordered;
  std::set<std::string> taken;
  // A UTF-8 character takes at most 4 bytes, so a line holding a name of kPathSize - 1 characters
  // fits.
  char line[4 * kPathSize];
  int lineNumber = 0;
  int result = 0;
  // Reading stops at the first bad line, and `files` is left as it was.
  while (result == 0 && std::fgets(line, sizeof line, list) != nullptr) {
    ++lineNumber;
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    while (text.size() > 2 && text[0] == '.' && (text[1] == '/' || text[1] == '\\')) text.erase(0, 2);
    if (text.empty()) continue;
    std::string name;
    const bool fits = ArchiveNameOf(text, &name) == 0;
    // A line whose name has no archive form skips the installability check and finds nothing. It
    // is reported as not a file of the folder.
    const int problem = fits ? InstallableNameProblem(name.c_str()) : kNameInstallable;
    const auto found = fits ? byName.find(name) : byName.end();
    if (problem != kNameInstallable) {
      PrintProblem(orderFile, "line %d: %s cannot be installed: %s", lineNumber, text.c_str(),
                   InstallableNameProblemText(problem));
      result = 1;
    } else if (found == byName.end()) {
      PrintProblem(orderFile, "line %d: %s is not a file of the folder", lineNumber, text.c_str());
      result = 1;
    } else if (!taken.insert(name).second) {
      PrintProblem(orderFile, "line %d: %s is listed twice", lineNumber, text.c_str());
      result = 1;
    } else {
      ordered.push_back((*files)[found->second]);
    }
  }
  std::fclose(list);
  if (result != 0) return result;
  *listed = ordered.size();
  // Unlisted files keep their relative order, which is by name when called from CollectPayload.
  for (const PayloadFile& file : *files)
    if (taken.count(file.archiveName) == 0) ordered.push_back(file);
  *files = std::move(ordered);
  return 0;
}

}  // namespace

std::FILE* OpenPayloadFile(const fs::path& path) {
#ifdef _WIN32
  // On Windows path.c_str() is a wide string, so _wfopen opens names outside the current code
  // page.
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// For example, "docs/é.txt" becomes "docs\" then the byte 0xE9 then ".txt". Each accepted
// character takes one output byte, so the length limit counts characters. Any earlier content of
// `name` is discarded.
int ArchiveNameOf(const std::string& utf8, std::string* name) {
  name->clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const long c = NextCodePoint(utf8, &i);
    // Latin-1 without the C1 controls, where Windows' code pages disagree.
    if (c < 0 || c > 0xFF || (c >= 0x80 && c < 0xA0)) return 1;
    name->push_back(c == '/' ? '\\' : static_cast<char>(c));
  }
  return name->size() <= kMaxNameBytes ? 0 : 1;
}

int CollectPayload(const char* folder, const char* orderFile, std::vector<PayloadFile>* files) {
  files->clear();
  std::error_code error;
  const fs::path root(folder);
  if (!fs::is_directory(root, error)) {
    PrintProblem(folder, "not a folder");
    return 1;
  }
  if (ListFolder(root, files) != 0) return 1;
  if (files->empty()) {
    PrintProblem(folder, "the folder holds no files to pack");
    return 1;
  }
  // Sorting by archive name makes the order independent of the walk's order, and it is the order
  // the unlisted files keep through ApplyOrder.
  std::sort(files->begin(), files->end(),
            [](const PayloadFile& a, const PayloadFile& b) { return a.archiveName < b.archiveName; });
  if (CheckPayloadNames(*files) != 0) return 1;
  std::size_t listed = 0;
  // Without an order list, `listed` stays 0 and every file is ordered by content.
  if (orderFile != nullptr && ApplyOrder(orderFile, files, &listed) != 0) return 1;
  return OrderForSolidStream(files, listed);
}
