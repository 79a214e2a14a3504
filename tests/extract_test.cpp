// The extraction walk: which files are written, which are removed, and what the
// written files look like (content, time stamp, attributes), for good entries
// and for the failures the walk must report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "common/product.h"
#include "platform/dialog.h"
#include "platform/file_system.h"
#include "resources/resource_ids.h"
#include "tests/support_extraction.h"

namespace {

// SETUP_FIXTURES_DIR must be defined by the build as a string literal naming the fixture folder;
// the archive files below are read from there.
const std::string kFixtures = SETUP_FIXTURES_DIR;

// Each test archive puts 4096 'M' bytes before its entries, so the extractor has to find the
// archive after a program image, not at offset 0.
StoredArchive ArchiveOf(std::vector<StoredEntry> entries) {
  StoredArchive archive;
  archive.prefix = std::string(4096, 'M');  // a stand-in for the setup program's image
  archive.entries = std::move(entries);
  return archive;
}

using Extraction = ExtractionTest;

TEST_F(Extraction, RealStoredEntriesComeOutBitExactly) {
  EXPECT_EQ(ExtractFile(kFixtures + "/rar202-comment-nopsw.rar"), kExtractOk);
  EXPECT_EQ(ReadFileBytes(Target("FILE1.TXT")), "file1\r\n");
  EXPECT_EQ(ReadFileBytes(Target("FILE2.TXT")), "file2\r\n");
  // The progress item is left showing the name of the last entry written, here the second of the
  // two files.
  EXPECT_EQ(dialog_.items[IDC_PROGRESS].text, "FILE2.TXT");

  // p0.bin is stored; the packed entries after it need the decoder.
  ExtractFile(kFixtures + "/test_v2.rar");
  // The result is not checked here; only the stored entry p0.bin is compared against the reference
  // bytes.
  EXPECT_EQ(ReadFileBytes(Target("p0.bin")), ReadFileBytes(kFixtures + "/original/etalon.bin"));
}

TEST_F(Extraction, EncipheredStoredEntryNeedsItsPassword) {
  const std::string secret = kFixtures + "/rar20-password-stored.rar";
  EXPECT_EQ(ExtractFile(secret, "password"), kExtractOk);
  const std::string text = ReadFileBytes(Target("SECRET.TXT"));
  EXPECT_EQ(text.size(), 87u);
  EXPECT_EQ(ReferenceCrc32(text), 0x967e05a2u);

  // Without the password the data does not match: the file extracted before
  // stays as it was.
  EXPECT_EQ(ExtractFile(secret), kExtractBadChecksum);
  // The earlier good copy survives, so a failed entry does not overwrite a file until its data has
  // been checked.
  EXPECT_EQ(ReadFileBytes(Target("SECRET.TXT")), text);
}

TEST_F(Extraction, LanguageRowsChooseWhatIsWrittenAndWhatIsRemoved) {
  struct Case {
    const char* name;
    bool writtenWithGermanOnly;
  } cases[] = {
      {"TVXLT_DE.HLP", true},   {"tvxlt_de.hlp", true},   // the "_DE" row, any case
      {"TVXLT_US.HLP", false},  {"TVXLT_us.HLP", false},  // "_US", deselected
      {"TVXLT_FR.LNG", false},  {"TVXLT_HU.HLP", false},  // "_??", deselected
      {"TVXLT.EXE", true},      {"Features.htm", true},   // no language at all
      {"TVXLT_DE", true},       {"XVXLT_US.HLP", true},   // no '.' at 8; another stem
  };
  // The first pass keeps only row 0 (the "_DE" row) selected; the second turns rows 1 and 2 back
  // on.
  for (bool allRows : {false, true}) {
    SCOPED_TRACE(allRows ? "all rows selected" : "only _DE selected");
    std::vector<StoredEntry> entries;
    for (const Case& c : cases) {
      // Every name is written beforehand so that a deselected language file must actually be
      // removed, not just skipped.
      ASSERT_TRUE(WriteFileBytes(Target(c.name), "left by an earlier installation"));
      entries.push_back(Stored(c.name, std::string("new ") + c.name));
    }
    languages_[1].selected = allRows;
    languages_[2].selected = allRows;
    EXPECT_EQ(Extract(ArchiveOf(entries)), kExtractOk);
    for (const Case& c : cases) {
      const bool written = allRows || c.writtenWithGermanOnly;
      // A removed file reads back as "", and FileExists below tells removal apart from an empty
      // file.
      EXPECT_EQ(ReadFileBytes(Target(c.name)), written ? std::string("new ") + c.name : "") << c.name;
      EXPECT_EQ(FileExists(Target(c.name)), written) << c.name;
    }
  }
  // Removing deselected language files reports nothing, in either pass.
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(Extraction, FoldersComeOnlyAsParentsOfFiles) {
  // Both '\\' and '/' work as separators; the missing parent folders SUB, A and A/B are created on
  // the way.
  std::vector<StoredEntry> entries = {Stored("EMPTY", ""), Stored("SUB\\FILE.TXT", "in sub"),
                                      Stored("A/B/C.TXT", "deep")};
  // With the directory attribute, EMPTY is neither created as a folder nor as a file.
  entries[0].attributes = kAttrDirectory;
  EXPECT_EQ(Extract(ArchiveOf(entries)), kExtractOk);
  EXPECT_FALSE(FileExists(Target("EMPTY")));
  EXPECT_EQ(ReadFileBytes(Target("SUB/FILE.TXT")), "in sub");
  EXPECT_EQ(ReadFileBytes(Target("A/B/C.TXT")), "deep");
}

TEST_F(Extraction, ReadOnlyFileInTheWayFailsWithItsPath) {
  ASSERT_TRUE(WriteFileBytes(Target("FILE.TXT"), "old"));
  // The attribute calls take a Windows-style path under target_, joined with '\\', and return 0 on
  // success.
  ASSERT_EQ(OsSetFileAttributes((target_ + "\\FILE.TXT").c_str(), kAttrReadOnly | kAttrArchive), 0);

  EXPECT_EQ(Extract(ArchiveOf({Stored("FILE.TXT", "new"), Stored("NEXT.TXT", "next")})), kExtractFailed);
  EXPECT_EQ(ReadFileBytes(Target("FILE.TXT")), "old");
  EXPECT_FALSE(FileExists(Target("NEXT.TXT")));  // the walk ends after the failing entry
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Cannot install file.");
  EXPECT_EQ(RecordedMessages()[0].caption, CoreTarget() + "FILE.TXT");
  EXPECT_EQ(RecordedMessages()[0].kind, kMessageError);
}

TEST_F(Extraction, DamagedDataRemovesTheFileAndKeepsEarlierOnes) {
  StoredEntry damaged = Stored("B.TXT", "bravo");
  // The CRC is that of "brava", so "bravo" fails the check after it is written: B.TXT is deleted,
  // A.TXT stays and C.TXT is never reached.
  damaged.crc = ReferenceCrc32("brava");  // one data byte differs from what was archived
  EXPECT_EQ(Extract(ArchiveOf({Stored("A.TXT", "alpha"), damaged, Stored("C.TXT", "charlie")})),
            kExtractBadChecksum);
  EXPECT_EQ(ReadFileBytes(Target("A.TXT")), "alpha");
  EXPECT_FALSE(FileExists(Target("B.TXT")));
  EXPECT_FALSE(FileExists(Target("C.TXT")));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].caption, "B.TXT");
}

