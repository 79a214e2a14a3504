// Interface texts: a language file is read by the product as it stands on the
// user's disk, so odd line ends, a byte-order mark and values too long for the
// buffer must not spill or mislead.
#include <gtest/gtest.h>

#include <cstring>

#include "product/text_table.h"

namespace {

int Find(const char* table, const char* key, char* out, std::size_t outBytes) {
  return FindTextValue(table, std::strlen(table), key, out, outBytes);
}

TEST(TextTable, FindsKeysWhateverTheLineEnds) {
  const char* table = "\xEF\xBB\xBFName=Fran\xC3\xA7" "ais\r\n; Left=comment\r\nLeftX=no\rLeft=Gauche\nRight=";
  char value[32];
  EXPECT_EQ(Find(table, "Name", value, sizeof value), 0);
  EXPECT_STREQ(value, "Fran\xC3\xA7" "ais");
  EXPECT_EQ(Find(table, "Left", value, sizeof value), 0);
  EXPECT_STREQ(value, "Gauche");
  EXPECT_EQ(Find(table, "Right", value, sizeof value), 1);  // an empty value is no text
  EXPECT_EQ(Find(table, "Version", value, sizeof value), 1);
  EXPECT_EQ(Find("", "Name", value, sizeof value), 1);
}

TEST(TextTable, ALongValueIsCutAndSaidSo) {
  char value[4];
  EXPECT_EQ(Find("Name=Nederlands", "Name", value, sizeof value), 2);
  EXPECT_STREQ(value, "Ned");
  // The table need not end in a terminator: only tableBytes are read.
  const char unterminated[] = {'N', 'a', 'm', 'e', '=', 'X', 'Y'};
  char two[8];
  EXPECT_EQ(FindTextValue(unterminated, 6, "Name", two, sizeof two), 0);
  EXPECT_STREQ(two, "X");
}

TEST(TextTable, BuiltInTablesAndCodes) {
  for (const char* code : {"DE", "US"}) {
    const char* table = BuiltInTextTable(code);
    ASSERT_NE(table, nullptr);
    for (const char* key : kTextKeys) {
      char value[64];
      EXPECT_EQ(Find(table, key, value, sizeof value), 0) << code << " " << key;
    }
  }
  EXPECT_EQ(BuiltInTextTable("FR"), nullptr);
  struct Case { const char* code; bool valid; } cases[] = {
      {"FR", true}, {"fr", false}, {"F", false}, {"FRA", false}, {"..", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLanguageCode(c.code), c.valid) << c.code;
}

}  // namespace
