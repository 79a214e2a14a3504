// Checksums against independently known values: the standard CRC-32 check
// values, the archive's own main header, and the 16-bit checksum's rotation.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/checksum.h"
#include "tests/decoder_test_support.h"

namespace {

const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

TEST(Checksums, Crc32MatchesKnownValues) {
  const Crc32Table* table = &TestCrcTable();
  EXPECT_EQ(table->bytes[1], 0x77073096u);
  EXPECT_EQ(table->bytes[128], 0xEDB88320u);
  EXPECT_EQ(Crc32Update(table, 0xFFFFFFFF, Bytes("abc"), 3), 0xCADBBE3Du);
  EXPECT_EQ(~Crc32Update(table, 0xFFFFFFFF, Bytes("123456789"), 9), 0xCBF43926u);
  EXPECT_EQ(Crc32Update(table, 0x12345678, nullptr, 0), 0x12345678u);

  const std::uint8_t mainHeader[] = {0x73, 0x08, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x4D, 0x21, 0x08, 0x00};
  EXPECT_EQ(~Crc32Update(table, 0xFFFFFFFF, mainHeader, sizeof mainHeader) & 0xFFFF, 0xF604u);
}

TEST(Checksums, Checksum16AddsAndRotates) {
  const Crc32Table* table = &TestCrcTable();
  EXPECT_EQ(Checksum16Update(0, Bytes("abc"), 3), 0x0556);
  EXPECT_EQ(Checksum16Update(0xBEEF, nullptr, 0), 0xBEEF);
  // The selector hands only the low half of the state to the 16-bit checksum.
  EXPECT_EQ(ChecksumUpdate(table, 0xFFFF0000, Bytes("abc"), 3, kChecksum16), 0x0556u);
  EXPECT_EQ(ChecksumUpdate(table, 0xFFFFFFFF, Bytes("abc"), 3, kChecksumCrc32), 0xCADBBE3Du);
}

}  // namespace
