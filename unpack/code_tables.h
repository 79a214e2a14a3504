// The constant code tables of the LZ block format: what a length class, a
// distance class or a short-distance symbol stands for. Shared by the decoder
// and the compressor.
#pragma once
#include <cstdint>

inline constexpr int kLengthClasses = 28;
inline constexpr int kDistanceClasses = 48;
inline constexpr int kShortDistanceClasses = 8;

// Main-table symbols.
inline constexpr std::uint32_t kLiteralSymbols = 256;    // 0..255: the byte itself
inline constexpr std::uint32_t kRepeatLastSymbol = 256;  // last copy again
inline constexpr std::uint32_t kOldDistanceSymbol = 257; // 257..260: one of the last four distances
inline constexpr std::uint32_t kShortCopySymbol = 261;   // 261..268: length 2, own distance class
inline constexpr std::uint32_t kNewTablesSymbol = 269;   // a table set follows
inline constexpr std::uint32_t kCopySymbol = 270;        // 270..297: length class, then a distance
// A multimedia channel's symbol that announces a new table set.
inline constexpr std::uint32_t kChannelNewTablesSymbol = 256;

// A length class k stands for LengthBase[k] plus LengthBits[k] extra bits.
inline constexpr std::uint8_t kLengthBase[kLengthClasses] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
inline constexpr std::uint8_t kLengthBits[kLengthClasses] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// A distance is DistanceBase[d] + 1 + DistanceBits[d] extra bits: 1 .. 1 MiB.
inline constexpr std::uint32_t kDistanceBase[kDistanceClasses] = {
    0,      1,      2,      3,      4,      6,      8,      12,     16,     24,     32,     48,
    64,     96,     128,    192,    256,    384,    512,    768,    1024,   1536,   2048,   3072,
    4096,   6144,   8192,   12288,  16384,  24576,  32768,  49152,  65536,  98304,  131072, 196608,
    262144, 327680, 393216, 458752, 524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040};
inline constexpr std::uint8_t kDistanceBits[kDistanceClasses] = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10,
    11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};

// Symbols 261..268: distances 1..256 with a copy length of 2.
inline constexpr std::uint8_t kShortDistanceBase[kShortDistanceClasses] = {0, 4, 8, 16, 32, 64, 128, 192};
inline constexpr std::uint8_t kShortDistanceBits[kShortDistanceClasses] = {2, 2, 3, 4, 5, 6, 6, 6};

// Copies at these distances or beyond are one byte longer than their code says
// (each threshold adds one); old-distance copies also count kNearDistance.
inline constexpr std::uint32_t kFarDistance = 0x40000;
inline constexpr std::uint32_t kMidDistance = 0x2000;
inline constexpr std::uint32_t kNearDistance = 0x101;

inline constexpr std::uint32_t kCopyMinLength = 3;        // added to a copy's length class
inline constexpr std::uint32_t kOldCopyMinLength = 2;     // added to an old-distance copy's class
inline constexpr std::uint32_t kShortCopyLength = 2;

// The longest single copy: the top length class with all extra bits set, plus
// both distance adjustments (or the three of an old-distance copy).
inline constexpr std::uint32_t kMaxCopyLength = 224 + 31 + kCopyMinLength + 2;
static_assert(kMaxCopyLength == 260 && 224 + 31 + kOldCopyMinLength + 3 == kMaxCopyLength);
