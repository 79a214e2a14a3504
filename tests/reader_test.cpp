// The archive reader: finding the archive inside a larger file, and walking
// block headers without losing the way on sub-blocks, long names or comments.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "archive/checksum.h"
#include "archive/entry_headers.h"
#include "archive/extraction_context.h"
#include "archive/memory_input.h"
#include "archive/reader.h"
#include "common/memory.h"
#include "tests/support_files.h"
#include "tests/support_stored_archive.h"

namespace {

// The context is allocated with AllocateZeroed, so it is released through FreeBlock rather than
// delete.
struct ContextReleaser {
  void operator()(ExtractionContext* context) const { FreeBlock(context); }
};
using ContextPtr = std::unique_ptr<ExtractionContext, ContextReleaser>;

// A fresh context with the CRC table built, reading `file` (which must outlive
// it) from offset 0 through `memory`.
ContextPtr OpenForReading(const std::string& file, MemoryInput* memory) {
  // Zeroed memory gives every counter and flag in the context a start of 0, which the open and
  // walk checks below depend on.
  ContextPtr context(static_cast<ExtractionContext*>(AllocateZeroed(sizeof(ExtractionContext))));
  BuildCrcTable(&context->crcTable);
  *memory = {reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), 0};
  // The input reads through `memory`, which points into `file`'s bytes, so both must outlive the
  // returned context.
  context->archive = InputFromMemory(memory);
  return context;
}

// A stored archive with one entry "A.TXT" after `prefix`. `mainFlags` lets a case mark it as a
// volume.
std::string ArchiveAfter(std::string prefix, std::uint16_t mainFlags = 0) {
  StoredArchive archive;
  archive.prefix = std::move(prefix);
  archive.mainFlags = mainFlags;
  archive.entries.push_back(Stored("A.TXT", "alpha"));
  return BuildStoredArchive(archive);
}

// An old-format file: "RSFX" at offsets 28..31 (or not), "RE~^" at 64.
std::string OldFormatFile(bool withSfxMark) {
  std::string file(64, 'x');
  if (withSfxMark) file.replace(28, 4, "RSFX");
  // 64 filler bytes, the mark at 64, then 13 zero bytes for the old main header.
  return file + "RE~^" + std::string(13, '\0');
}

TEST(OpenArchive, FindsTheArchiveWhereTheScanCanSeeIt) {
  // The marker's 7 bytes plus the main header: after a new-format open, the input stands this far
  // past archiveStart.
  constexpr int kMarkerAndMain = 7 + kMainHeaderSize;
  // A candidate marker whose main-header type byte is not 0x73 must be passed over.
  std::string decoy = std::string(40, 'y') + std::string(kMarkerBlockBytes, 7) + "zzzzzzzz";
  std::string damagedMain = ArchiveAfter(std::string(10, 'p'));
  // The index is 10 prefix bytes, then 7 marker bytes, then offset 9 inside the main header.
  damagedMain[10 + 7 + 9] ^= 0x01;  // a reserved byte: the main header CRC no longer matches
  struct Case {
    const char* what;
    std::string file;
    std::int32_t kind, start, format, mainBad;
  } cases[] = {
      {"marker at the start", ArchiveAfter(""), 1, 0, 2, 0},
      {"volume at the start", ArchiveAfter("", kMainVolume), 2, 0, 2, 0},
      {"after an executable image", ArchiveAfter(std::string(98304, 'M')), 3, 98304, 2, 0},
      {"volume found by the scan", ArchiveAfter(std::string(50, 'M'), kMainVolume), 2, 50, 2, 0},
      {"marker at 249,996", ArchiveAfter(std::string(249996, '\0')), 3, 249996, 2, 0},
      {"marker at 249,997", ArchiveAfter(std::string(249997, '\0')), 0, 0, 0, 0},
      {"decoy marker passed over", ArchiveAfter(decoy), 3, static_cast<std::int32_t>(decoy.size()), 2, 0},
      {"damaged main header still opens", damagedMain, 3, 10, 2, 1},
      {"old format with RSFX at 28", OldFormatFile(true), 3, 64, 1, 1},
      {"old format without RSFX", OldFormatFile(false), 0, 0, 0, 0},
      {"shorter than a marker", "Rar!", 0, 0, 0, 0},
      {"no archive at all", std::string(1000, 'R'), 0, 0, 0, 0},
  };
  // kind 0 means nothing was found. 1 is a plain archive at offset 0, 2 is a volume wherever it
  // lies, and 3 is any other archive found past offset 0. format 2 is the new layout and 1 the
  // old. The scan reaches a marker at 249,996 but not one a byte later.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryInput memory;
    ContextPtr context = OpenForReading(c.file, &memory);
    EXPECT_EQ(OpenArchive(context.get()), c.kind == 0 ? kArchiveNotFound : 0);
    EXPECT_EQ(context->archiveKind, c.kind);
    EXPECT_EQ(context->archiveStart, c.start);
    EXPECT_EQ(context->formatKind, c.format);
    // When nothing is found, only the kind, start and format are defined, so the other checks are
    // skipped.
    if (c.kind == 0) continue;
    EXPECT_EQ(context->mainHeaderBad, c.mainBad);
    EXPECT_EQ(context->mainHeaderRead, kMainHeaderSize);
    // Only the new format promises where the input stands after the open.
    if (c.format == 2) {
      EXPECT_EQ(TellInput(context->archive), c.start + kMarkerAndMain);
    }
  }
}

