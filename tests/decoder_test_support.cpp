/*
 * Gives decoder tests a decoder state with its own zero-filled window, a way to run an unpack
 * function from a byte vector into another, canonical Huffman codes for a list of lengths, and bit
 * streams for code-length tables. A state from MakeDecoderState is started once; RunUnpack then
 * attaches input and output for a single call and detaches them afterwards. The CRC table is built
 * once and shared.
 */
#include "decoder_test_support.h"

#include <cstdlib>
#include <cstring>

#include "archive/checksum.h"
#include "unpack/memory_source.h"

// Frees the window before the state, since the window pointer lives inside the state.
void StateDeleter::operator()(UnpackState* state) const {
  std::free(state->window);
  std::free(state);
}

StatePtr MakeDecoderState() {
  auto* state = static_cast<UnpackState*>(std::malloc(sizeof(UnpackState)));
  StartUnpack(state, static_cast<std::uint8_t*>(std::calloc(1, kWindowSize)), {}, {});
  return StatePtr(state);
}

const Crc32Table& TestCrcTable() {
  // A function-local static, so the table is built on the first call only.
  static const Crc32Table table = [] {
    Crc32Table built;
    BuildCrcTable(&built);
    return built;
  }();
  return table;
}

std::vector<std::uint8_t> Finished(const BitWriter& writer) {
  // Aligns a copy, so the caller's writer stays unpadded and can still be written to.
  BitWriter copy = writer;
  AlignToByte(&copy);
  return copy.bytes;
}

std::vector<Code> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
  std::vector<Code> codes(lengths.size(), Code{0, 0});
  std::uint32_t next = 0;
  // Codes of each length follow those of the previous length, shifted left by one. For lengths
  // {2,1,2}, symbol 1 gets 0 (one bit), then next becomes 2, so symbols 0 and 2 get 10 and 11. A
  // length of 0 keeps {0,0}.
  for (int length = 1; length <= 15; ++length) {
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      if (lengths[s] != length) continue;
      codes[s] = Code{next++, length};
    }
    next <<= 1;
  }
  return codes;
}

void PutCodeLengths(BitWriter* writer, const std::vector<std::uint8_t>& lengths) {
  for (int i = 0; i < 19; ++i) PutBits(writer, 5, 4);  // every code-length symbol: 5 bits
  for (std::size_t i = 0; i < lengths.size();) {
    std::size_t run = 0;
    while (i + run < lengths.size() && lengths[i + run] == 0 && run < 138) ++run;
    // Code 18 carries 11 to 138 zeros in 7 bits, and code 17 carries 3 to 10 zeros in 3 bits. A
    // run of 20 zeros is written as 18 followed by 9.
    if (run >= 11) {
      PutBits(writer, 18, 5);
      PutBits(writer, static_cast<std::uint32_t>(run - 11), 7);
    } else if (run >= 3) {
      PutBits(writer, 17, 5);
      PutBits(writer, static_cast<std::uint32_t>(run - 3), 3);
    } else {
      // A run of one or two zeros is written as plain lengths, one symbol each.
      run = 1;
      PutBits(writer, lengths[i], 5);
    }
    i += run;
  }
}

void PutLzTableSet(BitWriter* writer, const std::vector<std::uint8_t>& lengths374) {
  PutBits(writer, 0, 2);  // LZ set, previous lengths cleared
  PutCodeLengths(writer, lengths374);
}

namespace {

void AppendToVector(void* output, const std::uint8_t* data, std::uint32_t count) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(output);
  bytes->insert(bytes->end(), data, data + count);
}

}  // namespace

std::vector<std::uint8_t> RunUnpack(UnpackState* state, const std::vector<std::uint8_t>& packed,
                                    std::int32_t unpackedSize, int solid, UnpackFunction unpack,
                                    std::int32_t* result) {
  MemorySource input = {packed.data(), packed.size()};
  std::vector<std::uint8_t> output;
  state->source = FromMemory(&input);
  state->sink = {AppendToVector, &output};
  const std::int32_t unpacked = unpack(state, unpackedSize, solid);
  if (result) *result = unpacked;
  // Detached so the state keeps no pointer to this call's local input and output.
  state->source = {};
  state->sink = {};
  return output;
}
