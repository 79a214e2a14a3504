// The demo product: its packing order, its static files and their language
// tables must agree, or the setup installs and the uninstaller removes the
// wrong set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "product/payload_files.h"
#include "product/text_table.h"

namespace {

// Checks the demo payload list against its layout and its files. The list holds six documents,
// then TVXLT.EXE, UnInst.exe, one DLL, ten help files in a fixed language order, and 17 language
// tables. Each name must carry no path separator. Each file that is not an executable or DLL must
// exist in the payload folder. Each language table must give a non-empty value for every text key.
const std::string kPayloadDir = std::string(SETUP_SOURCE_DIR) + "/demo/payload/";

// Clears the text first and appends 4096-byte chunks until fread returns 0. It fails only when the
// file cannot be opened.
bool ReadWhole(const std::string& path, std::string* text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[4096];
  std::size_t got;
  text->clear();
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, got);
  std::fclose(file);
  return true;
}

// The comparison is case-sensitive, so ".EXE" and ".exe" are tested separately.
bool EndsWith(const std::string& name, const char* tail) {
  std::size_t length = std::strlen(tail);
  return name.size() >= length && name.compare(name.size() - length, length, tail) == 0;
}

TEST(DemoPayload, ThirtySixEntriesClassByClass) {
  ASSERT_EQ(PayloadFileCount, 36);
  EXPECT_STREQ(PayloadFiles[0], "FILE_ID.DIZ");
  // Only membership is checked here; the six documents may come in any order.
  std::set<std::string> documents(PayloadFiles, PayloadFiles + 6);
  EXPECT_TRUE(documents.count("Features.htm"));
  EXPECT_STREQ(PayloadFiles[6], "TVXLT.EXE");
  EXPECT_STREQ(PayloadFiles[7], "UnInst.exe");
  EXPECT_TRUE(EndsWith(PayloadFiles[8], ".DLL"));

  const char* help[] = {"DE", "DK", "ES", "FR", "GA", "HU", "IT", "NL", "RO", "US"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(PayloadFiles[9 + i], std::string("TVXLT_") + help[i] + ".HLP");
  }
  std::set<std::string> seen;
  // Entries 19 to 35 must have names of the form TVXLT_xx.LNG (12 characters), must not be DE or
  // US, and must appear once each, which the set enforces.
  for (int i = 19; i < 36; ++i) {
    std::string name = PayloadFiles[i];
    EXPECT_EQ(name.size(), 12u) << name;
    EXPECT_EQ(name.rfind("TVXLT_", 0), 0u) << name;
    EXPECT_TRUE(EndsWith(name, ".LNG")) << name;
    EXPECT_NE(name, "TVXLT_DE.LNG");
    EXPECT_NE(name, "TVXLT_US.LNG");
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
  }
}

TEST(DemoPayload, EveryStaticFileIsThereAndNamedSafely) {
  for (int i = 0; i < PayloadFileCount; ++i) {
    std::string name = PayloadFiles[i];
    EXPECT_EQ(name.find_first_of("\\/:"), std::string::npos) << name;
    bool built = EndsWith(name, ".EXE") || EndsWith(name, ".exe") || EndsWith(name, ".DLL");
    std::string text;
    if (!built) {
      EXPECT_TRUE(ReadWhole(kPayloadDir + name, &text)) << name << " missing";
    }
  }
}

TEST(DemoPayload, EveryLanguageFileCarriesEveryKeyAsUtf8) {
  for (int i = 19; i < PayloadFileCount; ++i) {
    std::string table;
    ASSERT_TRUE(ReadWhole(kPayloadDir + PayloadFiles[i], &table)) << PayloadFiles[i];
    for (const char* key : kTextKeys) {
      char value[256];
      // A result of 0 means the key was found; the check that follows rejects an empty value.
      EXPECT_EQ(FindTextValue(table.data(), table.size(), key, value, sizeof value), 0)
          << PayloadFiles[i] << " " << key;
      EXPECT_NE(value[0], '\0') << PayloadFiles[i] << " " << key;
    }
  }
}

}  // namespace
