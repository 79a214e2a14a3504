// Numbers as text without the formatted-output library, which would add a
// quarter to the size of the setup program.
#pragma once
#include <cstdint>

// Room for any 64-bit value in decimal and its terminator.
inline constexpr int kDecimalTextSize = 21;
// Eight hexadecimal digits and a terminator.
inline constexpr int kHexTextSize = 9;

// `value` in decimal into `text` (kDecimalTextSize bytes); returns the length.
int FormatDecimal(std::uint64_t value, char* text);
// `value` as eight upper-case hexadecimal digits into `text` (kHexTextSize bytes).
void FormatHex32(std::uint32_t value, char* text);
// `value` (0..99) as two digits, with a leading zero.
void FormatTwoDigits(int value, char* text);
