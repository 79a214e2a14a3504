// An entry's bytes on their way through the walk: packed bytes in (deciphered
// when the entry is encrypted), unpacked bytes out (written and checksummed).
#pragma once
#include <cstdint>

struct ExtractionContext;

// The one source of an entry's packed bytes: at most `count` (a multiple of 16)
// and no further than packedLeft, deciphered when the entry is encrypted with
// cipher version 20 or more. The count placed; 0 when nothing is left.
std::int32_t ReadPackedData(ExtractionContext* context, std::uint8_t* buffer, std::uint32_t count);
// Writes unpacked bytes to the entry's output and keeps the running checksum
// over what was written: the count written, 0 for an entry without output.
std::int32_t WriteUnpacked(ExtractionContext* context, const std::uint8_t* data, std::int32_t count);
// A stored entry: all its packed bytes read, at most unpackedLeft written.
// 0, or kExtractNoCopyBuffer.
std::int32_t CopyStoredEntry(ExtractionContext* context);

// ReadPackedData and WriteUnpacked as the decoder's source and sink; `context`
// is the ExtractionContext.
std::int32_t ReadPackedForDecoder(void* context, std::uint8_t* buffer, std::uint32_t count);
void WriteUnpackedForDecoder(void* context, const std::uint8_t* data, std::uint32_t count);
