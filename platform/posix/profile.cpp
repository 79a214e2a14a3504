// Initialisation files read and written as the Windows private-profile
// functions do it: a section header "[name]", then "key=value" lines; names are
// trimmed and match without regard to case; a value is trimmed and loses one
// pair of enclosing quotes. A write keeps every other line as it was.
#include "platform/profile.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/native_path.h"
#include "platform/posix/whole_file.h"

namespace {

struct IniLine {
  std::string text;    // the line without its ending
  std::string ending;  // "\r\n", "\n", or "" on a last line that has none
};

std::vector<IniLine> SplitLines(const std::string& data) {
  std::vector<IniLine> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t newline = data.find('\n', start);
    if (newline == std::string::npos) {
      lines.push_back({data.substr(start), ""});
      break;
    }
    std::size_t textEnd = newline > start && data[newline - 1] == '\r' ? newline - 1 : newline;
    lines.push_back({data.substr(start, textEnd - start), data.substr(textEnd, newline + 1 - textEnd)});
    start = newline + 1;
  }
  return lines;
}

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last + 1 - first);
}

// True when the line is a section header; its name goes to `name`.
bool IsSectionHeader(const IniLine& line, std::string* name) {
  std::string text = Trimmed(line.text);
  if (text.empty() || text[0] != '[') return false;
  std::size_t close = text.find(']');
  *name = Trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

void SplitEntry(const std::string& text, std::string* key, std::string* value) {
  std::size_t equals = text.find('=');
  *key = Trimmed(text.substr(0, equals));
  *value = equals == std::string::npos ? std::string() : Trimmed(text.substr(equals + 1));
}

// Index of the first header of `section`, or lines.size() when there is none.
std::size_t FindSection(const std::vector<IniLine>& lines, const char* section) {
  std::string name;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsSectionHeader(lines[i], &name) && strcasecmp(name.c_str(), section) == 0) return i;
  }
  return lines.size();
}

// Index of the line of `key` in the section whose header is at `header`, or
// lines.size(); `lastEntry` receives the section's last line that is not blank.
std::size_t FindKey(const std::vector<IniLine>& lines, std::size_t header, const char* key,
                    std::size_t* lastEntry) {
  *lastEntry = header;
  std::string name, value;
  for (std::size_t i = header + 1; i < lines.size() && !IsSectionHeader(lines[i], &name); ++i) {
    if (Trimmed(lines[i].text).empty()) continue;
    *lastEntry = i;
    SplitEntry(lines[i].text, &name, &value);
    if (strcasecmp(name.c_str(), key) == 0) return i;
  }
  return lines.size();
}

std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

int CopyCut(const std::string& text, char* out, int size) {
  if (size <= 0) return 0;
  std::size_t count = text.size() < static_cast<std::size_t>(size - 1) ? text.size() : size - 1;
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace

int OsReadProfileString(const char* section, const char* key, const char* fallback, char* value,
                        int size, const char* path) {
  std::string data;
  if (!ReadWholeFile(NativePath(path), &data)) return CopyCut(fallback, value, size);
  std::vector<IniLine> lines = SplitLines(data);
  std::size_t header = FindSection(lines, section);
  if (header == lines.size()) return CopyCut(fallback, value, size);
  std::size_t lastEntry;
  std::size_t line = FindKey(lines, header, key, &lastEntry);
  if (line == lines.size()) return CopyCut(fallback, value, size);
  std::string name, stored;
  SplitEntry(lines[line].text, &name, &stored);
  return CopyCut(Unquoted(stored), value, size);
}

int OsWriteProfileString(const char* section, const char* key, const char* value, const char* path) {
  std::string native = NativePath(path);
  std::string data;
  ReadWholeFile(native, &data);  // a missing file starts empty
  std::vector<IniLine> lines = SplitLines(data);
  // New lines follow the file's own line ending; a new file gets the Windows one.
  std::string newline = !lines.empty() && !lines[0].ending.empty() ? lines[0].ending : "\r\n";
  std::string entry = std::string(key) + "=" + value;

  std::size_t header = FindSection(lines, section);
  if (header == lines.size()) {
    if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = newline;
    lines.push_back({std::string("[") + section + "]", newline});
    lines.push_back({entry, newline});
  } else {
    std::size_t lastEntry;
    std::size_t line = FindKey(lines, header, key, &lastEntry);
    if (line < lines.size()) {
      // The key keeps the spelling it already has in the file.
      std::string name, old;
      SplitEntry(lines[line].text, &name, &old);
      lines[line].text = name + "=" + value;
    } else {
      if (lines[lastEntry].ending.empty()) lines[lastEntry].ending = newline;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), {entry, newline});
    }
  }

  std::string joined;
  for (const IniLine& line : lines) joined += line.text + line.ending;
  return WriteWholeFile(native, joined) ? 0 : 1;
}
