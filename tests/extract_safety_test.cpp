// Hostile or damaged archives: nothing outside the target folder may be
// created, changed or deleted, no buffer may overflow, and a truncated or
// looping archive must end the walk rather than hang it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "common/product.h"
#include "tests/support_extraction.h"

namespace {

StoredArchive ArchiveOf(std::vector<StoredEntry> entries) {
  StoredArchive archive;
  archive.entries = std::move(entries);
  return archive;
}

std::string WithBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

using Safety = ExtractionTest;

TEST_F(Safety, NamesThatLeaveTheTargetFolderAreRefused) {
  const std::string victim = folder_ / "VICTIM.TXT";
  // Under Linux ".." needs a real folder to climb out of.
  ASSERT_EQ(mkdir(Target("TVXLT_US.HLP").c_str(), 0777), 0);
  struct Case {
    std::string name;
    std::string caption;  // the name as the walk reports it: '/' becomes '\'
  } cases[] = {
      {WithBackslashes(victim), WithBackslashes(victim)},
      {victim, WithBackslashes(victim)},
      {"..\\VICTIM.TXT", "..\\VICTIM.TXT"},
      {"../NEW.TXT", "..\\NEW.TXT"},
      {"SUB\\..\\..\\VICTIM.TXT", "SUB\\..\\..\\VICTIM.TXT"},
      {"C:VICTIM.TXT", "C:VICTIM.TXT"},
      {"D:\\VICTIM.TXT", "D:\\VICTIM.TXT"},
      // A deselected language's name: its old copy would be deleted outside.
      {"TVXLT_US.HLP\\..\\..\\VICTIM.TXT", "TVXLT_US.HLP\\..\\..\\VICTIM.TXT"},
  };
  languages_[1].selected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecordedMessages();
    ASSERT_TRUE(WriteFileBytes(victim, "precious"));
    ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
    struct stat before = {};
    ASSERT_EQ(stat(victim.c_str(), &before), 0);

    StoredEntry entry = Stored(c.name, "overwritten");
    entry.attributes = 0x01;  // read-only, should it ever reach the victim
    EXPECT_EQ(Extract(ArchiveOf({entry, Stored("AFTER.TXT", "after")})), kExtractFailed);

    struct stat after = {};
    ASSERT_EQ(stat(victim.c_str(), &after), 0);
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_FALSE(FileExists(folder_ / "NEW.TXT"));
    EXPECT_FALSE(FileExists(Target("AFTER.TXT")));  // the walk ends after the refused entry
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, "Cannot install file.");
    EXPECT_EQ(RecordedMessages()[0].caption, c.caption);
  }
}

TEST_F(Safety, OutputPathsOver259CharactersAreRefused) {
  // Folder, the '\' the driver appends, then the name: 259 characters fit.
  const std::size_t room = kPathSize - 1 - CoreTarget().size();
  const std::string fits = std::string(room - 4, 'f') + ".TXT";
  const std::string tooLong = std::string(room - 3, 'l') + ".TXT";

  EXPECT_EQ(Extract(ArchiveOf({Stored(fits, "fits")})), kExtractOk);
  EXPECT_EQ(ReadFileBytes(Target(fits)), "fits");
  EXPECT_TRUE(RecordedMessages().empty());

  EXPECT_EQ(Extract(ArchiveOf({Stored(tooLong, "too long")})), kExtractFailed);
  EXPECT_FALSE(FileExists(Target(tooLong)));
  EXPECT_FALSE(FileExists(Target(tooLong.substr(0, room))));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].caption, tooLong);
}

// Without the long-block flag a negative packed size does not move the block's
// end, but it must not turn into a huge read either.
TEST_F(Safety, NegativePackedSizeReadsNothing) {
  constexpr std::size_t kFirstBlock = 7 + 13;
  std::string file = BuildStoredArchive(ArchiveOf({Stored("NEG.TXT", "12345678")}));
  PatchFileHeader(file, kFirstBlock, 3, 0x0000, 2);       // flags: no long block
  PatchFileHeader(file, kFirstBlock, 7, 0x80000010u, 4);  // packed size, negative as signed
  ASSERT_TRUE(WriteFileBytes(archivePath_, file));
  EXPECT_EQ(ExtractFile(archivePath_), kExtractBadChecksum);
  EXPECT_FALSE(FileExists(Target("NEG.TXT")));
}

}  // namespace
