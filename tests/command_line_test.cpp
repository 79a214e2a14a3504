// The setup program's command line: one table of lines a deployment tool or a
// user may type, each with what must come of it.
#include <gtest/gtest.h>

#include <string>

#include "ui/command_line.h"

namespace {

// What a line gives, in a form one table column can state: the switches that
// took effect, in a fixed order, e.g. "S D=C:\x LANG=de,other LOG=a.log".
std::string Summary(const CommandLineOptions& o) {
  std::string s;
  auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
  if (o.silent) add("S");
  if (o.help) add("HELP");
  if (o.noStartMenu) add("NOSTARTMENU");
  if (o.noDesktop) add("NODESKTOP");
  if (o.folderGiven) add(std::string("D=") + o.folder);
  if (o.languagesGiven) {
    std::string list;
    for (int row = 0; row < kLanguageRowCount; ++row) {
      if (o.languageChosen[row]) list += (list.empty() ? "" : ",") + std::string(kLanguageWords[row]);
    }
    add("LANG=" + list);
  }
  if (o.logGiven) add(std::string("LOG=") + o.logPath);
  return s;
}

struct Case {
  const char* line;
  int result;
  const char* expected;  // Summary on success, the bad switch on failure
};

const Case kCases[] = {
    // Nothing, and blanks only: the dialog as it always was.
    {"", kCommandLineOk, ""},
    {"   \t ", kCommandLineOk, ""},
    // Case, '/' and '-', any order.
    {"/S", kCommandLineOk, "S"},
    {"/s", kCommandLineOk, "S"},
    {"-S", kCommandLineOk, "S"},
    {"/nodesktop -NoStartMenu /S", kCommandLineOk, "S NOSTARTMENU NODESKTOP"},
    {"/?", kCommandLineOk, "HELP"},
    {"-help", kCommandLineOk, "HELP"},
    // Languages: words in any order and case, repeated words harmless.
    {"/LANG=de", kCommandLineOk, "LANG=de"},
    {"/lang=OTHER,De", kCommandLineOk, "LANG=de,other"},
    {"/LANG=us,us", kCommandLineOk, "LANG=us"},
    {"/LANG=de,us,other /S", kCommandLineOk, "S LANG=de,us,other"},
    // The log: quotes group a path with blanks, and may stand anywhere in it.
    {"/LOG=C:\\setup.log", kCommandLineOk, "LOG=C:\\setup.log"},
    {"/LOG=\"C:\\my logs\\setup.log\" /S", kCommandLineOk, "S LOG=C:\\my logs\\setup.log"},
    {"\"/LOG=C:\\my logs\\setup.log\"", kCommandLineOk, "LOG=C:\\my logs\\setup.log"},
    // /D= takes the rest of the line verbatim, blanks included, and is last.
    {"/S /D=C:\\Program Files\\My Tarvex", kCommandLineOk, "S D=C:\\Program Files\\My Tarvex"},
    {"/S /d=C:\\Tools\\Tarvex  ", kCommandLineOk, "S D=C:\\Tools\\Tarvex"},
    {"/S /D=\"C:\\With Quotes\\Tarvex\"", kCommandLineOk, "S D=C:\\With Quotes\\Tarvex"},
    {"\"/D=C:\\Quoted Switch\"", kCommandLineOk, "D=C:\\Quoted Switch"},
    {"/S /D=C:\\a /LOG=x.log", kCommandLineOk, "S D=C:\\a /LOG=x.log"},
    {"-D=C:\\x", kCommandLineOk, "D=C:\\x"},
    // Not understood: the switch is named as written.
    {"/X", kCommandLineBad, "/X"},
    {"/S /silent", kCommandLineBad, "/silent"},
    {"S", kCommandLineBad, "S"},
    {"/S C:\\Tarvex", kCommandLineBad, "C:\\Tarvex"},
    {"/LANG=fr", kCommandLineBad, "/LANG=fr"},
    {"/LANG=de,fr", kCommandLineBad, "/LANG=de,fr"},
    {"/LANG=", kCommandLineBad, "/LANG="},
    {"/LANG=de,", kCommandLineBad, "/LANG=de,"},
    {"/LANG=,", kCommandLineBad, "/LANG=,"},
    {"/LANG", kCommandLineBad, "/LANG"},
    {"/LOG=", kCommandLineBad, "/LOG="},
    {"/D=", kCommandLineBad, "/D="},
    {"/D=   ", kCommandLineBad, "/D=   "},
    {"/D=\"\"", kCommandLineBad, "/D=\"\""},
    {"/", kCommandLineBad, "/"},
    {"/SS", kCommandLineBad, "/SS"},
    {"/NODESKTOPS", kCommandLineBad, "/NODESKTOPS"},
};

TEST(CommandLine, TableOfLines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("line: ") + c.line);
    CommandLineOptions options;
    ASSERT_EQ(ParseCommandLine(c.line, &options), c.result);
    EXPECT_EQ(c.result == kCommandLineOk ? Summary(options) : std::string(options.badSwitch),
              c.expected);
  }
}

TEST(CommandLine, ValuesLongerThanAPathAreRefused) {
  const std::string fits(kPathSize - 1, 'a');
  const std::string tooLong(kPathSize, 'a');
  struct {
    std::string line;
    int result;
  } cases[] = {
      {"/D=" + fits, kCommandLineOk},
      {"/D=" + tooLong, kCommandLineBad},
      {"/LOG=" + fits, kCommandLineOk},
      {"/LOG=" + tooLong, kCommandLineBad},
      // Longer than any switch can be: refused, and named cut to a path.
      {"/LOG=" + std::string(4 * kPathSize, 'b'), kCommandLineBad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.size());
    CommandLineOptions options;
    EXPECT_EQ(ParseCommandLine(c.line.c_str(), &options), c.result);
    EXPECT_LT(std::string(options.badSwitch).size(), static_cast<std::size_t>(kPathSize));
  }
}

// A deployment tool that adds a wrong switch before /S must still get no box.
TEST(CommandLine, SwitchesAfterABadOneStillCount) {
  CommandLineOptions options;
  ASSERT_EQ(ParseCommandLine("/X /LOG=a.log /Y /S", &options), kCommandLineBad);
  EXPECT_STREQ(options.badSwitch, "/X");
  EXPECT_TRUE(options.silent);
  EXPECT_TRUE(options.logGiven);
}

TEST(CommandLine, EachParseStartsFromNothing) {
  CommandLineOptions options;
  ASSERT_EQ(ParseCommandLine("/S /NODESKTOP /LANG=de /LOG=a /D=C:\\x", &options), kCommandLineOk);
  ASSERT_EQ(ParseCommandLine("", &options), kCommandLineOk);
  EXPECT_EQ(Summary(options), "");
  EXPECT_EQ(ParseCommandLine(nullptr, &options), kCommandLineOk);
}

}  // namespace
