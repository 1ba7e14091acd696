/*
 * Converts between calendar dates, 100-nanosecond tick counts since 1601 and Unix seconds, and
 * builds the Win32 time calls on those conversions. Wall-clock calls start at NowUtcTicks, which
 * reads the system clock unless a test has fixed it through two shared atomics. SYSTEMTIME values
 * pass through TicksToSystemTime and SystemTimeToTicks, which check ranges, while zone offsets
 * come from the C library. The tick-count and performance-counter calls use a separate monotonic
 * clock, so a fixed test clock does not stop them.
 */
#include <windows.h>

#include <tav/timeconv.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>

namespace tav {

// Counts days from 1970-01-01. The year is taken to start in March, so the leap day falls at its
// end and month lengths follow one formula. 1970-01-01 becomes year 1969, month index 10: era 4,
// yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 first to round down: y =
  // -1 gives era -1 and yoe 399, keeping yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = (unsigned)(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (int64_t)doe - 719468;
}

// Inverse of DaysFromCivil. Day 0 becomes 719468, which gives era 4, doe 135080, yoe 369, doy 306
// and mp 10, and so 1 January; the year gains one because January and February belong to the
// March-based year before.
void CivilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = (unsigned)(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = (int)((int64_t)yoe + era * 400 + (m <= 2));
}

// Gives 0 for a month outside 1 to 12, so a caller comparing a day with the result rejects that
// month as well. February has 29 days in 2000 but 28 in 1900.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}

namespace {
// While g_fixed is true, g_fixedTicks replaces the wall clock for all threads.
std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_fixedTicks{0};
}  // namespace

int64_t NowUtcTicks() {
  if (g_fixed.load()) return g_fixedTicks.load();
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return kUnixEpochTicks + (int64_t)ts.tv_sec * kTicksPerSecond + ts.tv_nsec / 100;
}

// Seconds to add to UTC to get local time at that instant, daylight saving included; 0 if the
// library cannot convert the time.
long LocalOffsetAt(time_t utc) {
  tm local;
  if (!localtime_r(&utc, &local)) return 0;
  return local.tm_gmtoff;
}

// Takes local wall time counted as if it were UTC. gmtime_r splits it into fields without shifting
// them, and mktime then reads those fields as local time.
time_t LocalToUtc(int64_t localSeconds) {
  time_t t = (time_t)localSeconds;
  tm parts;
  gmtime_r(&t, &parts);
  // A negative value lets mktime work out whether daylight saving applies; the 0 left by gmtime_r
  // would claim standard time.
  parts.tm_isdst = -1;
  time_t utc = mktime(&parts);
  // mktime returns -1 both for failure and for the real instant one second before the epoch, so
  // that result is worked out from the offset instead.
  if (utc == (time_t)-1) return (time_t)(localSeconds - LocalOffsetAt(t));
  return utc;
}

}  // namespace tav

void TavSetClockForTests(const FILETIME* utcNow) {
  if (utcNow) {
    // The ticks are stored before the flag, so a thread that sees the flag set also sees the new
    // time.
    tav::g_fixedTicks.store(tav::FileTimeTicks(*utcNow));
    tav::g_fixed.store(true);
  } else {
    tav::g_fixed.store(false);
  }
}

