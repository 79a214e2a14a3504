// Local time through the C library.
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>

void OsGetLocalTime(LocalTime* now) {
  timeval exact;
  // A single reading gives both the seconds and microseconds, so the milliseconds (for example,
  // 123456 µs gives 123) belong to that second.
  gettimeofday(&exact, nullptr);
  std::tm local;
  // tm counts years from 1900 and months from 0.
  localtime_r(&exact.tv_sec, &local);
  *now = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(exact.tv_usec / 1000)};
}
