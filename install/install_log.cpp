#include "install/install_log.h"

#include <cstdio>
#include <cstring>

#include "common/number_text.h"
#include "platform/error_text.h"
#include "platform/file_system.h"

namespace {

// The log of this run, or nullptr: one per process, like the run itself.
std::FILE* LogFile = nullptr;

constexpr char kLineBreak[] = "\r\n";
// Others may read the log while the run writes it, and a second copy of the
// setup started with the same file may add its lines.
constexpr int kShareReadWrite = 2;
constexpr int kErrorTextSize = 256;

// "YYYY-MM-DD hh:mm:ss.mmm " into `text`; returns its length.
int FormatTimeStamp(char* text, const LocalTime& time) {
  char year[kDecimalTextSize];
  FormatDecimal(static_cast<unsigned>(time.year) % 10000, year);
  int length = 0;
  for (int pad = static_cast<int>(std::strlen(year)); pad < 4; ++pad) text[length++] = '0';
  std::strcpy(text + length, year);
  length = 4;
  const int fields[] = {time.month, time.day, time.hour, time.minute, time.second};
  const char separators[] = "-- ::";
  for (int i = 0; i < 5; ++i) {
    text[length++] = separators[i];
    FormatTwoDigits(fields[i], text + length);
    length += 2;
  }
  text[length++] = '.';
  text[length++] = static_cast<char>('0' + time.millisecond / 100 % 10);
  FormatTwoDigits(time.millisecond % 100, text + length);
  length += 2;
  text[length++] = ' ';
  text[length] = '\0';
  return length;
}

}  // namespace

int FormatLogLine(char* line, const LocalTime& time, std::initializer_list<const char*> parts) {
  int length = FormatTimeStamp(line, time);
  // The line break always fits: parts are cut before it.
  const int room = kLogLineSize - static_cast<int>(sizeof kLineBreak);
  for (const char* part : parts) {
    for (; part && *part && length < room; ++part) line[length++] = *part;
  }
  std::memcpy(line + length, kLineBreak, sizeof kLineBreak);
  return length + static_cast<int>(sizeof kLineBreak) - 1;
}

void OpenInstallLog(const char* path) {
  CloseInstallLog();
  LogFile = OsOpenStream(path, "ab", kShareReadWrite);
}

void CloseInstallLog() {
  if (LogFile) std::fclose(LogFile);
  LogFile = nullptr;
}

void LogLine(std::initializer_list<const char*> parts) {
  if (!LogFile) return;
  LocalTime now;
  OsGetLocalTime(&now);
  char line[kLogLineSize];
  const int length = FormatLogLine(line, now, parts);
  std::fwrite(line, 1, static_cast<std::size_t>(length), LogFile);
  std::fflush(LogFile);
}

void LogFailure(const char* step, const char* what, const char* reason) {
  LogLine({"FAILED ", step, ": ", what, ": ", reason});
}

void LogSystemFailure(const char* step, const char* what, int errorCode) {
  if (!LogFile) return;
  char reason[kErrorTextSize];
  OsErrorText(errorCode, reason, kErrorTextSize);
  LogFailure(step, what, reason);
}
