// Where a parsed stretch of commands should start new tables: a new table set
// costs its own bits, so a block is split only where the symbol statistics
// change enough that codes fitted to each part save more than that.
#pragma once
#include <cstddef>
#include <vector>

#include "pack/lz_command.h"

// Command indices at which blocks start, ascending, the first one 0, and
// the symbol statistics of each block.
void SplitIntoBlocks(const std::vector<LzCommand>& commands, std::vector<std::size_t>* starts,
                     std::vector<SymbolCounts>* blockCounts);

// Code lengths for the counts of one block, the new-table marker kept codable.
void BuildBlockCode(const SymbolCounts* counts, BlockCode* code);
