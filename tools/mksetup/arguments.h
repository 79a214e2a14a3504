// Command-line parsing and error reporting shared by the commands.
#pragma once

// Exit code for a command line that cannot be understood; the commands
// otherwise exit with the extraction's own result codes.
inline constexpr int kExitUsage = 64;
inline constexpr int kMaxOperands = 8;

// An option that takes one value ("--name VALUE" or "--name=VALUE").
struct ValueOption {
  const char* name;    // with the leading dashes
  const char** value;  // receives the value; left alone when the option is absent
};

struct Arguments {
  bool help;
  int operandCount;
  char* operands[kMaxOperands];
};

// Parses argv[1..argc-1] of `command`. Returns 0, or kExitUsage after printing
// why (an unknown option, a missing value, too many operands).
int ParseArguments(int argc, char** argv, ValueOption* options, int optionCount, Arguments* out);

// Prints "mksetup: SUBJECT: REASON" on stderr; SUBJECT is usually the file.
void PrintProblem(const char* subject, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Prints the command's usage on stderr and returns kExitUsage.
int UsageError(const char* usage, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The password from --password as the extraction needs it: 0, or kExitUsage
// after a message when it is too long.
int CheckPassword(const char* password);
