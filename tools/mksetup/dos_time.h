// File times as the archive stores them: a DOS date and time in local time.
#pragma once
#include <cstdint>
#include <ctime>

// The DOS date (high 16 bits) and time (low 16 bits) of `when` in local time,
// clamped to the years DOS stamps can hold (1980..2107).
std::uint32_t DosTimeOf(std::time_t when);
// `when`, or SOURCE_DATE_EPOCH when that is set and earlier, so that rebuilt
// archives come out byte for byte the same.
std::time_t ClampToSourceDate(std::time_t when);
