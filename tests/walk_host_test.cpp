// What the walk asks of its host, and when: which paths it tests, removes,
// creates and stamps, what it shows, and in which order, for each kind of
// entry. The host here only records; no file is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/memory_input.h"
#include "common/file_attributes.h"
#include "common/product.h"
#include "tests/support_languages.h"
#include "tests/support_stored_archive.h"

namespace {

using Calls = std::vector<std::string>;

Calls& Log(void* user) { return *static_cast<Calls*>(user); }

std::string Stamp(std::uint32_t dosDateTime, std::uint32_t attributes) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, " %08X %02X", dosDateTime, attributes);
  return stamp;
}

// The one output the recording host hands out; it takes every byte.
char recordedOutput;

WalkHost RecordingHost(Calls* calls) {
  WalkHost host = {};
  host.user = calls;
  host.pathExists = [](void* user, const char* path) {
    Log(user).push_back(std::string("exists ") + path);
    return false;
  };
  host.removeFile = [](void* user, const char* path) { Log(user).push_back(std::string("remove ") + path); };
  host.createOutput = [](void* user, const char* path) {
    Log(user).push_back(std::string("create ") + path);
    return reinterpret_cast<OutputFile*>(&recordedOutput);
  };
  host.writeOutput = [](void* user, OutputFile*, const std::uint8_t*, std::uint32_t count) {
    Log(user).push_back("write " + std::to_string(count));
    return static_cast<std::int32_t>(count);
  };
  host.finishOutput = [](void* user, OutputFile*, bool keep, std::uint32_t dosDateTime, std::uint32_t attributes) {
    Log(user).push_back(keep ? "keep" + Stamp(dosDateTime, attributes) : std::string("discard"));
    return 0;
  };
  host.stampFile = [](void* user, const char* path, std::uint32_t dosDateTime, std::uint32_t attributes) {
    Log(user).push_back(std::string("stamp ") + path + Stamp(dosDateTime, attributes));
  };
  host.showEntry = [](void* user, const char* name) { Log(user).push_back(std::string("show ") + name); };
  host.showFailure = [](void* user, const char* caption) { Log(user).push_back(std::string("failure ") + caption); };
  host.entryDone = [](void* user, const ExtractionContext*, int outcome, const char* outputPath) {
    Log(user).push_back("done " + std::to_string(outcome) + " " + outputPath);
  };
  return host;
}

// Walks `archive` in `mode` with the recording host, or with `host` when given.
std::int32_t Walk(const StoredArchive& archive, const LanguageEntry* languages, int mode, Calls* calls,
                  const WalkHost* host = nullptr) {
  const std::string bytes = BuildStoredArchive(archive);
  MemoryInput memory = {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0};
  const ArchiveInput input = InputFromMemory(&memory);
  const WalkHost recording = RecordingHost(calls);
  const WalkOptions options = {mode, languages, FileStem, host ? host : &recording};
  char folder[kPathSize] = "OUT";
  return RunExtraction(&input, folder, "", &options);
}

StoredArchive EveryKindOfEntry() {
  StoredEntry folder = Stored("DIR", "");
  folder.attributes = kAttrDirectory;
  StoredEntry damaged = Stored("B.TXT", "bravo");
  damaged.crc = 0xDEADBEEF;
  StoredArchive archive;
  archive.entries = {Stored("TVXLT_US.HLP", "us"), Stored("A.TXT", "alpha"), folder, damaged};
  return archive;
}

TEST(WalkHost, InstallingAsksForEachStepInOrder) {
  LanguageEntry languages[4];
  SelectAllLanguages(languages);
  languages[1].selected = 0;  // "_US"
  Calls calls;
  EXPECT_EQ(Walk(EveryKindOfEntry(), languages, 0, &calls), kExtractBadChecksum);
  const Calls expected = {
      // A deselected language: an old copy goes, the entry is decoded unseen,
      // and whatever stands at its path gets the entry's stamp.
      "remove OUT\\TVXLT_US.HLP", "show TVXLT_US.HLP", "stamp OUT\\TVXLT_US.HLP 2C820000 20",
      "done 1 OUT\\TVXLT_US.HLP",
      // A good file is kept with the entry's stamp.
      "create OUT\\A.TXT", "show A.TXT", "write 5", "keep 2C820000 20", "done 0 OUT\\A.TXT",
      // A folder entry asks for nothing.
      "done 2 OUT\\DIR",
      // A damaged file is written, discarded and reported; nothing at its path
      // is removed, and the walk ends.
      "create OUT\\B.TXT", "show B.TXT", "write 5", "discard", "failure B.TXT", "done 3 OUT\\B.TXT"};
  EXPECT_EQ(calls, expected);
}

