// Command-line parsing and error reporting shared by the commands.
#pragma once

// Exit code for a command line that cannot be understood; the commands
// otherwise exit with the extraction's own result codes.
inline constexpr int kExitUsage = 64;
inline constexpr int kMaxOperands = 8;

// An option that takes one value ("--name VALUE" or "--name=VALUE"), or with
// `flag` instead of `value` an option that takes none ("--name").
struct ValueOption {
  const char* name;    // with the leading dashes
  const char** value;  // receives the value; left alone when the option is absent
  bool* flag = nullptr;  // set to true when the option is present
};

struct Arguments {
  bool help;
  int operandCount;
  char* operands[kMaxOperands];
};

// ParseCommandLine's answer when the command is to go on.
inline constexpr int kParsedGoOn = -1;

// Parses argv[1..argc-1] of a command (argv[0]) that takes exactly
// `operandsWanted` operands. Returns kParsedGoOn, or the exit code to leave
// with: 0 after printing `usage` for --help, kExitUsage after saying what is
// wrong (an unknown option, a missing value, the wrong number of operands).
int ParseCommandLine(int argc, char** argv, const char* usage, ValueOption* options, int optionCount,
                     int operandsWanted, Arguments* out);

// Prints "mksetup: SUBJECT: REASON" on stderr, control characters escaped;
// SUBJECT is usually the file.
void PrintProblem(const char* subject, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Prints the reason (escaped) and the command's usage on stderr; returns kExitUsage.
int UsageError(const char* usage, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The password from --password as the extraction needs it: 0, or kExitUsage
// after a message when it is too long.
int CheckPassword(const char* password);
