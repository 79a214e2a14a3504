#include "ui/command_line.h"

#include <cstring>

namespace {

// A switch as long as a path value and its name fits; longer ones are refused.
constexpr int kTokenSize = 2 * kPathSize;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSwitchStart(char c) { return c == '/' || c == '-'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` starts with `name` without regard to case.
bool StartsWith(const char* text, const char* name) {
  for (; *name; ++text, ++name) {
    if (Upper(*text) != Upper(*name)) return false;
  }
  return true;
}

bool Equals(const char* text, const char* name) {
  return StartsWith(text, name) && text[std::strlen(name)] == '\0';
}

// Copies `length` bytes of `value` and a terminator into a kPathSize buffer:
// false when the value is empty or does not fit.
bool TakeValue(char* out, const char* value, std::size_t length) {
  if (length == 0 || length >= static_cast<std::size_t>(kPathSize)) return false;
  std::memcpy(out, value, length);
  out[length] = '\0';
  return true;
}

void NoteBad(CommandLineOptions* options, const char* text, std::size_t length) {
  if (length >= static_cast<std::size_t>(kPathSize)) length = kPathSize - 1;
  std::memcpy(options->badSwitch, text, length);
  options->badSwitch[length] = '\0';
}

// The folder of "/D=": the rest of the line without trailing blanks and
// without one pair of quotes around it.
bool TakeFolder(CommandLineOptions* options, const char* rest) {
  std::size_t length = std::strlen(rest);
  while (length > 0 && IsBlank(rest[length - 1])) --length;
  if (length >= 2 && rest[0] == '"' && rest[length - 1] == '"') {
    ++rest;
    length -= 2;
  }
  options->folderGiven = TakeValue(options->folder, rest, length);
  return options->folderGiven;
}

// "de,us,other" in any order and case; at least one word, none unknown.
bool TakeLanguages(CommandLineOptions* options, const char* list) {
  if (*list == '\0') return false;
  while (true) {
    std::size_t length = std::strcspn(list, ",");
    int row = 0;
    while (row < kLanguageRowCount &&
           !(std::strlen(kLanguageWords[row]) == length && StartsWith(list, kLanguageWords[row]))) {
      ++row;
    }
    if (row == kLanguageRowCount) return false;
    options->languageChosen[row] = true;
    if (list[length] == '\0') break;
    list += length + 1;
  }
  options->languagesGiven = true;
  return true;
}

// One switch without its leading '/' or '-'; false when not understood.
bool TakeSwitch(CommandLineOptions* options, const char* name) {
  if (Equals(name, "S")) return options->silent = true;
  if (Equals(name, "?") || Equals(name, "HELP")) return options->help = true;
  if (Equals(name, "NOSTARTMENU")) return options->noStartMenu = true;
  if (Equals(name, "NODESKTOP")) return options->noDesktop = true;
  if (StartsWith(name, "LANG=")) return TakeLanguages(options, name + 5);
  if (StartsWith(name, "LOG=")) {
    options->logGiven = TakeValue(options->logPath, name + 4, std::strlen(name + 4));
    return options->logGiven;
  }
  return false;
}

// "/D=" or "-D=" at `p`, possibly after an opening quote: where its value
// begins, or nullptr.
const char* FolderSwitchValue(const char* p) {
  const char* name = *p == '"' ? p + 1 : p;
  if (!IsSwitchStart(name[0]) || !StartsWith(name + 1, "D=")) return nullptr;
  return name + 3;
}

}  // namespace

int ParseCommandLine(const char* arguments, CommandLineOptions* options) {
  *options = {};
  const char* p = arguments ? arguments : "";
  // After a bad switch the rest is still read, so that a "/S" further on
  // keeps the run silent; the first bad switch is the one named.
  int result = kCommandLineOk;
  auto noteBad = [&](const char* text, std::size_t length) {
    if (result == kCommandLineOk) NoteBad(options, text, length);
    result = kCommandLineBad;
  };
  while (true) {
    while (IsBlank(*p)) ++p;
    if (*p == '\0') return result;

    if (const char* folder = FolderSwitchValue(p)) {
      // The value keeps its blanks; a quote opened before the switch closes
      // at the end of the line.
      char value[kTokenSize];
      std::size_t length = std::strlen(folder);
      if (*p == '"' && length < sizeof value - 1) {
        value[0] = '"';
        std::memcpy(value + 1, folder, length + 1);
        folder = value;
      }
      if (!TakeFolder(options, folder)) noteBad(p, std::strlen(p));
      return result;
    }

    // One blank-separated switch; quotes group blanks and are dropped.
    char token[kTokenSize];
    std::size_t length = 0;
    bool quoted = false;
    const char* start = p;
    for (; *p && (quoted || !IsBlank(*p)); ++p) {
      if (*p == '"') {
        quoted = !quoted;
      } else if (length < sizeof token - 1) {
        token[length++] = *p;
      }
    }
    token[length] = '\0';
    const bool cut = length == sizeof token - 1;
    if (cut || !IsSwitchStart(token[0]) || !TakeSwitch(options, token + 1)) {
      noteBad(start, static_cast<std::size_t>(p - start));
    }
  }
}
