// MS-DOS time stamps as archives store them: the date in the high 16 bits, the
// time in the low 16 bits, local time, two-second steps.
#pragma once
#include <cstdint>

inline constexpr int kDosEpochYear = 1980;  // the year of date 0

struct DosDateTime {
  int year;    // 1980..2107
  int month;   // 1..12 in a valid stamp
  int day;     // 1..31 in a valid stamp
  int hour;
  int minute;
  int second;  // even
};

// The fields of a stamp as stored; nothing is checked or normalised.
DosDateTime DecodeDosDateTime(std::uint32_t dosDateTime);
