// The 1 MiB sliding window: copies inside it and hand-out of finished bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "unpack/code_tables.h"
#include "unpack/unpack_state.h"

// The decoder flushes when fewer than this many bytes of room are left in front
// of the write position. One step writes at most kMaxCopyLength (260) bytes, so
// the write position never reaches a byte that has not been handed out.
inline constexpr std::uint32_t kFlushMargin = 270;
static_assert(kFlushMargin > kMaxCopyLength);

// True when the room in front of unpackPos has fallen below kFlushMargin.
// Equal positions mean everything is handed out, which leaves the whole window.
inline bool WindowNeedsFlush(std::uint32_t flushedPos, std::uint32_t unpackPos) {
  return ((flushedPos - unpackPos) & kWindowMask) < kFlushMargin && flushedPos != unpackPos;
}

template <typename Piece>
inline void CopyPiece(std::uint8_t* target, const std::uint8_t* source) {
  Piece piece;
  std::memcpy(&piece, source, sizeof piece);
  std::memcpy(target, &piece, sizeof piece);
}

// Copies `length` bytes, 2 or more, between ranges that do not overlap, in
// pieces that may overlap each other inside the target (never past its end).
inline void CopyApart(std::uint8_t* target, const std::uint8_t* source, std::uint32_t length) {
  if (length <= 8) {
    // Most copies are this short, and their lengths follow no pattern: four
    // 2-byte pieces at 0, 2, 4 and 6, each pulled back to end by `length`,
    // cover every length from 2 to 8 without a branch on it.
    const std::uint32_t lastPiece = length - 2;
    for (std::uint32_t at : {0u, 2u, 4u, 6u}) {
      const std::uint32_t piece = at < lastPiece ? at : lastPiece;
      CopyPiece<std::uint16_t>(target + piece, source + piece);
    }
    return;
  }
  for (std::uint32_t done = 0; done + 8 < length; done += 8) CopyPiece<std::uint64_t>(target + done, source + done);
  CopyPiece<std::uint64_t>(target + length - 8, source + length - 8);
}

// The piece of the over-running copy: 16 bytes, which the compiler moves in one
// vector register where the target has them.
struct OverCopyPiece {
  std::uint64_t low, high;
};
inline constexpr std::uint32_t kOverCopyPiece = sizeof(OverCopyPiece);
static_assert(kOverCopyPiece == 16);

// Copies `length` bytes from `source` in `Piece`s, each read whole before it
// is written; the kOverCopyPiece bytes past the end, which the last piece may
// run into, are read first and put back after. The caller has checked that the
// source lies at least one piece back, wholly in front of the target, or past
// it, where each piece reads ahead of what the pieces before it wrote.
template <typename Piece>
inline void OverCopy(std::uint8_t* target, const std::uint8_t* source, std::uint32_t length) {
  std::uint8_t* const end = target + length;
  OverCopyPiece beyond;
  std::memcpy(&beyond, end, sizeof beyond);
  do {
    CopyPiece<Piece>(target, source);
    target += sizeof(Piece);
    source += sizeof(Piece);
  } while (target < end);
  std::memcpy(end, &beyond, sizeof beyond);
}

// window[to + i] = window[to + i - distance] for i = 0 .. length - 1, one byte
// after the other (so a distance below the length repeats the last `distance`
// bytes), all positions taken modulo the window size.
inline void CopyWindowBytes(std::uint8_t* window, std::uint32_t to, std::uint32_t distance,
                            std::uint32_t length) {
  // Neither range across the window's end, pieces included, and the source 16
  // or more bytes back, wholly in front of the target, or (the window having
  // wrapped) past it in the buffer, where each piece reads ahead of what the
  // pieces before it wrote: 16-byte pieces, each read whole before it is
  // written, none reading what the copy writes. The last piece may run up to
  // 15 bytes past the copy's end, into the oldest bytes of the window, which a
  // later copy may still read; the 16 bytes there are read first and put back
  // after. Each test is one comparison: a sixth of real copies are less than 16
  // bytes back and a twentieth reach back past the buffer's start, with no
  // pattern to which, and a branch apiece would guess wrong on them.
  std::uint32_t from = (to - distance) & kWindowMask;
  const std::uint32_t further = from > to ? from : to;
  if (further + length + kOverCopyPiece <= kWindowSize &&
      distance >= (length < kOverCopyPiece ? length : kOverCopyPiece)) {
    OverCopy<OverCopyPiece>(window + to, window + from, length);
    return;
  }
  // A source 8 to 15 bytes back that overlaps the target goes the same way in
  // 8-byte pieces.
  if (distance >= sizeof(std::uint64_t) && distance <= to && to + length + kOverCopyPiece <= kWindowSize) {
    OverCopy<std::uint64_t>(window + to, window + from, length);
    return;
  }
  const bool wraps = to + length > kWindowSize || from + length > kWindowSize;
  // Source and target apart (the usual case): the byte order does not matter.
  if (!wraps && distance >= length && length >= 2 && kWindowSize - distance >= length) {
    CopyApart(window + to, window + from, length);
    return;
  }
  // A source behind the target and 8 or more bytes back: each 8-byte piece is
  // read whole before it is written, and no piece reads what it writes.
  if (!wraps && distance >= 8 && from < to) {
    std::uint8_t* target = window + to;
    const std::uint8_t* source = window + from;
    for (; length >= 8; length -= 8, target += 8, source += 8) CopyPiece<std::uint64_t>(target, source);
    while (length-- > 0) *target++ = *source++;
    return;
  }
  if (distance == 1 && to != 0 && !wraps) {
    std::memset(window + to, window[to - 1], length);
    return;
  }
  for (; length > 0; --length) {
    window[to] = window[from];
    to = (to + 1) & kWindowMask;
    from = (from + 1) & kWindowMask;
  }
}

// The reset at the start of an entry: always the bit position; for an entry
// that is not solid also the window, the distances and the previous lengths.
void ResetDecoder(UnpackState* state, int solid);
// Hands the bytes from flushedPos up to unpackPos to the sink.
void FlushWindow(UnpackState* state);
