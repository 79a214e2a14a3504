/*
 * Packs a time_t into the 32-bit DOS date and time, in local time, and caps build times by
 * SOURCE_DATE_EPOCH. DosTimeOf breaks the time down with the platform's reentrant localtime and
 * clamps it to the DOS range. ClampToSourceDate reads the environment on every call.
 */
#include "tools/mksetup/dos_time.h"

#include <cerrno>
#include <cstdlib>

#include "common/dos_date_time.h"

namespace {

bool LocalTime(std::time_t when, std::tm* out) {
#ifdef _WIN32
  return localtime_s(out, &when) == 0;
#else
  return localtime_r(&when, out) != nullptr;
#endif
}

// The DOS year field has 7 bits, so it holds offsets 0..127 from the epoch year.
constexpr int kDosLastYear = kDosEpochYear + 127;

}  // namespace

std::uint32_t DosTimeOf(std::time_t when) {
  std::tm t{};
  if (!LocalTime(when, &t) || t.tm_year + 1900 < kDosEpochYear)
    return (1u << 5 | 1u) << 16;          // 1 January 1980, 00:00:00
  if (t.tm_year + 1900 > kDosLastYear) {  // 31 December 2107, 23:59:58
    t.tm_year = kDosLastYear - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    // 59 seconds halves to 29, which is stored, so the stamp reads :58.
    t.tm_sec = 59;
  }
  // For example, 15 March 2024 gives (44 << 9) | (3 << 5) | 15, since the year is an offset and
  // months count from 1.
  const std::uint32_t date =
      static_cast<std::uint32_t>((t.tm_year + 1900 - kDosEpochYear) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  // Seconds are halved because the field holds 2-second steps: 37 s is stored as 18 and reads back
  // as 36.
  const std::uint32_t time = static_cast<std::uint32_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
  return date << 16 | time;
}

std::time_t ClampToSourceDate(std::time_t when) {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr || *text == '\0') return when;
  char* end = nullptr;
  errno = 0;
  const long long epoch = std::strtoll(text, &end, 10);
  // Trailing text, an out-of-range number or a negative value leaves `when` unchanged rather than
  // failing.
  if (errno != 0 || *end != '\0' || epoch < 0) return when;
  return static_cast<std::time_t>(epoch) < when ? static_cast<std::time_t>(epoch) : when;
}
