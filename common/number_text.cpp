/*
 * Turns unsigned integers into decimal, fixed eight-digit hexadecimal or two-digit text in caller
 * buffers, writing each digit by hand.
 */
#include "common/number_text.h"

int FormatDecimal(std::uint64_t value, char* text) {
  char reversed[kDecimalTextSize];
  int length = 0;
  // The do-while writes one digit even for zero, so 0 gives "0" with length 1. Digits come out
  // lowest first: 120 collects '0','2','1', and the loop below reverses them.
  do {
    reversed[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
  text[length] = '\0';
  return length;
}

void FormatHex32(std::uint32_t value, char* text) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  text[8] = '\0';
}

void FormatTwoDigits(int value, char* text) {
  // The extra % 10 keeps the tens place a digit above 99; no terminator is written.
  text[0] = static_cast<char>('0' + value / 10 % 10);
  text[1] = static_cast<char>('0' + value % 10);
}