// Walks an archive with ReadNextHeader as the driver does: file headers
// wanted, sub-blocks handed back.
class HeaderWalk : public ::testing::Test {
 protected:
  void Open(const StoredArchive& archive) {
    file_ = BuildStoredArchive(archive);
    context_ = OpenForReading(file_, &memory_);
    ASSERT_EQ(OpenArchive(context_.get()), 0);
  }
  // `true` asks for blocks of other types to be handed back instead of stepped over.
  std::int32_t Next() { return ReadNextHeader(context_.get(), kBlockFile, true); }
  std::string EntryData() {
    const FileHeader& file = context_->fileHeader;
    std::string data(static_cast<std::size_t>(file.packSize), '\0');
    // A stored entry's data is the packSize bytes just before nextBlock. Seeking back to nextBlock
    // leaves the input where the next call expects it.
    SeekInput(context_->archive, context_->nextBlock - file.packSize);
    ReadInput(context_->archive, data.data(), static_cast<std::uint32_t>(data.size()));
    SeekInput(context_->archive, context_->nextBlock);
    return data;
  }

  std::string file_;
  MemoryInput memory_;
  ContextPtr context_;
};

TEST_F(HeaderWalk, SubBlockIsHandedBackWithThePreviousHeaderRestored) {
  StoredArchive archive;
  archive.entries.push_back(Stored("A.TXT", "alpha"));
  archive.entries.push_back(Stored("B.TXT", "beta"));
  archive.entries.back().blocksBefore = {MakeBlock(kBlockSub, 0, "sub", "sub-block data")};
  Open(archive);

  // The header size comes back as the fixed part plus the name's length, 5 for "A.TXT".
  ASSERT_EQ(Next(), kFileHeaderFixedSize + 5);
  EXPECT_EQ(EntryData(), "alpha");
  const FileHeader first = context_->fileHeader;

  // The sub-block is handed back as the last block, yet fileHeader and fileName still describe
  // A.TXT. The input is rewound to the sub-block's start, so the caller must seek to nextBlock
  // itself, as done below.
  EXPECT_GT(Next(), 0);
  EXPECT_EQ(context_->lastBlock.headType, kBlockSub);
  EXPECT_EQ(std::memcmp(&context_->fileHeader, &first, sizeof first), 0);
  EXPECT_EQ(TellInput(context_->archive), context_->blockStart);
  EXPECT_STREQ(context_->fileName, "A.TXT");

  SeekInput(context_->archive, context_->nextBlock);
  ASSERT_EQ(Next(), kFileHeaderFixedSize + 5);
  EXPECT_STREQ(context_->fileName, "B.TXT");
  EXPECT_EQ(EntryData(), "beta");
  // 0 marks the end of the archive.
  EXPECT_EQ(Next(), 0);
}

