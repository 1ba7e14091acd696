// Wall-clock time, tick counts and the conversions between SYSTEMTIME and
// FILETIME (100-nanosecond intervals since 1 January 1601).
#pragma once

#include "types.h"

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes: UTC = local time + Bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)
#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2

#define ERROR_PRIVILEGE_NOT_HELD 1314L

typedef DWORD MMRESULT;

extern "C" {
TAVAPI void GetLocalTime(LPSYSTEMTIME lpSystemTime);
TAVAPI void GetSystemTime(LPSYSTEMTIME lpSystemTime);
// Changing the clock is not this program's business: both refuse with
// ERROR_PRIVILEGE_NOT_HELD.
TAVAPI BOOL SetLocalTime(const SYSTEMTIME* lpSystemTime);
TAVAPI BOOL SetSystemTime(const SYSTEMTIME* lpSystemTime);
TAVAPI void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// FALSE with ERROR_INVALID_PARAMETER for a field out of range (the day of the
// week is ignored) or a FILETIME beyond the year 30827.
TAVAPI BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
TAVAPI BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
// Local conversions use the time zone's offset at that instant.
TAVAPI BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
TAVAPI BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
TAVAPI BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZone, const SYSTEMTIME* lpUniversalTime,
                                            LPSYSTEMTIME lpLocalTime);
TAVAPI BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* lpTimeZone, const SYSTEMTIME* lpLocalTime,
                                            LPSYSTEMTIME lpUniversalTime);
TAVAPI DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
// -1, 0 or 1.
TAVAPI LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

// Milliseconds since an arbitrary start (the boot of the clock); the 32-bit
// forms wrap after 49.7 days.
TAVAPI DWORD GetTickCount();
TAVAPI ULONGLONG GetTickCount64();
TAVAPI DWORD timeGetTime();
TAVAPI MMRESULT timeBeginPeriod(UINT uPeriod);
TAVAPI MMRESULT timeEndPeriod(UINT uPeriod);
TAVAPI BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
TAVAPI BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
}

// A fixed wall clock for tests: GetLocalTime, GetSystemTime,
// GetSystemTimeAsFileTime and the time classes' GetCurrentTime return this
// UTC instant from now on; null gives the real clock back. Tick counts keep running.
TAVAPI void TavSetClockForTests(const FILETIME* utcNow);
