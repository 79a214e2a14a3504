// Local time through Win32.
#include "platform/clock.h"

#include <windows.h>

// Copies every field of the Win32 local time, milliseconds included, into the platform-neutral
// LocalTime.
void OsGetLocalTime(LocalTime* now) {
  SYSTEMTIME time;
  GetLocalTime(&time);
  *now = {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
          time.wMilliseconds};
}
