// The walk in check mode (mksetup test): every entry is decoded and checked,
// failures do not stop it, and not a single file is written or touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "common/file_attributes.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "tests/support_extraction.h"

namespace {

using Outcomes = std::vector<std::pair<std::string, int>>;

// Records each entry's name and outcome in walk order; the text argument is ignored.
void Collect(void* user, const ExtractionContext* context, int outcome, const char*) {
  static_cast<Outcomes*>(user)->emplace_back(context->fileName, outcome);
}

using CheckWalk = ExtractionTest;

std::int32_t Check(const std::string& archivePath, const char* password, Outcomes* outcomes) {
  // Zeroed, so only the user pointer and the per-entry callback are set.
  WalkHost host = {};
  host.user = outcomes;
  host.entryDone = Collect;
  return CheckArchiveFile(archivePath.c_str(), password, &host);
}

TEST_F(CheckWalk, ReportsEveryEntryAndWritesNothing) {
  StoredEntry damaged = Stored("B.TXT", "bravo");
  // Contents stay intact but the stored CRC is wrong, so only this entry fails the check.
  damaged.crc = 0xDEADBEEF;
  StoredEntry folder = Stored("DIR", "");
  folder.attributes = kAttrDirectory;
  StoredEntry tooNew = Stored("NEW.TXT", "n");
  // A version number the walk reports as unsupported.
  tooNew.version = 29;
  StoredEntry afterSubBlock = Stored("C.TXT", "charlie");
  // A block with an unknown type before C.TXT must be stepped over, not end the walk.
  afterSubBlock.blocksBefore = {MakeBlock(0x77, 0, "sub", "data of a sub-block")};
  StoredArchive archive;
  archive.entries = {Stored("A.TXT", "alpha"), damaged, Stored("..\\UP.TXT", "up"), folder, tooNew,
                     afterSubBlock};
  ASSERT_TRUE(WriteFileBytes(archivePath_, BuildStoredArchive(archive)));

  Outcomes outcomes;
  // One failed entry makes the whole result a bad checksum, even though later entries pass.
  EXPECT_EQ(Check(archivePath_, kArchivePassword, &outcomes), kExtractBadChecksum);
  const Outcomes expected = {{"A.TXT", kEntryWritten},   {"B.TXT", kEntryBadChecksum},
                             {"..\\UP.TXT", kEntryWritten}, {"DIR", kEntryFolder},
                             {"NEW.TXT", kEntryUnsupportedVersion}, {"C.TXT", kEntryWritten}};
  EXPECT_EQ(outcomes, expected);

  // Only the archive and the empty target folder exist, and no message was shown.
  std::vector<std::string> present;
  // Lists the fixture folder recursively, by file name only.
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder_.Path())) {
    present.push_back(item.path().filename().string());
  }
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, (std::vector<std::string>{"setup.exe", "target"}));
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(CheckWalk, PasswordDecidesWhetherEncipheredEntriesPass) {
  // The fixture's entry is enciphered with the password "password".
  const std::string secret = std::string(SETUP_FIXTURES_DIR) + "/rar20-password-stored.rar";
  struct Case {
    const char* password;
    std::int32_t result;
    int outcome;
  } cases[] = {{"password", kExtractOk, kEntryWritten},
               {kArchivePassword, kExtractBadChecksum, kEntryBadChecksum},
               {"", kExtractBadChecksum, kEntryBadChecksum}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    Outcomes outcomes;
    EXPECT_EQ(Check(secret, c.password, &outcomes), c.result);
    EXPECT_EQ(outcomes, (Outcomes{{"SECRET.TXT", c.outcome}}));
  }
}

}  // namespace