TEST(WalkHost, CheckingTouchesNoFileAndGoesOn) {
  StoredArchive archive = EveryKindOfEntry();
  archive.entries.push_back(Stored("C.TXT", "charlie"));
  Calls calls;
  EXPECT_EQ(Walk(archive, nullptr, 1, &calls), kExtractBadChecksum);
  const Calls expected = {"show TVXLT_US.HLP", "done 0 ", "show A.TXT", "done 0 ", "done 2 ",
                          "show B.TXT",        "done 3 ", "show C.TXT", "done 0 "};
  EXPECT_EQ(calls, expected);
}

TEST(WalkHost, ListingReadsHeadersAloneAndTouchesNothing) {
  StoredArchive archive = EveryKindOfEntry();
  archive.entries.push_back(Stored("C.TXT", "charlie"));
  Calls calls;
  // The damaged data of B.TXT goes unseen: only the headers are read.
  EXPECT_EQ(Walk(archive, nullptr, kWalkList, &calls), kExtractOk);
  const Calls expected = {"done 11 ", "done 11 ", "done 11 ", "done 11 ", "done 11 "};
  EXPECT_EQ(calls, expected);
}

// A short write is a full disk, not damaged data: its own outcome and result,
// the output path named in the message, and the part written goes.
TEST(WalkHost, AShortWriteFailsTheEntryAsAWriteFailure) {
  StoredArchive archive;
  archive.entries = {Stored("FULL.TXT", "no room for this"), Stored("NEXT.TXT", "n")};
  Calls calls;
  WalkHost host = RecordingHost(&calls);
  host.writeOutput = [](void* user, OutputFile*, const std::uint8_t*, std::uint32_t count) {
    Log(user).push_back("write " + std::to_string(count) + " of which 3");
    return static_cast<std::int32_t>(3);
  };
  EXPECT_EQ(Walk(archive, kAllLanguages, kWalkExtract, &calls, &host), kExtractFailed);
  const Calls expected = {"create OUT\\FULL.TXT", "show FULL.TXT", "write 16 of which 3", "discard",
                          "failure OUT\\FULL.TXT", "done 9 OUT\\FULL.TXT"};
  EXPECT_EQ(calls, expected);
}

// The damage is reported once, after the entries before it, with its offset,
// and the user is told with an empty caption when no entry holds it.
TEST(WalkHost, DamageIsReportedOnceAndEndsTheWalk) {
  StoredArchive archive;
  archive.entries = {Stored("A.TXT", "alpha")};
  archive.trailingBlocks = {"xyz"};
  Calls calls;
  WalkHost host = RecordingHost(&calls);
  host.damageFound = [](void* user, const ExtractionContext* context) {
    Log(user).push_back("damage " + std::to_string(context->damage) + " at " +
                        std::to_string(context->damageOffset));
  };
  EXPECT_EQ(Walk(archive, kAllLanguages, kWalkExtract, &calls, &host), kExtractBadChecksum);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 3], "done 0 OUT\\A.TXT");
  EXPECT_EQ(calls[calls.size() - 2], "damage 1 at 62");
  EXPECT_EQ(calls.back(), "failure ");
}

TEST(WalkHost, ANamelessEntryIsWrittenOnlyWhereNothingStands) {
  StoredArchive archive;
  archive.entries = {Stored("", "x")};
  Calls calls;
  EXPECT_EQ(Walk(archive, kAllLanguages, 0, &calls), kExtractOk);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "exists OUT\\");
  EXPECT_EQ(calls[1], "create OUT\\");
}

}  // namespace