TEST_F(HeaderWalk, WantedTypeAloneStepsOverOtherBlocks) {
  StoredArchive archive;
  archive.entries.push_back(Stored("B.TXT", "beta"));
  archive.entries.back().blocksBefore = {MakeBlock(kBlockSub, 0, "", "x"), MakeBlock(0x7A, 0, "cmt")};
  archive.trailingBlocks = {MakeBlock(0x79, 0x4000, std::string(195, 's'))};
  Open(archive);
  // With `false` the sub-block and the other block before B.TXT are passed over, and only the file
  // header returns.
  ASSERT_GT(ReadNextHeader(context_.get(), kBlockFile, false), 0);
  EXPECT_STREQ(context_->fileName, "B.TXT");
  EXPECT_EQ(EntryData(), "beta");
  // The trailing block is stepped over and the end of the file ends the walk.
  EXPECT_EQ(ReadNextHeader(context_.get(), kBlockFile, false), 0);
}

TEST_F(HeaderWalk, LongNameIsCutButTheDataIsStillFound) {
  const std::string longName(300, 'N');
  StoredArchive archive;
  archive.entries.push_back(Stored(longName, "long"));
  archive.entries.push_back(Stored("SUB/DIR/FILE.TXT", "short"));
  Open(archive);

  // The 300-character name is kept to 259 characters. nameSize and the returned size report 259,
  // yet the entry's data and the next header are still found.
  ASSERT_EQ(Next(), kFileHeaderFixedSize + 259);
  EXPECT_EQ(context_->fileHeader.nameSize, 259);
  // The CRC covers the whole name as stored, the part cut off included.
  EXPECT_EQ(context_->fileHeaderBad, 0);
  EXPECT_EQ(std::string(context_->fileName), longName.substr(0, 259));
  EXPECT_EQ(EntryData(), "long");

  ASSERT_GT(Next(), 0);
  // Forward slashes in a stored name come back as backslashes.
  EXPECT_STREQ(context_->fileName, "SUB\\DIR\\FILE.TXT");
  EXPECT_EQ(EntryData(), "short");
}

TEST_F(HeaderWalk, HeaderCrcCoversFixedPartAndNameOnlyAndAMismatchIsDamage) {
  StoredArchive archive;
  archive.entries = {Stored("GOOD.TXT", "1"), Stored("BAD.TXT", "2"), Stored("NEXT.TXT", "3")};
  // headerExtra lies outside the checked range, so the first entry still passes and the walk must
  // step over it.
  archive.entries[0].headerExtra = "a comment not covered";
  archive.entries[1].headerCrc = 0x1234;
  Open(archive);
  ASSERT_GT(Next(), 0);
  EXPECT_STREQ(context_->fileName, "GOOD.TXT");
  EXPECT_EQ(context_->fileHeaderBad, 0);
  EXPECT_EQ(EntryData(), "1");

  // The damaged header is read, so its name can be reported, but not handed on.
  const std::int64_t badBlock = TellInput(context_->archive);
  // The bad header yields 0, which stops the walk before NEXT.TXT. damageOffset is the block's
  // start, taken before the call.
  EXPECT_EQ(Next(), 0);
  EXPECT_STREQ(context_->fileName, "BAD.TXT");
  EXPECT_EQ(context_->fileHeaderBad, 1);
  EXPECT_EQ(context_->damage, kDamageFileHeaderCrc);
  EXPECT_EQ(context_->damageOffset, badBlock);
}

