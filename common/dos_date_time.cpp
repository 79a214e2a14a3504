/*
 * Splits a stamp into its stored bit fields: a seven-bit year offset from 1980, four-bit month,
 * five-bit day, then hour, minute and halved seconds.
 */
#include "common/dos_date_time.h"

DosDateTime DecodeDosDateTime(std::uint32_t dosDateTime) {
  const std::uint32_t date = dosDateTime >> 16;
  const std::uint32_t time = dosDateTime & 0xFFFF;
  return {kDosEpochYear + static_cast<int>((date >> 9) & 0x7F), static_cast<int>((date >> 5) & 0x0F),
          static_cast<int>(date & 0x1F),                         static_cast<int>((time >> 11) & 0x1F),
          static_cast<int>((time >> 5) & 0x3F),                  static_cast<int>(time & 0x1F) * 2};
}
