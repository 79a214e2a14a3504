// The name of an entry on a system whose file names are UTF-8.
#pragma once
#include <cstddef>

struct ExtractionContext;

// Writes the current entry's name as UTF-8 ('\' between folders, NUL at the
// end) into `out` (`size` bytes): the Unicode form when the header carries one
// (flag 0x0200), else the 8-bit name read as Windows code page 1252, whose
// printable Latin-1 part is what `mksetup pack` stores. 0, or 1 when the name
// does not fit `out`.
int EntryNameAsUtf8(const ExtractionContext* context, char* out, std::size_t size);
