// After an entry's last symbol the decoder decodes one more main symbol when
// at least five buffered bytes remain, and reads a table set when that symbol
// is the new-table marker (269). The compressor relies on both halves: a table
// set placed there reaches the next solid entry, and padding after the last
// symbol must never start with the marker's code. Hand-built streams show the
// decoder reading them exactly so; packed streams show the compressor obeys.
#include <gtest/gtest.h>

#include "pack/bit_writer.h"
#include "pack/stream_packer.h"
#include "support_pack.h"

namespace {

// A table set in which exactly two main symbols have a code, both of length
// 1: the lower symbol is "0", the higher "1". Both must be above 10 apart and
// the first above 10, so that every gap is one long zero run.
void PutTwoSymbolTables(BitWriter* w, int low, int high) {
  PutBits(w, 0, 1);  // an LZ table set, not multimedia
  PutBits(w, 0, 1);  // keep flag clear: the lengths are absolute
  // Code of the code lengths: symbol 1 (length 1) gets "0", symbol 18 (a run
  // of 11..138 zeros) gets "1"; the other 17 have no code.
  for (int s = 0; s < 19; ++s) PutBits(w, s == 1 || s == 18 ? 1 : 0, 4);
  auto zeros = [&](int count) {
    while (count > 0) {
      const int run = count > 138 ? 138 : count;
      PutBits(w, 1, 1);         // code 18
      PutBits(w, run - 11, 7);  // run length less 11
      count -= run;
    }
  };
  zeros(low);                    // symbols 0 .. low-1
  PutBits(w, 0, 1);              // code 1: symbol `low` has length 1
  zeros(high - low - 1);         // between the two
  PutBits(w, 0, 1);              // code 1: symbol `high` has length 1
  zeros(kLzSetSize - high - 1);  // up to the end of the set (distance and repeat codes: none)
}

// Completes the last byte and appends padding, all with the bits of `padding`.
Bytes Finish(BitWriter* w, int paddingBytes, std::uint8_t padding) {
  if (w->pendingCount != 0) PutBits(w, padding, 8 - w->pendingCount);
  w->bytes.insert(w->bytes.end(), static_cast<std::size_t>(paddingBytes), padding);
  return w->bytes;
}

TEST(PackTrailingTables, TableSetAfterTheLastSymbolReachesTheNextEntry) {
  BitWriter first{};
  PutTwoSymbolTables(&first, 'A', 269);
  PutBits(&first, 0, 1);  // 'A': the entry's only byte
  PutBits(&first, 1, 1);  // 269 after the last symbol: a table set follows
  PutTwoSymbolTables(&first, 'B', 269);
  BitWriter second{};
  PutBits(&second, 0, 1);  // "0" under the new tables: 'B'
  const auto out = DecodeStream({Finish(&first, 0, 0), Finish(&second, 0, 0)}, {1, 1});
  EXPECT_EQ(out[0], Bytes{'A'});
  EXPECT_EQ(out[1], Bytes{'B'});
}

TEST(PackTrailingTables, PaddingMustNotStartWithTheMarker) {
  struct Case {
    const char* label;
    bool filler;        // a symbol other than 269 right after the last one
    bool tablesIntact;  // whether the second entry still decodes with them
  } cases[] = {
      {"padding that starts with the marker's code garbles the tables", false, false},
      {"a filler symbol in front of the padding protects them", true, true},
  };
  for (const Case& c : cases) {
    BitWriter first{};
    PutTwoSymbolTables(&first, 'A', 269);
    PutBits(&first, 0, 1);                // 'A': the entry's only byte
    if (c.filler) PutBits(&first, 0, 1);  // 'A' again, read and dropped by the check
    // Padding as a cipher might leave it: here a one bit, then zeros, which
    // read as the marker followed by a table set of nothing.
    PutBits(&first, 1, 1);
    BitWriter second{};
    PutBits(&second, 0, 1);  // 'A' under the first entry's tables
    const auto out = DecodeStream({Finish(&first, 6, 0), Finish(&second, 0, 0)}, {1, 1});
    EXPECT_EQ(out[0], Bytes{'A'}) << c.label;
    EXPECT_EQ(out[1] == Bytes{'A'}, c.tablesIntact) << c.label;
  }
}

// The compressor's own padded entries survive any padding after them.
TEST(PackTrailingTables, PackedEntriesToleratePadding) {
  for (std::uint8_t padding : {0x00, 0xFF, 0x5A}) {
    StreamPacker* packer = new StreamPacker;
    InitStreamPacker(packer, 3);
    std::vector<Bytes> plain, packed;
    std::vector<std::uint32_t> sizes;
    for (int i = 0; i < 12; ++i) {
      plain.push_back(i % 3 == 2
                          ? Bytes(static_cast<std::size_t>(40 + i), static_cast<std::uint8_t>(i))
                          : TextLike(static_cast<std::size_t>(200 * i + 1), static_cast<std::uint32_t>(i)));
      Bytes bytes;
      PackStreamEntry(packer, plain.back().data(), static_cast<std::uint32_t>(plain.back().size()), 1,
                      &bytes);
      bytes.insert(bytes.end(), 15, padding);
      packed.push_back(bytes);
      sizes.push_back(static_cast<std::uint32_t>(plain.back().size()));
    }
    delete packer;
    EXPECT_EQ(DecodeStream(packed, sizes), plain) << int{padding};
  }
}

}  // namespace
