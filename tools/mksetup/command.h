// The commands of mksetup: one file each, one row each in the table of main.cpp.
#pragma once

struct Command {
  const char* name;
  const char* summary;  // one line for the overview
  const char* usage;    // the full help of the command
  int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

int RunList(int argc, char** argv);
int RunTest(int argc, char** argv);
int RunExtract(int argc, char** argv);
int RunPack(int argc, char** argv);

extern const char kListUsage[];
extern const char kTestUsage[];
extern const char kExtractUsage[];
extern const char kPackUsage[];
