// Conversions shared by the time functions and the time classes of the
// platform. A FILETIME count is 100-nanosecond intervals since 1601-01-01.
#pragma once

#include "../win/time.h"

#include <cstdint>
#include <ctime>

namespace tav {

constexpr int64_t kTicksPerSecond = 10000000;
// 1601-01-01 to 1970-01-01 in 100-nanosecond intervals.
constexpr int64_t kUnixEpochTicks = 116444736000000000LL;

inline int64_t FileTimeTicks(const FILETIME& ft) {
  return (int64_t)(((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime);
}
inline FILETIME TicksToFileTime(int64_t ticks) {
  FILETIME ft;
  ft.dwLowDateTime = (DWORD)((uint64_t)ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = (DWORD)((uint64_t)ticks >> 32);
  return ft;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
TAVAPI int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d);
TAVAPI void CivilFromDays(int64_t days, int& y, unsigned& m, unsigned& d);
TAVAPI int DaysInMonth(int year, int month);

// The wall clock now, as UTC ticks (the test clock when one is set).
TAVAPI int64_t NowUtcTicks();
// Seconds east of UTC of the local time zone at that UTC instant.
TAVAPI long LocalOffsetAt(time_t utc);
// The UTC instant of a local wall-clock time (a time in a gap moves forward).
TAVAPI time_t LocalToUtc(int64_t localSeconds);

}  // namespace tav
