// Archives made by the real compressor, extracted through the whole walk:
// every packing method, a solid pair, a 1 MiB dictionary with folders and an
// 8-bit name, enciphered packed entries, and a multimedia entry that the
// decoder does not restore and that must fail cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "common/product.h"
#include "tests/support_extraction.h"

namespace {

const std::string kFixtures = SETUP_FIXTURES_DIR;
const std::string kOriginal = kFixtures + "/original/";

using PackedFixtures = ExtractionTest;

TEST_F(PackedFixtures, EveryArchiveExtractsAsItsOriginals) {
  struct Case {
    const char* archive;
    const char* password;  // null: the setup's own
    std::int32_t result;
    std::vector<std::pair<std::string, std::string>> files;  // target name, original
  } cases[] = {
      {"test_v2solid5.rar", nullptr, kExtractOk, {{"p5.bin", "etalon.bin"}, {"p5_solid.bin", "etalon.bin"}}},
      {"Rar2.rar", nullptr, kExtractOk, {{"exe/test.exe", "exe/test.exe"}, {"jpg/test.jpg", "jpg/test.jpg"}}},
      {"rar202-comment-psw.rar", "password", kExtractOk, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    EXPECT_EQ(ExtractFile(kFixtures + "/" + c.archive, c.password), c.result);
    for (const auto& [name, original] : c.files) {
      const std::string expected = ReadFileBytes(kOriginal + original);
      ASSERT_FALSE(expected.empty());
      EXPECT_TRUE(ReadFileBytes(Target(name)) == expected) << name;
    }
  }
  EXPECT_EQ(ReadFileBytes(Target("FILE1.TXT")), "file1\r\n");
  EXPECT_EQ(ReadFileBytes(Target("FILE2.TXT")), "file2\r\n");
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(PackedFixtures, EightBitNameKeepsItsData) {
  ASSERT_EQ(ExtractFile(kFixtures + "/Rar2.rar"), kExtractOk);
  // Whatever the Cyrillic name becomes, it is the one file beside the folders.
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::directory_iterator(target_)) {
    if (item.is_regular_file()) files.push_back(item.path().string());
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(files[0]) == ReadFileBytes(kOriginal + "тест.txt"));
}

TEST_F(PackedFixtures, EveryMethodDecodesAndMultimediaFailsCleanly) {
  EXPECT_EQ(ExtractFile(kFixtures + "/test_v2.rar"), kExtractBadChecksum);
  const std::string etalon = ReadFileBytes(kOriginal + "etalon.bin");
  for (const char* name : {"p0.bin", "p1.bin", "p2.bin", "p3.bin", "p4.bin", "p5.bin"}) {
    EXPECT_TRUE(ReadFileBytes(Target(name)) == etalon) << name;
  }
  EXPECT_FALSE(FileExists(Target("pMM.bin")));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Cannot install file.");
  EXPECT_EQ(RecordedMessages()[0].caption, "pMM.bin");
}

TEST_F(PackedFixtures, EncipheredPackedEntriesFailWithTheWrongPassword) {
  EXPECT_EQ(ExtractFile(kFixtures + "/rar202-comment-psw.rar"), kExtractBadChecksum);
  EXPECT_FALSE(FileExists(Target("FILE1.TXT")));
}

}  // namespace
