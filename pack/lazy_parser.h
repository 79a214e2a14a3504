// The fast levels' parse: at each position the best copy the hash chains and
// the four old distances offer, weighed by the current prices against coding
// its bytes as literals; with one step of lookahead, a copy is put off by a
// literal when the next position offers a better one.
#pragma once
#include <cstdint>
#include <vector>

#include "pack/lz_command.h"
#include "pack/match_finder.h"
#include "pack/symbol_costs.h"

// Parses [start, end) of the finder's stream from `history`; appends the
// commands and leaves `history` as the decoder will have it after them.
// `lookahead`: 0 greedy, 1 lazy.
void LazyParseRange(MatchFinder* finder, std::uint32_t start, std::uint32_t end, const SymbolCosts* costs,
                    int lookahead, CopyHistory* history, std::vector<LzCommand>* commands);
