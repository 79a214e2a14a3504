// Archives from the archive writer must come back bit-exactly through the
// extraction walk and the decoder: every input shape that stresses a different
// part of the compressor, solid and not, plain and enciphered.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "install/target_files.h"
#include "pack/stream_packer.h"
#include "platform/posix_faults.h"
#include "support_languages.h"
#include "support_pack.h"

namespace {

namespace fs = std::filesystem;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Fixture(const char* relative) {
  return FileBytes(std::string(SETUP_FIXTURES_DIR) + "/original/" + relative);
}

void ExpectRoundTrip(const std::string& label, const std::vector<TestEntry>& entries, int level, int encrypt,
                     int solid) {
  const ScopedTempFolder folder;
  const std::string path = folder / "test.rar";
  ASSERT_EQ(WriteTestArchive(path, entries, level, encrypt, solid), kArchiveOk) << label;
  CheckTally tally;
  EXPECT_EQ(CheckTestArchive(path, &tally), 0) << label;
  EXPECT_EQ(tally.verified, static_cast<int>(entries.size())) << label;
  EXPECT_EQ(tally.failed, 0) << label;
}

TEST(PackRoundTrip, SingleFilesOfEveryShape) {
  const Bytes random = RandomBytes(600 << 10, 7);
  struct Case {
    const char* label;
    Bytes data;
    int level;
  } cases[] = {
      {"empty", {}, 5},
      {"one_byte", {0x41}, 5},
      {"long_run", Bytes(300000, 'a'), 5},
      {"text", TextLike(200000, 1), 5},
      {"executable", Fixture("exe/test.exe"), 5},
      {"random", RandomBytes(65536, 3), 5},
      {"exactly_window", TextLike(1 << 20, 2), 1},
      {"window_plus_one", TextLike((1 << 20) + 1, 4), 1},
      // Repeats from just under the window's reach, in a stream that wraps it.
      {"window_wrap", Concat({random, TextLike(400 << 10, 5), random, TextLike(500 << 10, 6)}), 1},
  };
  for (const Case& c : cases) ExpectRoundTrip(c.label, {{"FILE.BIN", c.data}}, c.level, 0, 1);
}

std::vector<TestEntry> ManySmallFiles() {
  std::vector<TestEntry> entries;
  for (int i = 0; i < 150; ++i)
    entries.push_back({"DOCS\\PART" + std::to_string(i) + ".TXT",
                       TextLike(static_cast<std::size_t>(i * 37 % 1500), static_cast<std::uint32_t>(i % 5))});
  return entries;
}

// Stored entries sit between packed ones: the decoder never sees them, so the
// next packed entry continues from the last packed one and no copy may reach
// into a stored entry's bytes (the third entry repeats the first).
std::vector<TestEntry> MixedFiles() {
  const Bytes noise = RandomBytes(20000, 9);
  const Bytes text = TextLike(30000, 8);
  return {{"NOISE.BIN", noise}, {"EMPTY.TXT", {}},
          {"TEXT.TXT", text},   {"BOTH.BIN", Concat({noise, text})},
          {"ONE.TXT", {'x'}},   {"SETUP.EXE", Fixture("exe/test.exe")}};
}

TEST(PackRoundTrip, SolidArchivesOfManyEntries) {
  ExpectRoundTrip("many_small", ManySmallFiles(), 5, 0, 1);
  ExpectRoundTrip("mixed", MixedFiles(), 5, 0, 1);
  ExpectRoundTrip("mixed_not_solid", MixedFiles(), 3, 0, 0);
}

// Past its limit a solid stream ends and the next entry starts a new one
// without the solid flag; copies must not reach back across that.
TEST(PackRoundTrip, LongSolidArchivesStartNewStreams) {
  std::vector<TestEntry> entries;
  for (int i = 0; i < 6; ++i) entries.push_back({"PART" + std::to_string(i), TextLike(50000, 3)});
  const ScopedTempFolder folder;
  const std::string path = folder / "streams.rar";
  ASSERT_EQ(WriteTestArchive(path, entries, 2, 0, 1, nullptr, 120000), kArchiveOk);
  CheckTally tally;
  EXPECT_EQ(CheckTestArchive(path, &tally), 0);
  EXPECT_EQ(tally.verified, 6);
}

// Entries longer than the input the packer keeps: the window slides while
// they are packed, chains and trees alike, and copies reach across each slide
// (the text repeats at 900 KiB, within the window).
TEST(PackRoundTrip, LongEntriesSlideTheWindow) {
  const Bytes part = Concat({TextLike(100 << 10, 11), RandomBytes(800 << 10, 12)});
  Bytes text;
  for (int i = 0; i < 5; ++i) text = Concat({text, part});
  for (int level : {1, 4}) ExpectRoundTrip("long_text_" + std::to_string(level), {{"LONG.TXT", text}}, level, 0, 1);
  // Noise stored after the window slid past its start: the stream cannot go
  // back to before it, so the next entry starts a new one.
  const std::vector<TestEntry> entries = {
      {"A.TXT", TextLike(50000, 1)}, {"NOISE.BIN", RandomBytes(9 << 19, 5)}, {"B.TXT", TextLike(50000, 1)}};
  ExpectRoundTrip("long_noise", entries, 1, 1, 1);
  const ScopedTempFolder folder;
  std::vector<int> stored;
  ASSERT_EQ(WriteTestArchive(folder / "noise.rar", entries, 1, 0, 1, &stored), kArchiveOk);
  EXPECT_EQ(stored, (std::vector<int>{0, 1, 0}));
}

// The optimal parse finds the matches of the next stretch on a second thread
// while it parses the current one, when the input for both is there: the
// packed bytes must be the same as when every stretch arrives alone, and as
// when the system gives no thread and the packer finds every match itself.
TEST(PackRoundTrip, PackedBytesDoNotDependOnHowInputArrives) {
  const Bytes input = Concat({TextLike(500 << 10, 21), RandomBytes(100 << 10, 22), TextLike(420 << 10, 23)});
  auto pack = [&input](int level, std::size_t pieceSize) {
    StreamPacker* packer = new StreamPacker;
    InitStreamPacker(packer, level);
    Bytes packed;
    BeginStreamEntry(packer);
    for (std::size_t off = 0; off < input.size(); off += pieceSize) {
      const std::size_t piece = std::min(pieceSize, input.size() - off);
      PackStreamInput(packer, input.data() + off, static_cast<std::uint32_t>(piece), &packed);
    }
    EndStreamEntry(packer, 0, &packed);
    delete packer;
    return packed;
  };
  for (int level : {1, 5}) {
    SCOPED_TRACE(level);
    const Bytes whole = pack(level, input.size());
    EXPECT_EQ(pack(level, 100000), whole);
    EXPECT_EQ(pack(level, 1u << 18), whole);
    InjectedFaults().refuseThreads = true;
    EXPECT_EQ(pack(level, input.size()), whole);
    InjectedFaults() = {};
    EXPECT_EQ(DecodeStream({whole}, {static_cast<std::uint32_t>(input.size())})[0], input);
  }
}

// Twins of noise: stored, the first would not be in the window for the second
// to copy. Flagged in a solid archive, the first is packed and the second is
// one copy of it; the pair costs little more than one. Not flagged, or not
// solid, both are stored.
TEST(PackRoundTrip, AnIncompressibleTwinIsPackedForTheNextToCopy) {
  const Bytes noise = RandomBytes(300000, 31);
  struct Case {
    const char* label;
    int level, encrypt, solid, flagged;
    std::vector<int> stored;
  } cases[] = {
      {"level 1", 1, 0, 1, 1, {0, 0}},          {"level 5", 5, 0, 1, 1, {0, 0}},
      {"enciphered", 5, 1, 1, 1, {0, 0}},       {"not flagged", 5, 0, 1, 0, {1, 1}},
      {"not solid", 5, 0, 0, 1, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ScopedTempFolder folder;
    const std::string path = folder / "twins.rar";
    std::vector<int> stored;
    ASSERT_EQ(WriteTestArchive(path, {{"A.BIN", noise, c.flagged}, {"B.BIN", noise}}, c.level, c.encrypt,
                               c.solid, &stored),
              kArchiveOk);
    EXPECT_EQ(stored, c.stored);
    if (c.stored[0] == 0) {
      EXPECT_LT(std::filesystem::file_size(path), noise.size() * 105 / 100);
    }
    CheckTally tally;
    EXPECT_EQ(CheckTestArchive(path, &tally), 0);
    EXPECT_EQ(tally.verified, 2);
  }
}

// However long the entry and however it arrives, the packer holds a few MiB.
TEST(PackRoundTrip, StreamedInputKeepsMemoryBounded) {
  const Bytes text = TextLike(12 << 20, 13);
  StreamPacker* packer = new StreamPacker;
  InitStreamPacker(packer, 1);
  Bytes packed;
  BeginStreamEntry(packer);
  std::size_t largest = 0;
  for (std::size_t off = 0; off < text.size(); off += 300000) {
    const std::size_t piece = std::min<std::size_t>(300000, text.size() - off);
    PackStreamInput(packer, text.data() + off, static_cast<std::uint32_t>(piece), &packed);
    largest = std::max(largest, packer->finder.data.size());
  }
  EndStreamEntry(packer, 0, &packed);
  delete packer;
  EXPECT_LE(largest, 6u << 20);
  EXPECT_EQ(DecodeStream({packed}, {static_cast<std::uint32_t>(text.size())})[0], text);
}

TEST(PackRoundTrip, EncipheredArchives) {
  ExpectRoundTrip("many_small_enciphered", ManySmallFiles(), 5, 1, 1);
  ExpectRoundTrip("mixed_enciphered", MixedFiles(), 4, 1, 1);
}

TEST(PackRoundTrip, IncompressibleAndEmptyFilesAreStored) {
  const ScopedTempFolder folder;
  std::vector<int> stored;
  ASSERT_EQ(WriteTestArchive(folder / "stored.rar", MixedFiles(), 5, 0, 1, &stored), kArchiveOk);
  EXPECT_EQ(stored, (std::vector<int>{1, 1, 0, 0, 1, 0}));
}

TEST(PackRoundTrip, EncipheredArchiveFailsWithoutThePassword) {
  const ScopedTempFolder folder;
  const std::string path = folder / "enciphered.rar";
  ASSERT_EQ(WriteTestArchive(path, {{"TEXT.TXT", TextLike(5000, 1)}}, 5, 1, 1), kArchiveOk);
  CheckTally tally;
  EXPECT_NE(CheckTestArchive(path, &tally, "not the password"), 0);
  EXPECT_EQ(tally.failed, 1);
}

// Real files at every level, the greedy and lazy parses as well as the
// optimal one, extracted to disk and compared byte for byte.
TEST(PackRoundTrip, FixturePlaintextsComeBackBitExactly) {
  const char* const names[] = {"etalon.bin", "exe/test.exe", "jpg/test.jpg", "тест.txt"};
  std::vector<TestEntry> entries;
  for (int i = 0; i < 4; ++i) entries.push_back({"F" + std::to_string(i) + ".BIN", Fixture(names[i])});
  for (int level = kMinPackLevel; level <= kMaxPackLevel; ++level) {
    SCOPED_TRACE(level);
    const ScopedTempFolder scratch;
    const std::string path = scratch / "fixtures.rar";
    ASSERT_EQ(WriteTestArchive(path, entries, level, 0, 1), kArchiveOk);
    const fs::path folder = scratch / "out";
    fs::create_directories(folder);
    char target[kPathSize];
    std::snprintf(target, sizeof target, "%s", folder.string().c_str());
    TargetFiles files;
    StartTargetFiles(&files, target);
    const WalkHost nobody = {};
    WalkHost host;
    UseTargetFiles(&host, &files, &nobody);
    const WalkOptions options = {0, kAllLanguages, FileStem, &host};
    ASSERT_EQ(ExtractArchiveFile(path.c_str(), target, "", &options), 0);
    KeepTargetFiles(&files);
    for (const TestEntry& entry : entries) {
      ASSERT_FALSE(entry.data.empty());
      EXPECT_EQ(FileBytes((folder / entry.name).string()), entry.data) << entry.name;
    }
  }
}

}  // namespace
