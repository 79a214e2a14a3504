// The archive as a list of file entries: found in its input, then one file
// header after the other.
#pragma once
#include <cstdint>

struct ExtractionContext;

// Finds the archive in context->archive (which stands at its start), notes
// where it must end, and steps over the main header: 0, or kExtractNoArchive.
// A damaged main header sets context->damage.
std::int32_t FindArchive(ExtractionContext* context);
// The next file header, stepping over sub-blocks: bytes read, 0 at the end
// of the archive or when context->damage is set.
// The input is left after the name; the entry's data ends at nextBlock.
std::int32_t ReadNextEntry(ExtractionContext* context);
