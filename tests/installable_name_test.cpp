// Names that Windows cannot create as written, or creates as something else
// (a device, a shorter name, a file outside the target folder), must be found
// before they go into an archive.
#include <gtest/gtest.h>

#include <string>

#include "common/installable_name.h"

namespace {

TEST(InstallableName, EachRuleOnItsOwnAndInEveryPart) {
  struct Case { const char* name; int problem; } cases[] = {
      {"README.TXT", kNameInstallable},
      {"sub\\deeper/file.txt", kNameInstallable},
      {"..data\\a..b\\.hidden", kNameInstallable},
      {"CONFIG.SYS", kNameInstallable},      // longer than a device name
      {"COM10", kNameInstallable},
      {"COM0", kNameInstallable},
      {"LPT", kNameInstallable},
      {"XCON", kNameInstallable},
      {" lead blank", kNameInstallable},
      {"caf\xE9 \xC9T\xC9.txt", kNameInstallable},  // Latin-1 letters are fine

      {"", kNameEmptyPart},
      {"\\rooted.txt", kNameEmptyPart},
      {"a\\\\b", kNameEmptyPart},
      {"a//b", kNameEmptyPart},
      {"folder\\", kNameEmptyPart},

      {"..", kNameParentPart},
      {"..\\up.txt", kNameParentPart},
      {"a/../b", kNameParentPart},
      {"a\\..", kNameParentPart},

      {"CON", kNameDeviceName},
      {"con.txt", kNameDeviceName},
      {"Prn.tar.gz", kNameDeviceName},
      {"aux", kNameDeviceName},
      {"sub\\NUL", kNameDeviceName},
      {"nul .txt", kNameDeviceName},         // blanks before the dot still name the device
      {"CON.", kNameDeviceName},
      {"com1", kNameDeviceName},
      {"COM9.log", kNameDeviceName},
      {"lpt5\\inside.txt", kNameDeviceName},  // as a folder too
      {"LPT\xB9.txt", kNameDeviceName},       // superscript one
      {"com\xB3", kNameDeviceName},           // superscript three

      {"x.", kNameTrailingDotOrBlank},
      {"x ", kNameTrailingDotOrBlank},
      {".", kNameTrailingDotOrBlank},
      {"...", kNameTrailingDotOrBlank},
      {"dir.\\file", kNameTrailingDotOrBlank},

      {"tab\there", kNameControlCharacter},
      {"bell\x07", kNameControlCharacter},
      {"line\nbreak", kNameControlCharacter},
      {"del\x7F", kNameControlCharacter},
      {"esc\x1B[31m", kNameControlCharacter},

      {"C:\\x", kNameColon},
      {"file.txt:stream", kNameColon},

      {"a<b", kNameRefusedCharacter},
      {"a>b", kNameRefusedCharacter},
      {"say \"hi\"", kNameRefusedCharacter},
      {"pipe|", kNameRefusedCharacter},
      {"why?", kNameRefusedCharacter},
      {"sub\\*.txt", kNameRefusedCharacter},
  };
  for (const Case& c : cases) EXPECT_EQ(InstallableNameProblem(c.name), c.problem) << '"' << c.name << '"';
}

TEST(InstallableName, ReportsTheFirstProblemFromTheLeft) {
  EXPECT_EQ(InstallableNameProblem("..\\CON\\x."), kNameParentPart);
  EXPECT_EQ(InstallableNameProblem("CON\\..\\x."), kNameDeviceName);
  EXPECT_EQ(InstallableNameProblem("ok\\x?\\..\\"), kNameRefusedCharacter);
}

TEST(InstallableName, EveryProblemHasItsOwnText) {
  const std::string none = InstallableNameProblemText(kNameInstallable);
  for (int problem = kNameEmptyPart; problem <= kNameRefusedCharacter; ++problem) {
    const std::string text = InstallableNameProblemText(problem);
    EXPECT_NE(text, none) << problem;
    EXPECT_NE(text, InstallableNameProblemText(problem + 1)) << problem;
  }
}

std::string Folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = FoldNameCharacter(c);
  return out;
}

TEST(InstallableName, FoldingMakesWindowsDuplicatesEqual) {
  EXPECT_EQ(Folded("a/b.txt"), Folded("A\\B.TXT"));
  EXPECT_EQ(Folded("caf\xE9.txt"), Folded("CAF\xC9.TXT"));  // e acute and E acute
  EXPECT_EQ(Folded("\xFE"), "\xDE");                        // thorn
  EXPECT_NE(Folded("\xF7"), Folded("\xD7"));                // division and multiplication signs
  EXPECT_NE(Folded("\xDF"), Folded("SS"));                  // sharp s stays itself
  EXPECT_NE(Folded("a b"), Folded("a_b"));
  EXPECT_EQ(Folded("123-[]{}~"), "123-[]{}~");
}

}  // namespace