TEST_F(Extraction, MessagesFollowTheInterfaceLanguageResultsDoNot) {
  StoredEntry damaged = Stored("B.TXT", "bravo");
  damaged.crc = 0x12345678;
  struct Case {
    std::int32_t language;
    const char* text;  // nullptr: no message at all
  } cases[] = {{0, nullptr}, {kUiEnglish, "Cannot install file."},
               {kUiGerman, "Kann nicht die Datei installieren."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ClearRecordedMessages();
    uiLanguage_ = c.language;
    EXPECT_EQ(Extract(ArchiveOf({damaged})), kExtractBadChecksum);
    ASSERT_EQ(RecordedMessages().size(), c.text ? 1u : 0u);
    if (c.text) {
      EXPECT_EQ(RecordedMessages()[0].text, c.text);
    }
  }
}

TEST_F(Extraction, StoredCopyWritesExactlyTheUnpackedSize) {
  StoredEntry entry = Stored("CUT.TXT", "abcdefgh");
  // Only 5 of the 8 stored bytes are copied, and the CRC is checked over those 5.
  entry.unpackedSize = 5;
  entry.crc = ReferenceCrc32("abcde");
  EXPECT_EQ(Extract(ArchiveOf({entry, Stored("EMPTY.TXT", "")})), kExtractOk);
  EXPECT_EQ(ReadFileBytes(Target("CUT.TXT")), "abcde");
  // A zero-length entry still creates its file.
  EXPECT_TRUE(FileExists(Target("EMPTY.TXT")));
}

// The DOS stamp is local time: under a zone three hours east of UTC the file's
// time must be three hours before the same wall-clock reading in UTC.
TEST_F(Extraction, FileGetsTheArchivedLocalTimeAndAttributes) {
  const char* oldZone = std::getenv("TZ");
  const std::string savedZone = oldZone ? oldZone : "";
  // POSIX TZ offsets are west-positive, so "XST-3" is UTC+3. tzset makes the C library's
  // local-time conversion pick it up.
  setenv("TZ", "XST-3", 1);
  tzset();

  StoredEntry entry = Stored("STAMP.TXT", "stamped");
  // (22 << 9) | (4 << 5) | 2 = 11394: year since 1980 in bits 9–15, month in bits 5–8, day in bits
  // 0–4.
  const std::uint32_t date = ((2002 - 1980) << 9) | (4 << 5) | 2;  // 2 April 2002
  // DOS time keeps seconds halved, so 30 is stored as 15: (13 << 11) | (45 << 5) | 15 = 28079.
  const std::uint32_t time = (13 << 11) | (45 << 5) | (30 / 2);    // 13:45:30
  entry.dosTime = (date << 16) | time;
  entry.attributes = kAttrReadOnly | kAttrArchive;
  StoredEntry unixEntry = Stored("UNIX.TXT", "from unix");
  unixEntry.hostOs = 3;
  // With hostOs 3, this attribute word does not reach the file as it is. The check below expects
  // kAttrArchive alone.
  unixEntry.attributes = 0x81A4;
  EXPECT_EQ(Extract(ArchiveOf({entry, unixEntry})), kExtractOk);

  struct tm wallClock = {};
  wallClock.tm_year = 2002 - 1900;
  // struct tm counts months from 0, so April is 3.
  wallClock.tm_mon = 3;
  wallClock.tm_mday = 2;
  wallClock.tm_hour = 13;
  wallClock.tm_min = 45;
  wallClock.tm_sec = 30;
  struct stat info = {};
  ASSERT_EQ(stat(Target("STAMP.TXT").c_str(), &info), 0);
  // 13:45:30 local in UTC+3 is 10:45:30 UTC, hence timegm of the wall clock minus 10800 seconds.
  EXPECT_EQ(info.st_mtime, timegm(&wallClock) - 3 * 3600);

  std::uint32_t attributes = 0;
  ASSERT_EQ(OsGetFileAttributes((target_ + "\\STAMP.TXT").c_str(), &attributes), 0);
  EXPECT_EQ(attributes, kAttrReadOnly | kAttrArchive);
  ASSERT_EQ(OsGetFileAttributes((target_ + "\\UNIX.TXT").c_str(), &attributes), 0);
  EXPECT_EQ(attributes, kAttrArchive);

  // TZ is put back, or unset if it was unset, so later tests convert times as before.
  if (oldZone) {
    setenv("TZ", savedZone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(Extraction, VersionsDecideWhatCanBeExtracted) {
  struct Case {
    const char* what;
    std::uint8_t version, method;
    std::string data;
    std::uint32_t crc;
    std::int32_t result;
    bool fileStays;
  } cases[] = {
      {"stored 1.3", 13, '0', "old", ReferenceCrc32("old"), kExtractOk, true},
      {"too old", 12, '0', "x", ReferenceCrc32("x"), kExtractFailed, false},
      {"too new", 29, '0', "x", ReferenceCrc32("x"), kExtractFailed, false},
      {"packed 1.5, empty", 15, '3', "", 0, kExtractOk, true},
      {"packed 1.5, not empty", 15, '3', "zz", ReferenceCrc32("x"), kExtractBadChecksum, false},
  };
  // ++number gives each case its own file, V1 to V5.
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessages();
    // A name of its own per case: a failing entry leaves an earlier file be.
    StoredEntry entry = Stored("V" + std::to_string(++number), c.data);
    entry.version = c.version;
    entry.method = c.method;
    entry.crc = c.crc;
    // Versions 12 and 29 fall outside the accepted range and fail without a message. A packed
    // entry with no data passes, while one with data fails its CRC and is deleted.
    EXPECT_EQ(Extract(ArchiveOf({entry})), c.result);
    EXPECT_EQ(FileExists(Target(entry.name)), c.fileStays);
    EXPECT_EQ(RecordedMessages().size(), c.result == kExtractBadChecksum ? 1u : 0u);
  }
}

TEST_F(Extraction, WhatIsNotAnArchiveOrStartsInAnotherVolume) {
  StoredEntry continued = Stored("PART.TXT", "second half");
  // With flag bit 0 set on the first entry, the whole archive is reported as kExtractNoArchive and
  // nothing is written.
  continued.flags = 0x0001;
  StoredArchive volume = ArchiveOf({continued});
  EXPECT_EQ(Extract(volume), kExtractNoArchive);
  EXPECT_FALSE(FileExists(Target("PART.TXT")));

  // A missing file and a 70000-byte file with no archive in it both give kExtractNoArchive, and
  // neither shows a message.
  EXPECT_EQ(ExtractFile(folder_ / "missing.exe"), kExtractNoArchive);
  ASSERT_TRUE(WriteFileBytes(folder_ / "plain.exe", std::string(70000, 'M')));
  EXPECT_EQ(ExtractFile(folder_ / "plain.exe"), kExtractNoArchive);
  EXPECT_TRUE(RecordedMessages().empty());
}

}  // namespace
