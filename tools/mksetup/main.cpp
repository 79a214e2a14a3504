// mksetup: builds setup programs and lists, tests and extracts the RAR 2.0
// archive inside any setup program or plain archive.
#include <cstdio>
#include <cstring>

#include "tools/mksetup/arguments.h"
#include "tools/mksetup/command.h"

namespace {

// Rows appear in the overview in this order; a command is found by exact name.
const Command kCommands[] = {
    {"list", "show the entries of the archive in FILE", kListUsage, RunList},
    {"test", "decode every entry of FILE and check its CRC, writing nothing", kTestUsage, RunTest},
    {"extract", "extract the entries of FILE into DIR", kExtractUsage, RunExtract},
    {"pack", "pack the files of DIR into a setup program or an archive", kPackUsage, RunPack},
};

void PrintOverview(std::FILE* out) {
  std::fputs("usage: mksetup COMMAND [OPTIONS] ARGUMENTS\n\ncommands:\n", out);
  for (const Command& command : kCommands) std::fprintf(out, "  %-8s %s\n", command.name, command.summary);
  std::fputs("\n'mksetup COMMAND --help' describes a command.\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  // With no command at all, the overview goes to stderr as a usage error.
  if (argc < 2) {
    PrintOverview(stderr);
    return kExitUsage;
  }
  // Help words count only in first place; after a command name, --help belongs to that command's
  // parser.
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "help") == 0) {
    PrintOverview(stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    // Shifting by one makes the command name argv[0], so each command parses from its own argv[1].
    if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "mksetup: unknown command '%s'\n", argv[1]);
  PrintOverview(stderr);
  return kExitUsage;
}
