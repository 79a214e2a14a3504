#include "product/worker_arguments.h"

#include <cstdio>
#include <cstring>

namespace {

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// Steps over the program name, quoted or not.
const char* SkipProgramName(const char* p) {
  p = SkipBlanks(p);
  if (*p == '"') {
    const char* close = std::strchr(p + 1, '"');
    return close ? close + 1 : p + std::strlen(p);
  }
  while (*p && *p != ' ' && *p != '\t') ++p;
  return p;
}

}  // namespace

int ComposeWorkerCommandLine(char* out, int outBytes, const char* program,
                             std::uint32_t parentProcessId, const char* folder) {
  if (std::strchr(folder, '"') || std::strchr(program, '"')) return 1;
  int written = std::snprintf(out, static_cast<std::size_t>(outBytes), "\"%s\" %s %lu \"%s\"",
                              program, kWorkerSwitch,
                              static_cast<unsigned long>(parentProcessId), folder);
  return written > 0 && written < outBytes ? 0 : 1;
}

int ParseWorkerArguments(const char* commandLine, WorkerArguments* arguments) {
  const char* p = SkipBlanks(SkipProgramName(commandLine));
  std::size_t switchLength = std::strlen(kWorkerSwitch);
  if (std::strncmp(p, kWorkerSwitch, switchLength) != 0 || p[switchLength] != ' ') return 1;
  p = SkipBlanks(p + switchLength);

  std::uint32_t id = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') {
    std::uint32_t digit = static_cast<std::uint32_t>(*p++ - '0');
    if (id > (UINT32_MAX - digit) / 10) return 1;
    id = id * 10 + digit;
  }
  if (p == digits || *p != ' ') return 1;
  p = SkipBlanks(p);

  if (*p != '"') return 1;
  const char* close = std::strchr(p + 1, '"');
  if (!close || *SkipBlanks(close + 1) != '\0') return 1;
  std::size_t length = static_cast<std::size_t>(close - (p + 1));
  if (length == 0 || length >= sizeof arguments->folder) return 1;
  std::memcpy(arguments->folder, p + 1, length);
  arguments->folder[length] = '\0';
  arguments->parentProcessId = id;
  return 0;
}
