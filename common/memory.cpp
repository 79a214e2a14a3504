/*
 * Gets zero-filled heap blocks from calloc and releases them with free.
 */
#include "common/memory.h"

#include <cstdlib>

void* AllocateZeroed(std::size_t nbytes) { return std::calloc(1, nbytes); }

void FreeBlock(void* block) { std::free(block); }
