// The command line from the uninstaller to its temporary copy: the copy must
// act on exactly the folder it was given, and on nothing when the line is not
// one of ours.
#include <gtest/gtest.h>

#include <string>

#include "product/worker_arguments.h"

namespace {

TEST(WorkerArguments, RoundTripKeepsFolderAndProcess) {
  const char* folders[] = {"C:\\Program Files\\Tarvex", "C:\\", "\\\\srv\\share\\Tarvex\\"};
  const char* logs[] = {"", "C:\\My Logs\\uninstall.log"};
  for (const char* folder : folders) {
    for (const char* log : logs) {
      char line[800];
      ASSERT_EQ(ComposeWorkerCommandLine(line, sizeof line, "C:\\Temp Dir\\TvxUninst7.exe",
                                         4294967295u, folder, log),
                0);
      WorkerArguments arguments{};
      ASSERT_EQ(ParseWorkerArguments(line, &arguments), 0) << line;
      EXPECT_STREQ(arguments.folder, folder);
      EXPECT_STREQ(arguments.logPath, log);
      EXPECT_EQ(arguments.parentProcessId, 4294967295u);
    }
  }
}

TEST(WorkerArguments, ComposeRefusesWhatCannotBeQuotedOrDoesNotFit) {
  char line[64];
  EXPECT_EQ(ComposeWorkerCommandLine(line, sizeof line, "a.exe", 1, "C:\\A\"B", ""), 1);
  EXPECT_EQ(ComposeWorkerCommandLine(line, sizeof line, "a.exe", 1, "C:\\A", "a\"b.log"), 1);
  EXPECT_EQ(ComposeWorkerCommandLine(line, sizeof line, "a.exe", 1, std::string(80, 'x').c_str(), ""),
            1);
}

TEST(WorkerArguments, AnythingElseIsAPlainStart) {
  const char* lines[] = {
      "\"C:\\Program Files\\Tarvex\\UnInst.exe\"",
      "UnInst.exe",
      "UnInst.exe /remove",
      "UnInst.exe /remove 12",
      "UnInst.exe /remove 12 C:\\Tarvex",            // folder not quoted
      "UnInst.exe /remove x \"C:\\Tarvex\"",          // no process id
      "UnInst.exe /remove 12 \"C:\\Tarvex",           // quote not closed
      "UnInst.exe /remove 12 \"C:\\Tarvex\" extra",  // trailing words
      "UnInst.exe /remove 12 \"C:\\Tarvex\" \"a.log\" extra",
      "UnInst.exe /remove 12 \"C:\\Tarvex\" \"\"",   // empty log path
      "UnInst.exe /remove 12 \"C:\\Tarvex\" \"a.log",  // log quote not closed
      "UnInst.exe /remove 12 \"\"",                  // empty folder
      "UnInst.exe /removeall 12 \"C:\\Tarvex\"",
      "UnInst.exe /remove 99999999999 \"C:\\Tarvex\"",  // id overflows
      "\"/remove 12 \"C:\\Tarvex\"",                   // the switch inside the program name
  };
  for (const char* line : lines) {
    WorkerArguments arguments{};
    EXPECT_EQ(ParseWorkerArguments(line, &arguments), 1) << line;
  }
  std::string tooLong = "UnInst.exe /remove 1 \"C:\\" + std::string(300, 'a') + "\"";
  WorkerArguments arguments{};
  EXPECT_EQ(ParseWorkerArguments(tooLong.c_str(), &arguments), 1);
}

}  // namespace
