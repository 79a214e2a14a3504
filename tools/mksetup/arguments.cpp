/*
 * Turns a command's argv into option values, flags and operands, and writes the tool's error
 * lines. ParseCommandLine runs ParseArguments over the words after the command name.
 * ParseArguments matches each dashed word against the caller's ValueOption table, and
 * ParseCommandLine then handles --help and checks the operand count. PrintProblem and UsageError
 * format their message through Formatted and pass it through EscapedForTerminal before it goes to
 * stderr. Options are recognised until a "--" word; after it every word, dashed or not, is an
 * operand, and a lone "-" is always an operand.
 */
#include "tools/mksetup/arguments.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/extraction_context.h"
#include "tools/mksetup/terminal_text.h"

namespace {

// Matches "--name" (value in the next argument) or "--name=value".
const char* MatchOption(const char* argument, const char* name) {
  // Only an exact name followed by its end or '=' matches. With name "--lang": "--language" gives
  // null, "--lang=de" gives "de", and "--lang" gives an empty string, which tells the caller to
  // take the next word.
  const std::size_t length = std::strlen(name);
  if (std::strncmp(argument, name, length) != 0) return nullptr;
  if (argument[length] == '\0') return argument + length;
  if (argument[length] == '=') return argument + length + 1;
  return nullptr;
}

// Resets `out`, then fills the caller's value and flag pointers. Returns 0, or kExitUsage after a
// message; --help only sets out->help, so the operand count is still checked or skipped by the
// caller.
int ParseArguments(int argc, char** argv, ValueOption* options, int optionCount, Arguments* out) {
  *out = {};
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    char* argument = argv[i];
    if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
      if (std::strcmp(argument, "--") == 0) {
        optionsEnded = true;
        continue;
      }
      if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
        out->help = true;
        continue;
      }
      int found = -1;
      const char* rest = nullptr;
      // The first table entry that matches wins. "-o" therefore needs "-o FILE" or "-o=FILE";
      // "-oFILE" matches nothing.
      for (int k = 0; k < optionCount && found < 0; ++k) {
        rest = MatchOption(argument, options[k].name);
        if (rest) found = k;
      }
      if (found < 0) {
        // argv[0] is the command's own name here, so the line reads like "mksetup: list: unknown
        // option --x (see mksetup list --help)".
        PrintProblem(argv[0], "unknown option %s (see mksetup %s --help)", argument, argv[0]);
        return kExitUsage;
      }
      if (options[found].flag != nullptr) {
        // MatchOption returns the same empty string for "--encrypt" and "--encrypt=", so a flag
        // also checks for the '=' to reject an empty value.
        if (*rest != '\0' || argument[std::strlen(options[found].name)] == '=') {
          PrintProblem(argv[0], "option %s takes no value", options[found].name);
          return kExitUsage;
        }
        *options[found].flag = true;
        continue;
      }
      // Only the bare name takes the next word, whatever it starts with. "--lang=" stores an empty
      // string instead.
      if (*rest == '\0' && argument[std::strlen(options[found].name)] != '=') {
        if (i + 1 >= argc) {
          PrintProblem(argv[0], "option %s needs a value", argument);
          return kExitUsage;
        }
        rest = argv[++i];
      }
      *options[found].value = rest;
      continue;
    }
    // A ninth operand ends the parse, because operands holds kMaxOperands (8) entries.
    if (out->operandCount == kMaxOperands) {
      PrintProblem(argv[0], "too many arguments");
      return kExitUsage;
    }
    out->operands[out->operandCount++] = argument;
  }
  return 0;
}

// The message as printf would write it. Messages carry names from folders,
// lists, archives and the command line, so callers escape the result before
// it reaches the terminal.
std::string Formatted(const char* format, va_list args) {
  // The first vsnprintf uses up `args`, so the second pass needs its own copy.
  va_list again;
  va_copy(again, args);
  // A null buffer only measures the text; a negative result (an encoding error) leaves the string
  // empty.
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // size() + 1 lets vsnprintf write its terminator into the null that std::string already keeps
  // after the text.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, const char* usage, ValueOption* options, int optionCount,
                     int operandsWanted, Arguments* out) {
  if (ParseArguments(argc, argv, options, optionCount, out) != 0) return kExitUsage;
  if (out->help) {
    std::fputs(usage, stdout);
    return 0;
  }
  // For example, pack given no operand prints "pack takes 1 argument, not 0", followed by the
  // usage.
  if (out->operandCount != operandsWanted) {
    return UsageError(usage, "%s takes %d argument%s, not %d", argv[0], operandsWanted,
                      operandsWanted == 1 ? "" : "s", out->operandCount);
  }
  // -1 cannot clash with exit code 0 (help shown) or kExitUsage.
  return kParsedGoOn;
}

void PrintProblem(const char* subject, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string reason = Formatted(format, args);
  va_end(args);
  // Subject and reason are joined before escaping, so a control character in either part is
  // escaped.
  const std::string line = EscapedForTerminal(std::string(subject) + ": " + reason);
  std::fprintf(stderr, "mksetup: %s\n", line.c_str());
}

int UsageError(const char* usage, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string reason = EscapedForTerminal(Formatted(format, args));
  va_end(args);
  // Only the reason is escaped; the usage text is the program's own and is printed as it stands.
  std::fprintf(stderr, "mksetup: %s\n%s", reason.c_str(), usage);
  return kExitUsage;
}

int CheckPassword(const char* password) {
  // Passwords shorter than kPasswordSize pass; the message gives the longest allowed as
  // kPasswordSize - 1.
  if (std::strlen(password) < static_cast<std::size_t>(kPasswordSize)) return 0;
  PrintProblem("--password", "longer than %d characters", kPasswordSize - 1);
  return kExitUsage;
}