namespace {

// The last FILETIME value a SYSTEMTIME can show: 30827-12-31 23:59:59.999.
constexpr int64_t kMaxTicks = 0x7FFFFFFFFFFFFFFFLL;

// Splits ticks into whole days and a remainder within the day. On false, nothing has been written
// to st.
bool TicksToSystemTime(int64_t ticks, SYSTEMTIME* st) {
  if (ticks < 0 || ticks > kMaxTicks) return false;
  int64_t days = ticks / (86400 * tav::kTicksPerSecond);
  int64_t rest = ticks % (86400 * tav::kTicksPerSecond);
  int y;
  unsigned m, d;
  const int64_t days1601To1970 = 134774;
  tav::CivilFromDays(days - days1601To1970, y, m, d);
  // Tick counts that fit in 63 bits still reach into year 30828, so the year is checked after the
  // conversion.
  if (y > 30827) return false;
  st->wYear = (WORD)y;
  st->wMonth = (WORD)m;
  st->wDay = (WORD)d;
  // Sunday is 0. Day 0 gives 1, Monday; 1970-01-01 is day 134774 and gives 134775 % 7 = 4,
  // Thursday.
  st->wDayOfWeek = (WORD)((days + 1) % 7);  // 1601-01-01 was a Monday
  int64_t ms = rest / 10000;
  st->wHour = (WORD)(ms / 3600000);
  st->wMinute = (WORD)(ms / 60000 % 60);
  st->wSecond = (WORD)(ms / 1000 % 60);
  st->wMilliseconds = (WORD)(ms % 1000);
  return true;
}

// Checks each field it uses before converting; wDayOfWeek is ignored. A second of 60 is refused,
// and so is 29 February in a common year.
bool SystemTimeToTicks(const SYSTEMTIME* st, int64_t* ticks) {
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > tav::DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
      st->wSecond > 59 || st->wMilliseconds > 999)
    return false;
  const int64_t days1601To1970 = 134774;
  int64_t days = tav::DaysFromCivil(st->wYear, st->wMonth, st->wDay) + days1601To1970;
  int64_t ms = (((int64_t)st->wHour * 60 + st->wMinute) * 60 + st->wSecond) * 1000 + st->wMilliseconds;
  *ticks = days * 86400 * tav::kTicksPerSecond + ms * 10000;
  return true;
}

// Rounds down rather than toward zero, so one tick before the Unix epoch gives second -1, not 0.
time_t TicksToUnix(int64_t ticks) {
  int64_t t = ticks - tav::kUnixEpochTicks;
  return (time_t)(t >= 0 ? t / tav::kTicksPerSecond : -((-t + tav::kTicksPerSecond - 1) / tav::kTicksPerSecond));
}

int64_t MonotonicNanos() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

}  // namespace

