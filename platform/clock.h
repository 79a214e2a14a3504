// The local wall-clock time, for time stamps in the install log.
#pragma once

struct LocalTime {
  int year;         // four digits
  int month;        // 1..12
  int day;          // 1..31
  int hour;         // 0..23
  int minute;       // 0..59
  int second;       // 0..59
  int millisecond;  // 0..999
};

void OsGetLocalTime(LocalTime* now);
