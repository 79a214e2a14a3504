// The RAR 2.0 decoder: bit input, Huffman tables, and the LZ block decoder over
// the 1 MiB window.
#pragma once
#include <cstdint>

struct ExtractionContext;

// Decodes the current entry from ReadPackedData into WriteUnpacked. `solid`
// nonzero continues the previous entry's window, distances and tables.
void UnpackEntry(ExtractionContext* context, std::uint8_t* window, int solid);
