// Links below the target folder are never followed: a link where a file or
// a folder of the installation should be is refused, and neither the link
// nor what it points to changes. Removing an old language file removes a
// link standing there itself, never its target.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archive/extract.h"
#include "tests/support_extraction.h"

namespace {

class LinkSafety : public ExtractionTest {
 protected:
  void SetUp() override {
    ExtractionTest::SetUp();
    outside_ = folder_ / "outside";
    ASSERT_EQ(mkdir(outside_.c_str(), 0777), 0);
    ASSERT_TRUE(WriteFileBytes(outside_ + "/KEEP.TXT", "outside"));
    ASSERT_TRUE(WriteFileBytes(outside_ + "/LOCKED.TXT", "read-only outside"));
    ASSERT_EQ(chmod((outside_ + "/LOCKED.TXT").c_str(), 0444), 0);
  }
  void Link(const std::string& target, const std::string& name) const {
    ASSERT_EQ(symlink(target.c_str(), Target(name).c_str()), 0) << name;
  }
  static StoredArchive ArchiveOf(std::vector<StoredEntry> entries) {
    StoredArchive archive;
    archive.entries = std::move(entries);
    return archive;
  }

  std::string outside_;  // a folder beside the target that nothing may touch
};

TEST_F(LinkSafety, ALinkInThePlaceOfAFileOrFolderIsRefused) {
  struct Case {
    const char* what;
    const char* linkName;
    std::string linkTarget;
    const char* entry;
  } cases[] = {
      {"a link to a folder outside", "SUB", outside_, "SUB\\KEEP.TXT"},
      {"a link to a folder outside, deeper", "SUB", outside_, "SUB\\NEW\\FILE.TXT"},
      {"a dangling link", "GONE.TXT", outside_ + "/GONE.TXT", "GONE.TXT"},
      {"a link to a read-only file outside", "LOCKED.TXT", outside_ + "/LOCKED.TXT", "LOCKED.TXT"},
      {"a link to a writable file outside", "KEEP.TXT", outside_ + "/KEEP.TXT", "KEEP.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessages();
    Link(c.linkTarget, c.linkName);
    const std::string outsideBefore = TreeListing(outside_);
    const std::string targetBefore = TreeListing(target_);

    EXPECT_EQ(Extract(ArchiveOf({Stored(c.entry, "from the archive")})), kExtractFailed);
    EXPECT_EQ(TreeListing(outside_), outsideBefore);
    EXPECT_EQ(TreeListing(target_), targetBefore);  // the link itself included
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, "Cannot install file.");
    EXPECT_EQ(RecordedMessages()[0].caption, CoreTarget() + c.entry);
    ASSERT_EQ(unlink(Target(c.linkName).c_str()), 0);
  }
}

TEST_F(LinkSafety, AnOldLanguageFileThatIsALinkGoesItself) {
  Link(outside_ + "/KEEP.TXT", "TVXLT_FR.LNG");
  Link(outside_ + "/LOCKED.TXT", "TVXLT_US.HLP");
  Link(outside_, "TVXLT_IT.HLP");
  const std::string outsideBefore = TreeListing(outside_);
  languages_[1].selected = 0;  // "_US"
  languages_[2].selected = 0;  // "_??"
  EXPECT_EQ(Extract(ArchiveOf({Stored("TVXLT_FR.LNG", "fr"), Stored("TVXLT_US.HLP", "us"),
                               Stored("TVXLT_IT.HLP", "it"), Stored("TVXLT_DE.HLP", "de")})),
            kExtractOk);
  struct stat info;
  for (const char* name : {"TVXLT_FR.LNG", "TVXLT_US.HLP", "TVXLT_IT.HLP"}) {
    EXPECT_NE(lstat(Target(name).c_str(), &info), 0) << name;
  }
  EXPECT_EQ(ReadFileBytes(Target("TVXLT_DE.HLP")), "de");
  EXPECT_EQ(TreeListing(outside_), outsideBefore);
}

}  // namespace
