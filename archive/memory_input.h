// An archive whose bytes are in memory, as the reader's input: for callers that
// hold the whole file (fuzz targets, tests).
#pragma once
#include <cstddef>
#include <cstdint>

#include "archive/archive_input.h"

struct MemoryInput {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t position;  // may lie past the end after a seek; reads there give 0
};

ArchiveInput InputFromMemory(MemoryInput* memory);
