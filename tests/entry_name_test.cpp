// Entry names as UTF-8: the Unicode form a header carries under flag 0x0200,
// decoded from its coding against the 8-bit name, else the 8-bit name read as
// code page 1252. The real archive's Cyrillic name is the reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/entry_name.h"
#include "archive/extraction_context.h"
#include "archive/reader.h"
#include "common/memory.h"

namespace {

// The name field's bytes and flags as the reader leaves them in the context
// (cut to 259 bytes, '/' made '\' up to the first zero byte).
std::string NameOf(const std::string& field, std::uint16_t flags, std::size_t size = kPathSize) {
  ExtractionContext* context = static_cast<ExtractionContext*>(AllocateZeroed(sizeof(ExtractionContext)));
  std::memcpy(context->fileName, field.data(), field.size());
  context->fileHeader.nameSize = static_cast<std::uint16_t>(field.size());
  context->fileHeader.headFlags = flags;
  char out[2 * kPathSize];
  const int result = EntryNameAsUtf8(context, out, size);
  FreeBlock(context);
  return result == 0 ? std::string(out) : "<does not fit>";
}

std::string Unicode(const std::string& name8, const std::string& coded) {
  return NameOf(name8 + std::string(1, '\0') + coded, kFileUnicodeName);
}

TEST(EntryName, UnicodeFormIsDecodedAgainstThe8BitName) {
  struct Case {
    const char* what;
    std::string name8, coded, expected;
  } cases[] = {
      // From the real archive: high byte 0x04, four units of kind 1, then a
      // run copying ".txt" from the 8-bit name.
      {"real archive's Cyrillic name", "????.txt", std::string("\x04\x55\x42\x35\x41\x42\xC0\x02", 8),
       "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82.txt"},
      {"one-byte units with high byte 0", "ab", std::string("\x00\x00\x61\x62", 4), "ab"},
      {"two-byte unit", "?", std::string("\x00\x80\xAC\x20", 4), "\xE2\x82\xAC"},
      {"corrected run: 8-bit bytes minus 0x20 (plus 0xE0) with the high byte", "abc",
       std::string("\x04\xC0\x81\xE0", 4), "\xD1\x81\xD1\x82\xD1\x83"},
      {"surrogate pair", "??", std::string("\x00\xA0\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
      {"lone surrogate", "?", std::string("\x00\x80\x00\xD8", 4), "\xEF\xBF\xBD"},
      {"'/' in the Unicode form separates folders", "a?b", std::string("\x00\x00\x61\x2F\x62", 5), "a\\b"},
      // Coding that points past the 8-bit name or stops inside a unit: the
      // 8-bit name stands.
      {"run past the 8-bit name", "ab", std::string("\x00\xC0\x05", 3), "ab"},
      {"two-byte unit cut short", "ab", std::string("\x00\x80\x41", 3), "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Unicode(c.name8, c.coded), c.expected);
  }
}

TEST(EntryName, EightBitNamesAreReadAsCodePage1252) {
  EXPECT_EQ(NameOf("caf\xE9.txt", 0), "caf\xC3\xA9.txt");
  EXPECT_EQ(NameOf("SUB\\\x80\xFF", 0), "SUB\\\xE2\x82\xAC\xC3\xBF");
  // The flag without a zero byte: no Unicode form, the 8-bit name stands.
  EXPECT_EQ(NameOf("caf\xE9", kFileUnicodeName), "caf\xC3\xA9");
  // Only the flag makes the bytes after a zero a Unicode form.
  EXPECT_EQ(NameOf(std::string("ab\0\x00\x00\x78", 6), 0), "ab");
}

TEST(EntryName, ANameThatDoesNotFitIsRefused) {
  const std::string accents(130, '\xE9');  // two bytes each in UTF-8
  EXPECT_EQ(NameOf(accents, 0, 261).size(), 260u);
  EXPECT_EQ(NameOf(accents, 0, 260), "<does not fit>");
}

}  // namespace
