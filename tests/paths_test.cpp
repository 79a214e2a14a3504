// Path helpers: the separator rules differ subtly between the helpers, and the
// installer's folders and links depend on them.
#include <gtest/gtest.h>

#include <string>

#include "common/paths.h"
#include "common/product.h"

namespace {

// Copies the input into a path-sized buffer, lets the helper cut it in place and returns what is
// left, so each case is one line.
std::string Apply(void (*cut)(char*), const char* input) {
  char buffer[kPathSize];
  std::snprintf(buffer, sizeof buffer, "%s", input);
  cut(buffer);
  return buffer;
}

// Only backslash separates here: in "C:\A/B" the slash is part of the name, so the cut falls at
// the drive's backslash, which a root keeps.
TEST(PathHelpers, CutToParentFolderOnlyHonoursBackslash) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"C:\\A\\B", "C:\\A"}, {"C:\\WINDOWS", "C:\\"}, {"C:\\", "C:\\"},
      {"NOSEPARATOR", ""},  {"C:\\A/B", "C:\\"},     {"\\\\srv\\share", "\\\\srv"},
  };
  for (const Case& c : cases) EXPECT_EQ(Apply(CutToParentFolder, c.in), c.out) << c.in;
}

// A trailing separator is dropped on its own ("C:\Tools\" gives "C:\Tools"), while a drive root
// keeps its separator of either kind.
TEST(PathHelpers, CutLastPathComponentHonoursBothSeparators) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"C:\\Program Files\\Tarvex", "C:\\Program Files"}, {"C:\\Tarvex", "C:\\"},
      {"C:\\Tools\\", "C:\\Tools"}, {"C:/TVXLT.EXE", "C:/"}, {"a/b", "a"},
      {"plain", ""}, {"x\\y", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Apply(CutLastPathComponent, c.in), c.out) << c.in;
}

TEST(PathHelpers, LastSeparatorEndAndAppendBackslash) {
  // The result is the index just past the last separator: in "C:\A\B.TXT" the last backslash sits
  // at 4, giving 5; no separator gives 0.
  EXPECT_EQ(LastSeparatorEnd("C:\\A\\B.TXT"), 5);
  EXPECT_EQ(LastSeparatorEnd("A/B"), 2);
  EXPECT_EQ(LastSeparatorEnd("AB"), 0);

  char path[kPathSize] = "C:\\A";
  // Returns 0 and appends nothing when a backslash already ends the path; a trailing slash does
  // not count, and an empty path stays empty.
  EXPECT_EQ(AppendBackslash(path, kPathSize), 0);
  EXPECT_STREQ(path, "C:\\A\\");
  EXPECT_EQ(AppendBackslash(path, kPathSize), 0);
  EXPECT_STREQ(path, "C:\\A\\");
  char slash[kPathSize] = "C:/A/";
  AppendBackslash(slash, kPathSize);
  EXPECT_STREQ(slash, "C:/A/\\");
  char empty[kPathSize] = "";
  AppendBackslash(empty, kPathSize);
  EXPECT_STREQ(empty, "");
  char full[4] = "abc";
  // "abc" fills all four bytes, so there is no room: the helper returns 1 and leaves the text as
  // it was.
  EXPECT_EQ(AppendBackslash(full, sizeof full), 1);
  EXPECT_STREQ(full, "abc");
}

TEST(PathHelpers, JoinPathRefusesWhatDoesNotFit) {
  char out[kPathSize];
  EXPECT_EQ(JoinPath(out, "C:\\X\\", "FILE.TXT"), 0);
  EXPECT_STREQ(out, "C:\\X\\FILE.TXT");
  std::string longName(255, 'a');
  std::snprintf(out, sizeof out, "keep");
  EXPECT_EQ(JoinPath(out, "C:\\X\\", longName.c_str()), 1);
  EXPECT_STREQ(out, "keep");
  // The five-character prefix plus 254 characters makes 259, which still fits, while the
  // 255-character name is refused and the output is left untouched.
  std::string exact(259 - 5, 'b');
  EXPECT_EQ(JoinPath(out, "C:\\X\\", exact.c_str()), 0);
}

TEST(ProductStem, CutsPatternAtFirstStar) {
  CutFileStem();
  EXPECT_STREQ(FileStem, "TVXLT");
  // A second call leaves the stem unchanged.
  CutFileStem();
  EXPECT_STREQ(FileStem, "TVXLT");
}

}  // namespace

// Only a folder that names its drive or share is installed into: a relative
// one would land wherever the setup happened to be started.
TEST(PathHelpers, FolderRootLengthKnowsDrivesAndShares) {
  struct Case {
    const char* path;
    int root;
    bool full;  // names its drive or share
  } cases[] = {
      {"C:\\Program Files\\Tarvex", 3, true},   {"c:/Tarvex", 3, true},
      {"C:\\", 3, true},                        {"\\\\server\\share\\Tarvex", 15, true},
      {"\\\\server\\share", 14, true},          {"//server/share/x", 15, true},
      {"\\Tarvex", 1, false},                   {"Tarvex", 0, false},
      {"Program Files\\Tarvex", 0, false},      {"C:Tarvex", 0, false},
      {"C:", 0, false},                         {"\\\\server", 0, false},
      {"\\\\server\\", 0, false},               {"\\\\.\\C:\\Tarvex", 0, false},
      {"\\\\?\\C:\\Tarvex", 0, false},          {"1:\\Tarvex", 0, false},
      {"", 0, false},
  };
  // In "\\server\share\Tarvex" the root is two backslashes, "server", a backslash, "share" and a
  // backslash: 2+6+1+5+1 = 15.
  for (const Case& c : cases) {
    EXPECT_EQ(FolderRootLength(c.path), c.root) << c.path;
    EXPECT_EQ(IsDriveOrSharePath(c.path), c.full) << c.path;
  }
}
