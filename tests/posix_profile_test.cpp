// The settings file is the product's as much as ours: a write must keep every
// other line, and reads must follow the rules of the Windows functions.
#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "tests/support_install_world.h"

namespace {

using ProfileStandIn = InstallWorld;

TEST_F(ProfileStandIn, ReadsFollowTheWindowsRules) {
  // Each line exercises one rule. There is a comment line, a section named in other case with
  // blanks inside its brackets, and a key padded with blanks and quotes. A later section has the
  // same name and is never read because the first match wins.
  MakeFile("a.ini",
           "; comment\r\n[Other]\r\nLanguage=XX\r\n[ quen tarvex ]\r\n  LANGUAGE =  \"US\"  \r\n"
           "Long=0123456789ABCDEFGH\r\n[Quen Tarvex]\r\nLanguage=second section\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Quen Tarvex", "Language", "US"},  // case, blanks and quotes do not count; the first section wins
      {"Quen Tarvex", "Long", "0123456789ABCDE"},  // cut to the buffer
      {"Quen Tarvex", "Missing", "fallback"},
      {"Missing", "Language", "fallback"},
      {"Other", "language", "XX"},
  };
  std::string path = Core("a.ini");
  for (const Case& c : cases) {
    // The 16-byte buffer cuts the 18-character "Long" value to its first 15 characters plus the
    // terminator. The returned length then counts those 15 without the terminator, matching the
    // expected string's size.
    char value[16];
    int length = OsReadProfileString(c.section, c.key, "fallback", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(length, static_cast<int>(std::string(c.expected).size()));
  }
  char value[16];
  // A missing file is no error: the default is copied out and its length, 4 for "none", is
  // returned.
  EXPECT_EQ(OsReadProfileString("S", "K", "none", value, sizeof value, Core("missing.ini").c_str()), 4);
  EXPECT_STREQ(value, "none");
}

TEST_F(ProfileStandIn, WritesChangeOnlyTheirKey) {
  struct Case {
    const char* before;  // nullptr: no file
    const char* after;
  } cases[] = {
      {nullptr, "[Quen Tarvex]\r\nLanguage=DE\r\n"},
      {"[Quen Tarvex]\r\nlanguage=US\r\nOther=1\r\n", "[Quen Tarvex]\r\nlanguage=DE\r\nOther=1\r\n"},
      {"[quen tarvex]\nView=2\n\n[Next]\nA=1\n", "[quen tarvex]\nView=2\nLanguage=DE\n\n[Next]\nA=1\n"},
      {"; only a comment", "; only a comment\r\n[Quen Tarvex]\r\nLanguage=DE\r\n"},
      {"[Next]\nA=1\n", "[Next]\nA=1\n[Quen Tarvex]\nLanguage=DE\n"},
      {"[Quen Tarvex]", "[Quen Tarvex]\r\nLanguage=DE\r\n"},
  };
  // Each case starts from a removed file, so nothing one case writes reaches the next. The file is
  // written through its Core path and read back through its Native path.
  for (const Case& c : cases) {
    std::string path = Native("t.ini");
    std::remove(path.c_str());
    if (c.before) MakeFile("t.ini", c.before);
    // A result of 0 means success. New lines take the file's own line ending, LF or CRLF, and CRLF
    // when there is no file or no ending to follow. A new key goes at the end of its section,
    // before any blank line.
    EXPECT_EQ(OsWriteProfileString("Quen Tarvex", "Language", "DE", Core("t.ini").c_str()), 0);
    EXPECT_EQ(ReadFileBytes(path), c.after) << (c.before ? c.before : "(no file)");
  }
}

TEST_F(ProfileStandIn, WriteIntoAMissingFolderFailsAndCreatesNothing) {
  // A failed write returns nonzero, and the missing folder must not appear as a side effect.
  EXPECT_NE(OsWriteProfileString("S", "K", "V", Core("none/t.ini").c_str()), 0);
  EXPECT_FALSE(Exists("none"));
}

}  // namespace
