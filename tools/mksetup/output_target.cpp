/*
 * Guards where pack writes. CheckReplaceable inspects the path without following a link and
 * compares it with every input as a file, not as a name. CreateFresh then removes the path and
 * opens a new file exclusively. CheckReplaceable must come first, because CreateFresh deletes
 * whatever stands at the path.
 */
#include "tools/mksetup/output_target.h"

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include "tools/mksetup/arguments.h"
#include "tools/mksetup/terminal_text.h"

namespace fs = std::filesystem;

namespace {

// Phrases for the message naming what stands at the output path; regular files never get here.
const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::symlink: return "a symbolic link";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // A comparison that fails, for instance because a path does not exist, counts as not the same
  // file.
  return fs::equivalent(a, b, error) && !error;
}

// What `target` is of the inputs, as a phrase; empty when none.
std::string InputAt(const fs::path& target, const PackInputs& inputs) {
  // The stub is checked first, then the order list, then each payload file; only the first match
  // is named.
  if (inputs.stub != nullptr && SameFile(target, inputs.stub)) return "the stub (--stub)";
  if (inputs.order != nullptr && SameFile(target, inputs.order)) return "the order list (--order)";
  for (const PayloadFile& file : *inputs.files)
    if (SameFile(target, file.path)) return "a file being packed, " + Utf8Of(file.path);
  return "";
}

}  // namespace

int CheckReplaceable(const char* path, const PackInputs& inputs) {
  std::error_code error;
  // symlink_status reports a link as a link, so a link to a harmless file is still refused below.
  const fs::file_status status = fs::symlink_status(path, error);
  // A missing path is fine and is tested before any error the query reported.
  if (status.type() == fs::file_type::not_found) return 0;
  if (error) {
    PrintProblem(path, "cannot check the output: %s", error.message().c_str());
    return 1;
  }
  if (status.type() != fs::file_type::regular) {
    PrintProblem(path, "is %s; the output must be a regular file or a new name", KindOf(status.type()));
    return 1;
  }
  const std::string input = InputAt(path, inputs);
  if (input.empty()) return 0;
  PrintProblem(path, "is %s; the output must be another file", input.c_str());
  return 1;
}

std::FILE* CreateFresh(const char* path) {
  // Removing a link removes the link itself; exclusive creation then fails
  // rather than follow one that someone plants before the open.
  std::remove(path);
#ifdef _WIN32
  // _O_EXCL fails if anything appeared at the path after the removal.
  const int descriptor = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
  // The descriptor is closed when no stream could be made around it, so nothing stays open.
  if (descriptor >= 0 && file == nullptr) _close(descriptor);
#else
  // O_EXCL with O_NOFOLLOW refuses an existing name or a link; 0666 is reduced by the process
  // umask.
  const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  std::FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
  if (descriptor >= 0 && file == nullptr) close(descriptor);
#endif
  return file;
}
