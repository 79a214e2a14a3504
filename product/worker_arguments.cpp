/*
 * Writes and reads the command line the uninstaller passes to its worker copy.
 * ComposeWorkerCommandLine quotes each value and refuses any value holding a double quote, since
 * the parser ends a quoted value at the next quote. ParseWorkerArguments walks the line with one
 * pointer: the program name, then the exact switch, then a decimal process id checked for 32-bit
 * overflow. After that come the quoted folder, an optional quoted log, and trailing blanks only.
 * On any mismatch it returns 1, and parentProcessId is set only on success.
 */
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
    // An unclosed quote makes the name run to the end, so the switch check then fails.
    return close ? close + 1 : p + std::strlen(p);
  }
  while (*p && *p != ' ' && *p != '\t') ++p;
  return p;
}

// A quoted, non-empty text at `p` into `out` (260 bytes): past its closing
// quote, or nullptr.
const char* TakeQuoted(const char* p, char* out) {
  if (*p != '"') return nullptr;
  const char* close = std::strchr(p + 1, '"');
  if (!close) return nullptr;
  std::size_t length = static_cast<std::size_t>(close - (p + 1));
  // Both targets are 260 bytes, so at most 259 characters fit; empty quotes are refused.
  if (length == 0 || length >= sizeof WorkerArguments::folder) return nullptr;
  std::memcpy(out, p + 1, length);
  out[length] = '\0';
  return close + 1;
}

}  // namespace

int ComposeWorkerCommandLine(char* out, int outBytes, const char* program,
                             std::uint32_t parentProcessId, const char* folder,
                             const char* logPath) {
  if (std::strchr(folder, '"') || std::strchr(program, '"') || std::strchr(logPath, '"')) return 1;
  // E.g. id 42, folder C:\Tarvex, no log gives "<program>" /remove 42 "C:\Tarvex".
  int written = std::snprintf(out, static_cast<std::size_t>(outBytes), "\"%s\" %s %lu \"%s\"%s%s%s",
                              program, kWorkerSwitch,
                              static_cast<unsigned long>(parentProcessId), folder,
                              logPath[0] ? " \"" : "", logPath, logPath[0] ? "\"" : "");
  // snprintf returns the full length needed, so a result of outBytes or more means the line was
  // truncated.
  return written > 0 && written < outBytes ? 0 : 1;
}

int ParseWorkerArguments(const char* commandLine, WorkerArguments* arguments) {
  const char* p = SkipBlanks(SkipProgramName(commandLine));
  std::size_t switchLength = std::strlen(kWorkerSwitch);
  // The switch must be followed by a space: "/removex", or a tab after the switch, is refused.
  if (std::strncmp(p, kWorkerSwitch, switchLength) != 0 || p[switchLength] != ' ') return 1;
  p = SkipBlanks(p + switchLength);

  std::uint32_t id = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') {
    std::uint32_t digit = static_cast<std::uint32_t>(*p++ - '0');
    // Rejects before id*10+digit would pass UINT32_MAX. E.g. id 429496729: digit 6 gives limit
    // 429496728, which is below id, so it is refused; digit 5 gives 429496729, so 4294967295 is
    // accepted.
    if (id > (UINT32_MAX - digit) / 10) return 1;
    id = id * 10 + digit;
  }
  // At least one digit, followed by a space, is required.
  if (p == digits || *p != ' ') return 1;
  p = SkipBlanks(p);

  p = TakeQuoted(p, arguments->folder);
  if (!p) return 1;
  p = SkipBlanks(p);
  // Cleared first, so a line without a log leaves no stale path.
  arguments->logPath[0] = '\0';
  if (*p == '"') p = TakeQuoted(p, arguments->logPath);
  // Any text other than blanks after the last value is refused.
  if (!p || *SkipBlanks(p) != '\0') return 1;
  arguments->parentProcessId = id;
  return 0;
}
