// What the fuzz targets do with one input, shared with the regression test
// that replays the inputs once found to crash or hang.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "archive/extract.h"
#include "archive/memory_input.h"
#include "common/product.h"
#include "unpack/memory_source.h"
#include "unpack/unpack.h"

// The whole walk over `data` as an archive file, in check mode (nothing is
// written), once without a password and once with one.
inline void DriveArchive(const std::uint8_t* data, std::size_t size) {
  const WalkHost nobody = {};
  const WalkOptions checkOnly = {1, nullptr, nullptr, &nobody};
  for (const char* password : {"", "password"}) {
    MemoryInput memory = {data, size, 0};
    const ArchiveInput archive = InputFromMemory(&memory);
    char folder[kPathSize] = "fuzz-output";
    RunExtraction(&archive, folder, password, &checkOnly);
  }
}

// The decoder alone: the input is split at the byte sequence "ENTRY" into the
// packed data of consecutive entries (the first not solid, the rest solid);
// the first two bytes of each piece, times 64, give its unpacked size, so an
// input can ask for up to 4 MiB per entry.
inline void DriveDecoder(const std::uint8_t* data, std::size_t size) {
  static constexpr char kSeparator[] = "ENTRY";
  constexpr std::size_t kSeparatorLength = sizeof kSeparator - 1;
  auto* state = static_cast<UnpackState*>(std::malloc(sizeof(UnpackState)));
  auto* window = static_cast<std::uint8_t*>(std::calloc(1, kWindowSize));
  MemorySource piece = {};
  StartUnpack(state, window, FromMemory(&piece), {DiscardUnpacked, nullptr});
  std::size_t start = 0;
  for (int solid = 0; start < size; solid = 1) {
    const void* found = memmem(data + start, size - start, kSeparator, kSeparatorLength);
    const std::size_t end = found ? static_cast<const std::uint8_t*>(found) - data : size;
    std::size_t pieceStart = start;
    std::int32_t unpackedSize = 0;
    if (end - pieceStart >= 2) {
      unpackedSize = (data[pieceStart] << 8 | data[pieceStart + 1]) * 64;
      pieceStart += 2;
    }
    piece = {data + pieceStart, end - pieceStart};
    UnpackEntry(state, unpackedSize, solid);
    start = end + kSeparatorLength;
  }
  std::free(window);
  std::free(state);
}
