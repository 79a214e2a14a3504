// The Windows folder lives under the stand-in root; the own file is the one a
// test names, or the running binary; full paths start from the current folder.
#include "platform/system.h"

#include <sched.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "common/paths.h"
#include "platform/posix/native_path.h"
#include "platform/posix_stand_ins.h"

namespace {

// Returns 0 with the path copied, or 1 with an empty result when the path is empty or does not fit
// with its terminator: a 10-character path needs size 11.
int CopyPath(const std::string& corePath, char* path, int size) {
  if (corePath.empty() || corePath.size() >= static_cast<std::size_t>(size)) {
    path[0] = '\0';
    return 1;
  }
  std::memcpy(path, corePath.c_str(), corePath.size() + 1);
  return 0;
}

}  // namespace

int OsGetWindowsFolder(char* path, int size) {
  const std::string& root = StandIns().root;
  // An empty root stays empty, so CopyPath reports failure rather than giving a path built on
  // nothing.
  return CopyPath(root.empty() ? root : CorePath(root + "/WINDOWS"), path, size);
}

int OsGetOwnFilePath(char* path, int size) {
  if (!StandIns().ownFilePath.empty()) return CopyPath(StandIns().ownFilePath, path, size);
  char native[PATH_MAX];
  // readlink does not terminate its output, hence the byte kept free and the terminator written
  // below.
  ssize_t length = readlink("/proc/self/exe", native, sizeof native - 1);
  if (length <= 0) return CopyPath("", path, size);
  native[length] = '\0';
  return CopyPath(CorePath(native), path, size);
}

int OsGetFullPath(const char* path, char* full, int size) {
  std::string native = NativePath(path);
  // A relative path is appended to the current folder without resolving dot components.
  if (native.empty() || native[0] != '/') {
    char current[PATH_MAX];
    if (!getcwd(current, sizeof current)) return CopyPath("", full, size);
    native = std::string(current) + "/" + native;
  }
  return CopyPath(CorePath(native), full, size);
}

bool OsIsFullPath(const char* path) { return FolderRootLength(path) == 1; }

void OsFailCriticalErrors() { StandIns().errorMode = kFailCriticalErrors; }

int OsUsableProcessors() {
  cpu_set_t set;
  // When the affinity mask cannot be read, or counts nothing, one processor is assumed.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}
