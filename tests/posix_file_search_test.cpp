// The help-file probe relies on '?' standing for exactly one character and on
// names matching without regard to case, as the Windows search does.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_search.h"
#include "tests/support_install_world.h"

namespace {

using FileSearchStandIn = InstallWorld;

TEST_F(FileSearchStandIn, WildcardsAndCase) {
  MakeFolder("f");
  MakeFile("f/tvxlt_fr.hlp");
  MakeFile("f/TVXLT_D.HLP");
  struct Case {
    const char* pattern;
    bool found;
  } cases[] = {
      {"f/TVXLT_??.HLP", true},  {"f/TVXLT_FR.HLP", true}, {"f/TVXLT_???.HLP", false},
      {"f/TVXLT_DE.HLP", false}, {"f/*.hlp", true},        {"f/TV*_D.H?P", true},
      {"f/?", false},            {"missing/*", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OsFindFirstFile(Core(c.pattern).c_str()) == 0, c.found) << c.pattern;
  }
}

}  // namespace