extern "C" {

void GetSystemTime(LPSYSTEMTIME st) {
  if (st) TicksToSystemTime(tav::NowUtcTicks(), st);
}

// The clock is read once, so the offset belongs to the same instant that is shown.
void GetLocalTime(LPSYSTEMTIME st) {
  if (!st) return;
  int64_t utc = tav::NowUtcTicks();
  TicksToSystemTime(utc + (int64_t)tav::LocalOffsetAt(TicksToUnix(utc)) * tav::kTicksPerSecond, st);
}

// The system clock cannot be changed through this layer: both setters fail with a
// missing-privilege error whatever they are given.
BOOL SetLocalTime(const SYSTEMTIME*) {
  SetLastError(ERROR_PRIVILEGE_NOT_HELD);
  return FALSE;
}

BOOL SetSystemTime(const SYSTEMTIME*) {
  SetLastError(ERROR_PRIVILEGE_NOT_HELD);
  return FALSE;
}

void GetSystemTimeAsFileTime(LPFILETIME ft) {
  if (ft) *ft = tav::TicksToFileTime(tav::NowUtcTicks());
}

// ft is written after the fields have passed the checks, so a failed call leaves it unchanged.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
  int64_t ticks;
  if (!st || !ft || !SystemTimeToTicks(st, &ticks)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *ft = tav::TicksToFileTime(ticks);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
  if (!ft || !st || !TicksToSystemTime(tav::FileTimeTicks(*ft), st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

// Uses the offset in force at the given time, not today's, so a summer time converts with the
// summer offset even in winter.
BOOL FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local) {
  if (!ft || !local) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t utc = tav::FileTimeTicks(*ft);
  *local = tav::TicksToFileTime(utc + (int64_t)tav::LocalOffsetAt(TicksToUnix(utc)) * tav::kTicksPerSecond);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft) {
  if (!local || !ft) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t ticks = tav::FileTimeTicks(*local);
  int64_t rel = ticks - tav::kUnixEpochTicks;
  // Rounds down so that frac stays within 0 to 9999999 before 1970 too: rel = -1 gives secs = -1
  // and frac = 9999999. LocalToUtc works in whole seconds, and frac is added back afterwards.
  int64_t secs = rel >= 0 ? rel / tav::kTicksPerSecond : -((-rel + tav::kTicksPerSecond - 1) / tav::kTicksPerSecond);
  int64_t frac = rel - secs * tav::kTicksPerSecond;
  time_t utc = tav::LocalToUtc(secs);
  *ft = tav::TicksToFileTime(tav::kUnixEpochTicks + (int64_t)utc * tav::kTicksPerSecond + frac);
  return TRUE;
}

// Derives the zone by comparing the offsets at the start of January and July of the current local
// year. The transition dates stay zero.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tz) {
  if (!tz) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  // Also ends the names: copyName writes at most 31 characters and no terminator of its own.
  std::memset(tz, 0, sizeof *tz);
  time_t now = TicksToUnix(tav::NowUtcTicks());
  tm local;
  localtime_r(&now, &local);
  // The standard offset is the smaller of January's and July's.
  int year = local.tm_year + 1900;
  auto offsetOn = [&](int month) {
    time_t t = (time_t)(tav::DaysFromCivil(year, month, 1) * 86400);
    return tav::LocalOffsetAt(t);
  };
  long jan = offsetOn(1), jul = offsetOn(7);
  long standard = jan < jul ? jan : jul;
  long daylight = jan < jul ? jul : jan;
  // Windows counts bias as UTC minus local, in minutes, the reverse sign of tm_gmtoff. Offsets of
  // 3600 and 7200 seconds give Bias -60 and DaylightBias -60.
  tz->Bias = (LONG)(-standard / 60);
  tz->StandardBias = 0;
  tz->DaylightBias = (LONG)(-(daylight - standard) / 60);
  auto copyName = [](WCHAR* out, const char* name) {
    for (int i = 0; name && name[i] && i < 31; ++i) out[i] = (WCHAR)(unsigned char)name[i];
  };
  tzset();
  copyName(tz->StandardName, tzname[0]);
  copyName(tz->DaylightName, tzname[1]);
  // Equal offsets mean no daylight saving was found, which Windows reports as unknown.
  if (jan == jul) return TIME_ZONE_ID_UNKNOWN;
  return local.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

// Only the fixed biases of the given zone are used (no transition dates).
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* tz, const SYSTEMTIME* utc, LPSYSTEMTIME local) {
  // Without a zone, the machine's own rules apply through the FILETIME calls, which also check the
  // pointers and set the error.
  if (!tz) {
    FILETIME ft, lft;
    return SystemTimeToFileTime(utc, &ft) && FileTimeToLocalFileTime(&ft, &lft) && FileTimeToSystemTime(&lft, local);
  }
  int64_t ticks;
  if (!utc || !local || !SystemTimeToTicks(utc, &ticks)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Local time is UTC minus the bias: a Bias of -60 adds an hour. DaylightBias is not applied,
  // even for a summer date.
  ticks -= (int64_t)(tz->Bias + tz->StandardBias) * 60 * tav::kTicksPerSecond;
  if (!TicksToSystemTime(ticks, local)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* tz, const SYSTEMTIME* local, LPSYSTEMTIME utc) {
  if (!tz) {
    FILETIME lft, ft;
    return SystemTimeToFileTime(local, &lft) && LocalFileTimeToFileTime(&lft, &ft) && FileTimeToSystemTime(&ft, utc);
  }
  int64_t ticks;
  if (!local || !utc || !SystemTimeToTicks(local, &ticks)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The opposite sign to the call above, so the two undo each other for the same zone.
  ticks += (int64_t)(tz->Bias + tz->StandardBias) * 60 * tav::kTicksPerSecond;
  if (!TicksToSystemTime(ticks, utc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

// Joins the halves as unsigned 64-bit values, so the high part decides first. Both pointers must
// be valid.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  uint64_t x = ((uint64_t)a->dwHighDateTime << 32) | a->dwLowDateTime;
  uint64_t y = ((uint64_t)b->dwHighDateTime << 32) | b->dwLowDateTime;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Keeps the low 32 bits of the millisecond count, which wrap to 0 after about 49.7 days; callers
// should compare times by unsigned subtraction.
DWORD GetTickCount() { return (DWORD)GetTickCount64(); }
ULONGLONG GetTickCount64() { return (ULONGLONG)(MonotonicNanos() / 1000000); }
DWORD timeGetTime() { return GetTickCount(); }
MMRESULT timeBeginPeriod(UINT) { return 0; }
MMRESULT timeEndPeriod(UINT) { return 0; }

// One count is one nanosecond, so QueryPerformanceFrequency must keep reporting 1000000000.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = MonotonicNanos();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* freq) {
  if (!freq) return FALSE;
  freq->QuadPart = 1000000000LL;
  return TRUE;
}

}  // extern "C"
