/*
 * Checks the Win32 time calls against fixed expectations: calendar and FILETIME conversion,
 * comparison, zone conversion, a settable clock and the tick counters. St builds the calendar
 * inputs and Ticks flattens a FILETIME into one integer, so a whole instant can be compared at
 * once. Tests whose result depends on the zone hold a TimeZoneScope for their duration. The scope
 * changes TZ for the whole process, so such a test must not overlap with other code that reads the
 * zone.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

SYSTEMTIME St(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

// The cast comes before the shift because a 32-bit shift of a 32-bit DWORD is undefined. A low
// part of 5 and a high part of 1 give 4294967301.
ULONGLONG Ticks(const FILETIME& ft) { return ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime; }

class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // Copied at once, since the setenv below may invalidate the pointer getenv returned.
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZoneScope() {
    // had_ tells a TZ that was unset from one that was set but empty, so each comes back as it
    // was.
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_;
  std::string old_;
};

}  // namespace

TEST(Time, SystemTimeFileTimeRoundTripsKnownInstants) {
  // Ticks are 100 ns units from the start of 1601 in UTC; the 250 ms of the leap-day case add
  // 2500000 of them. St leaves wDayOfWeek at 0, so the expected weekday has its own column.
  const struct {
    SYSTEMTIME st;
    ULONGLONG ticks;
    WORD dayOfWeek;
  } cases[] = {
      {St(1601, 1, 1), 0ULL, 1},                                  // Monday
      {St(1970, 1, 1), 116444736000000000ULL, 4},                 // Thursday
      {St(2000, 2, 29, 12, 30, 15, 250), 125963010152500000ULL, 2},  // leap day
      {St(2026, 12, 31, 23, 59, 59, 999), 134432351999990000ULL, 4},
  };
  for (const auto& c : cases) {
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << c.st.wYear;
    EXPECT_EQ(Ticks(ft), c.ticks) << c.st.wYear;
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wMinute, c.st.wMinute);
    EXPECT_EQ(back.wSecond, c.st.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.st.wYear;
  }
}

TEST(Time, InvalidFieldsAreRefused) {
  const SYSTEMTIME bad[] = {St(1600, 12, 31), St(2023, 2, 29), St(2024, 13, 1), St(2024, 0, 1),
                            St(2024, 4, 31),  St(2024, 1, 0),  St(2024, 1, 1, 24), St(2024, 1, 1, 0, 60),
                            St(2024, 1, 1, 0, 0, 60), St(2024, 1, 1, 0, 0, 0, 1000)};
  for (const auto& st : bad) {
    FILETIME ft{};
    // Clears the code left by the previous case, which would otherwise satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  }
  FILETIME huge{0xFFFFFFFFu, 0x80000000u};
  SYSTEMTIME st;
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
}

TEST(Time, CompareFileTime) {
  FILETIME a{5, 1}, b{4, 2}, c{5, 1};
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &c), 0);
}

TEST(Time, LocalConversionsFollowTheZoneAtThatInstant) {
  // POSIX offsets count westward, so CET-1 is one hour ahead of UTC. Noon UTC becomes 13:00 in
  // January and 14:00 in July.
  TimeZoneScope tz("CET-1CEST,M3.5.0,M10.5.0/3");  // no tzdata needed
  SYSTEMTIME winter = St(2024, 1, 15, 12), summer = St(2024, 7, 15, 12);
  FILETIME ft, local, back;
  SYSTEMTIME out;

  ASSERT_TRUE(SystemTimeToFileTime(&winter, &ft));
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  FileTimeToSystemTime(&local, &out);
  EXPECT_EQ(out.wHour, 13);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
  EXPECT_EQ(Ticks(back), Ticks(ft));

  ASSERT_TRUE(SystemTimeToFileTime(&summer, &ft));
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  FileTimeToSystemTime(&local, &out);
  EXPECT_EQ(out.wHour, 14);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
  EXPECT_EQ(Ticks(back), Ticks(ft));

  TIME_ZONE_INFORMATION info;
  EXPECT_NE(GetTimeZoneInformation(&info), TIME_ZONE_ID_INVALID);
  EXPECT_EQ(info.Bias, -60);
  EXPECT_EQ(info.DaylightBias, -60);
}

TEST(Time, TestClockFixesTheWallClock) {
  TimeZoneScope tz("UTC0");
  SYSTEMTIME fixed = St(2025, 3, 9, 8, 7, 6, 5);
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&fixed, &ft));
  TavSetClockForTests(&ft);
  SYSTEMTIME now, local;
  GetSystemTime(&now);
  GetLocalTime(&local);
  FILETIME nowFt;
  GetSystemTimeAsFileTime(&nowFt);
  // The readings are all taken by now, so the real clock returns before they are checked.
  TavSetClockForTests(nullptr);
  EXPECT_EQ(now.wYear, 2025);
  EXPECT_EQ(now.wMonth, 3);
  EXPECT_EQ(now.wDay, 9);
  EXPECT_EQ(now.wDayOfWeek, 0);  // a Sunday
  EXPECT_EQ(now.wMilliseconds, 5);
  EXPECT_EQ(local.wHour, 8);
  EXPECT_EQ(Ticks(nowFt), Ticks(ft));

  GetSystemTime(&now);
  EXPECT_GE(now.wYear, 2024);  // the real clock again
}

TEST(Time, TickCountsAdvanceAndSettingTheClockIsRefused) {
  ULONGLONG t0 = GetTickCount64();
  LARGE_INTEGER c0, c1, f;
  QueryPerformanceCounter(&c0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ULONGLONG t1 = GetTickCount64();
  QueryPerformanceCounter(&c1);
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  EXPECT_GE(t1 - t0, 19u);
  // Multiplying before dividing keeps the milliseconds that integer division would drop.
  EXPECT_GE((c1.QuadPart - c0.QuadPart) * 1000 / f.QuadPart, 19);
  EXPECT_LE(timeGetTime() - GetTickCount(), 1000u);

  SYSTEMTIME st = St(2020, 1, 1);
  EXPECT_FALSE(SetLocalTime(&st));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PRIVILEGE_NOT_HELD);
}
