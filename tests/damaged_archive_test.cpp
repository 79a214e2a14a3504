// Damaged archives must never pass as sound: list, test and extract see the
// same entries, stop at the same damage, name it once with its offset, and
// fail; a sound archive, one ended by an end-of-archive block, and a signed
// setup program pass. Each case is also kept in the fuzz corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/entry_name.h"
#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/memory_input.h"
#include "archive/reader.h"
#include "common/file_attributes.h"
#include "common/product.h"
#include "tests/support_extraction.h"

namespace {

// Offsets in the base archive below: marker and main header, then one block
// per entry (32 bytes, the 5-byte name, the data).
constexpr std::size_t kFirstBlock = 7 + 13;
constexpr std::size_t kSecondBlock = kFirstBlock + 32 + 5 + 5;
constexpr std::size_t kThirdBlock = kSecondBlock + 32 + 5 + 5;
constexpr std::size_t kBaseEnd = kThirdBlock + 32 + 5 + 7;
constexpr std::size_t kMainSizeField = 7 + 5;
constexpr std::size_t kImageSize = 0x200;  // the stand-in executable before a signed archive

StoredArchive Base() {
  StoredArchive archive;
  archive.entries = {Stored("A.TXT", "alpha"), Stored("B.TXT", "bravo"), Stored("C.TXT", "charlie")};
  return archive;
}

std::string BaseFile() { return BuildStoredArchive(Base()); }

std::string Flipped(std::string file, std::size_t offset, unsigned char bits) {
  file[offset] = static_cast<char>(file[offset] ^ bits);
  return file;
}

std::string Patched(std::size_t offset, std::uint32_t value, int bytes) {
  std::string file = BaseFile();
  PatchFileHeader(file, kSecondBlock, offset, value, bytes);
  return file;
}

void Put32(std::string& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
}

// A PE32 image of kImageSize bytes whose data directory's security entry names
// a certificate table at `tableOffset`, then the base archive, zeros up to the
// next multiple of 8 (as the signing tool aligns the table) and the table.
std::string SignedSetup(std::uint32_t tableOffset) {
  const std::string image = SignedPeImage(kImageSize, tableOffset, 24);
  std::string file = image + BaseFile();
  file.resize((file.size() + 7) / 8 * 8, '\0');
  // A table's own header: its length, revision 2.0, PKCS#7 content; then the content.
  return file + std::string("\x18\0\0\0\0\x02\x02\0", 8) + std::string(16, 'C');
}

std::uint32_t AlignedEnd() { return static_cast<std::uint32_t>((kImageSize + kBaseEnd + 7) / 8 * 8); }

struct Case {
  const char* name;  // also its file name in the fuzz corpus
  std::string file;
  std::int32_t damage;               // kDamage*; kDamageNone for a sound archive
  std::int64_t offset;               // where the damage is reported
  std::vector<std::string> listed;   // what list shows
  std::vector<std::string> written;  // what extract leaves in the folder, sorted
  std::string damagedEntry = "";     // the name the damage is reported under, if it lies in an entry
  bool inHeaders = true;             // list sees the damage too (else only decoding does)
};

std::vector<Case> Cases() {
  StoredArchive ended = Base();
  ended.trailingBlocks = {MakeBlock(kBlockEnd, 0x4000, ""), "bytes after the end are never read"};

  StoredEntry folder = Stored("DIR", "");
  folder.attributes = kAttrDirectory;
  const StoredEntry hidden = Stored("HIDEN.EXE", "MZ evil");
  folder.data = FileHeaderBytes(hidden) + hidden.data;
  StoredArchive folderWithData = Base();
  folderWithData.entries[1] = folder;

  StoredEntry big = Stored("BIG.T", "8 bytes!");
  big.unpackedSize = 0x7FFFFFFF;  // a CRC that matches the 8 bytes there are
  StoredArchive claims2Gib = Base();
  claims2Gib.entries[1] = big;

  StoredArchive subBlock = Base();
  subBlock.entries[1].blocksBefore = {MakeBlock(kBlockSub, 0, "", "sub")};
  std::string subPastEnd = BuildStoredArchive(subBlock);
  Put32(subPastEnd, kSecondBlock + 7, 100000);

  // A name that would steer a terminal: sound, but shown escaped by mksetup.
  const std::string steering = "\x1B[7mX.TXT";
  StoredArchive escape;
  escape.entries = {Stored(steering, "x")};

  const std::vector<std::string> all = {"A.TXT", "B.TXT", "C.TXT"};
  const std::vector<std::string> first = {"A.TXT"};
  const std::string base = BaseFile();
  return {
      {"sound", base, kDamageNone, 0, all, all},
      {"end-of-archive-block", BuildStoredArchive(ended), kDamageNone, 0, all, all},
      {"signed-setup", SignedSetup(AlignedEnd()), kDamageNone, 0, all, all},
      {"control-characters-in-a-name", BuildStoredArchive(escape), kDamageNone, 0, {steering}, {steering}},
      {"folder-entry-carrying-data", BuildStoredArchive(folderWithData), kDamageNone, 0,
       {"A.TXT", "DIR", "C.TXT"}, {"A.TXT", "C.TXT"}},
      {"main-header-size-flipped", Flipped(base, kMainSizeField, 0x01), kDamageMainHeaderCrc, 7, {}, {}},
      {"main-header-cut-short", base.substr(0, 7 + 6), kDamageHeaderCutShort, 7, {}, {}},
      {"cut-inside-second-header", base.substr(0, kSecondBlock + 10), kDamageHeaderCutShort, kSecondBlock, first,
       first},
      {"cut-inside-second-name", base.substr(0, kSecondBlock + 34), kDamageHeaderCutShort, kSecondBlock, first,
       first},
      {"cut-inside-second-data", base.substr(0, kSecondBlock + 39), kDamageDataPastEnd, kSecondBlock, first,
       first, "B.TXT"},
      {"block-type-flipped", Flipped(base, kSecondBlock + 2, 0x80), kDamageBlockType, kSecondBlock, first, first},
      {"file-header-name-changed", Flipped(base, kSecondBlock + 32, 0x01), kDamageFileHeaderCrc, kSecondBlock,
       first, first, "C.TXT"},
      {"packed-size-past-the-end", Patched(7, 100000, 4), kDamageDataPastEnd, kSecondBlock, first, first, "B.TXT"},
      {"extent-wraps-past-2-gib", Patched(7, 0xFFFFFFF0u, 4), kDamageDataPastEnd, kSecondBlock, first, first,
       "B.TXT"},
      {"header-size-5", Patched(5, 5, 2), kDamageHeaderSize, kSecondBlock, first, first},
      {"header-size-below-its-name", Patched(5, 33, 2), kDamageHeaderSize, kSecondBlock, first, first},
      {"sub-block-past-the-end", subPastEnd, kDamageBlockPastEnd, kSecondBlock, first, first},
      {"garbage-after-the-last-block", base + "xyz", kDamageHeaderCutShort, kBaseEnd, all, all},
      {"zeros-after-the-last-block", base + std::string(4, '\0'), kDamageHeaderCutShort, kBaseEnd, all, all},
      {"signature-table-inside-the-archive", SignedSetup(kImageSize + kBaseEnd - 3), kDamageDataPastEnd,
       kImageSize + kThirdBlock, {"A.TXT", "B.TXT"}, {"A.TXT", "B.TXT"}, "C.TXT"},
      {"stored-entry-claims-2-gib", BuildStoredArchive(claims2Gib), kDamageSizeMismatch, kSecondBlock,
       {"A.TXT", "BIG.T", "C.TXT"}, first, "BIG.T", false},
  };
}

// What the walk told its host in one mode.
struct Heard {
  std::vector<std::string> entries;
  int damageReports = 0;
  std::int32_t damage = kDamageNone;
  std::int64_t offset = 0;
};

std::int32_t WalkInMemory(const std::string& file, int mode, Heard* heard) {
  WalkHost host = {};
  host.user = heard;
  host.entryDone = [](void* user, const ExtractionContext* context, int, const char*) {
    static_cast<Heard*>(user)->entries.push_back(context->entryName);
  };
  host.damageFound = [](void* user, const ExtractionContext* context) {
    Heard* heard = static_cast<Heard*>(user);
    ++heard->damageReports;
    heard->damage = context->damage;
    heard->offset = context->damageOffset;
  };
  MemoryInput memory = {reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), 0};
  const ArchiveInput input = InputFromMemory(&memory);
  const WalkOptions options = {mode, nullptr, nullptr, &host, EntryNameAsUtf8};
  char folder[kPathSize] = "";
  return RunExtraction(&input, folder, "", &options);
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) files.push_back(item.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

using DamagedArchive = ExtractionTest;

TEST_F(DamagedArchive, EveryModeStopsAtTheSameDamageAndFails) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::int32_t failed = c.damage == kDamageNone ? kExtractOk : kExtractBadChecksum;

    Heard listed;
    EXPECT_EQ(WalkInMemory(c.file, kWalkList, &listed), c.inHeaders ? failed : kExtractOk);
    EXPECT_EQ(listed.entries, c.listed);
    EXPECT_EQ(listed.damage, c.inHeaders ? c.damage : kDamageNone);

    Heard checked;
    EXPECT_EQ(WalkInMemory(c.file, kWalkCheck, &checked), failed);
    EXPECT_EQ(checked.damageReports, c.damage == kDamageNone ? 0 : 1);
    EXPECT_EQ(checked.damage, c.damage);
    EXPECT_EQ(checked.offset, c.offset);
    // Checking sees a prefix of what listing sees, up to the damage.
    ASSERT_LE(checked.entries.size(), listed.entries.size());
    EXPECT_TRUE(std::equal(checked.entries.begin(), checked.entries.end(), listed.entries.begin()));

    // The setup program: the checksum failure's result and its one message,
    // captioned with the damaged entry's name when the damage lies in one.
    std::filesystem::remove_all(target_);
    std::filesystem::create_directory(target_);
    ClearRecordedMessages();
    ASSERT_TRUE(WriteFileBytes(archivePath_, c.file));
    EXPECT_EQ(ExtractFile(archivePath_), failed);
    EXPECT_EQ(FilesBelow(target_), c.written);
    if (c.damage == kDamageNone) {
      EXPECT_TRUE(RecordedMessages().empty());
    } else {
      ASSERT_EQ(RecordedMessages().size(), 1u);
      EXPECT_EQ(RecordedMessages()[0].text, "Cannot install file.");
      EXPECT_EQ(RecordedMessages()[0].caption, c.damagedEntry);
    }
  }
}

// The fuzz runs start from these inputs; SETUP_WRITE_CORPUS=1 writes them anew.
TEST(DamagedArchiveCorpus, EveryCaseIsKeptForTheFuzzTargets) {
  const std::string corpus = SETUP_SOURCE_DIR "/fuzz/regressions/";
  const bool write = std::getenv("SETUP_WRITE_CORPUS") != nullptr;
  for (const Case& c : Cases()) {
    const std::string path = corpus + "crafted-" + c.name + ".rar";
    if (write) {
      ASSERT_TRUE(WriteFileBytes(path, c.file));
    }
    EXPECT_EQ(ReadFileBytes(path), c.file) << path;
  }
}

}  // namespace