TEST_F(HeaderWalk, AttributesFromOtherHostsAreSynthesised) {
  struct Case {
    std::uint8_t hostOs;
    std::uint16_t flags;
    std::uint32_t stored, expected;
  } cases[] = {
      {0, 0, 0x27, 0x27},    {2, 0xE0, 0x21, 0x21},  // DOS and Win32 keep theirs
      {3, 0, 0x81B4, 0x20},  {3, 0xE0, 0x41ED, 0x10},  // Unix: file or directory
      {7, 0, 0x1234, 0x20},  {7, 0xE0, 0x1234, 0x10},  // unknown hosts likewise
  };
  StoredArchive archive;
  // One entry per case, all in one archive, read back in the same order.
  for (const Case& c : cases) {
    StoredEntry entry = Stored("F", "x");
    entry.attributes = c.stored;
    entry.flags = c.flags;
    entry.hostOs = c.hostOs;
    archive.entries.push_back(entry);
  }
  Open(archive);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "host " << int{c.hostOs} << " flags " << c.flags);
    ASSERT_GT(ReadNextEntry(context_.get()), 0);
    EXPECT_EQ(context_->fileHeader.fileAttr, c.expected);
    // ReadNextEntry does not read the data, so the next entry is reached by seeking to nextBlock.
    SeekInput(context_->archive, context_->nextBlock);
  }
}

// The real archives: every entry with the sizes and CRCs they are known to hold.
TEST(ReaderOnRealArchives, ListsEveryEntry) {
  struct Entry {
    const char* name;  // nullptr: not compared (an 8-bit form of a Unicode name)
    std::int32_t size;
    std::uint32_t crc;
  };
  struct Case {
    const char* file;
    std::vector<Entry> entries;
  } cases[] = {
      {"test_v2.rar",
       {{"p0.bin", 16384, 0x10751aba}, {"p1.bin", 16384, 0x10751aba}, {"p2.bin", 16384, 0x10751aba},
        {"p3.bin", 16384, 0x10751aba}, {"p4.bin", 16384, 0x10751aba}, {"p5.bin", 16384, 0x10751aba},
        {"pMM.bin", 16384, 0x10751aba}}},
      {"test_v2solid5.rar", {{"p5.bin", 16384, 0x10751aba}, {"p5_solid.bin", 16384, 0x10751aba}}},
      {"Rar2.rar",
       {{"exe", 0, 0}, {"jpg", 0, 0}, {"exe\\test.exe", 45056, 0xcfb109c8},
        {"jpg\\test.jpg", 40372, 0x088814e3}, {nullptr, 15498, 0x9bd160fa}}},
      {"rar202-comment-nopsw.rar", {{"FILE1.TXT", 7, 0x7a197dba}, {"FILE2.TXT", 7, 0x785fc3e3}}},
      {"rar202-comment-psw.rar", {{"FILE1.TXT", 7, 0x7a197dba}, {"FILE2.TXT", 7, 0x785fc3e3}}},
      {"rar20-password-stored.rar", {{"SECRET.TXT", 87, 0x967e05a2}}},
  };
  // Entries exe and jpg, whose names serve as folders in later entries, carry size and CRC 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = ReadFileBytes(std::string(SETUP_FIXTURES_DIR) + "/" + c.file);
    MemoryInput memory;
    ContextPtr context = OpenForReading(file, &memory);
    // FindArchive is used here, and each fixture's marker is expected at offset 0 (kind 1).
    ASSERT_EQ(FindArchive(context.get()), 0);
    EXPECT_EQ(context->archiveKind, 1);
    EXPECT_EQ(context->mainHeaderBad, 0);
    for (const Entry& expected : c.entries) {
      ASSERT_GT(ReadNextEntry(context.get()), 0);
      if (expected.name) {
        EXPECT_STREQ(context->fileName, expected.name);
      }
      EXPECT_EQ(context->fileHeader.unpSize, expected.size);
      EXPECT_EQ(context->fileHeader.fileCrc, expected.crc);
      EXPECT_EQ(context->fileHeaderBad, 0) << context->fileName;
      SeekInput(context->archive, context->nextBlock);
    }
    // After the last listed entry, the walk must end, so an archive with more entries fails here.
    EXPECT_EQ(ReadNextEntry(context.get()), 0);
  }
}

}  // namespace
