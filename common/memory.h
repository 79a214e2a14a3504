// Working blocks come from the heap, zero-filled at once.
#pragma once
#include <cstddef>

// A zero-filled block of `nbytes`, or nullptr when none can be had.
void* AllocateZeroed(std::size_t nbytes);
// Releases a block from AllocateZeroed and sets the owning pointer to none.
template <typename T>
void ReleaseBlock(T*& block);
void FreeBlock(void* block);

template <typename T>
void ReleaseBlock(T*& block) {
  FreeBlock(block);
  block = nullptr;
}
