/*
 * Checks the date and time classes: CTime and CTimeSpan, which count whole seconds, and
 * COleDateTime and COleDateTimeSpan, which keep a day count as a double together with a status.
 * The fixture fixes the time zone before a test and clears the test clock after it, so expected
 * local hours do not depend on the machine. Values are built from parts, system structures, raw
 * numbers or text, then compared field by field or as formatted text.
 */
#include <afx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Every test here runs in Central European time (no tzdata needed).
class MfcTime : public ::testing::Test {
 protected:
  void SetUp() override {
    // POSIX writes the offset with the sign reversed, so CET-1 is UTC+1, and CEST is one hour
    // more. Summer time runs from the last Sunday in March to 03:00 on the last Sunday in October.
    // The C library takes up the change through tzset.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  // Runs after a failed assertion too, so a clock set by one test does not reach the next.
  void TearDown() override { TavSetClockForTests(nullptr); }
};

// Cuts each unit down to one char, so it suits ASCII text only.
std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out += (char)s[i];
  return out;
}

}  // namespace

TEST_F(MfcTime, CTimeFromPartsIsLocal) {
  CTime winter(2024, 1, 15, 12, 0, 0);
  EXPECT_EQ(winter.GetTime(), 1705316400);  // 11:00 UTC
  CTime summer(2024, 7, 15, 12, 0, 0);
  EXPECT_EQ(summer.GetTime(), 1721037600);  // 10:00 UTC
  EXPECT_EQ(summer.GetYear(), 2024);
  EXPECT_EQ(summer.GetMonth(), 7);
  EXPECT_EQ(summer.GetDay(), 15);
  EXPECT_EQ(summer.GetHour(), 12);
  EXPECT_EQ(summer.GetMinute(), 0);
  // Here Sunday is 1 and Monday 2, while wDayOfWeek below starts at Sunday as 0 and so gives 1 for
  // the same day.
  EXPECT_EQ(summer.GetDayOfWeek(), 2);  // a Monday
  EXPECT_EQ(Narrow(summer.FormatGmt(_T("%H:%M"))), "10:00");

  SYSTEMTIME st;
  ASSERT_TRUE(summer.GetAsSystemTime(st));
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wDayOfWeek, 1);
  EXPECT_EQ(CTime(st).GetTime(), summer.GetTime());

  FILETIME ft;
  // The third number is the day of the week, which the conversion ignores; the day is the fourth.
  // A FILETIME is in UTC, so 10:00 here equals 12:00 local summer time.
  SYSTEMTIME utc = {2024, 7, 0, 15, 10, 0, 0, 0};
  SystemTimeToFileTime(&utc, &ft);
  EXPECT_EQ(CTime(ft).GetTime(), summer.GetTime());

  SYSTEMTIME early = {1850, 1, 0, 1, 0, 0, 0, 0};
  // A system time before the supported years turns into 0, whereas the constructor from parts
  // throws for such a year.
  EXPECT_EQ(CTime(early).GetTime(), 0);
}

TEST_F(MfcTime, CTimeRefusesFieldsOutOfRange) {
  // Each row breaks one field by the smallest step: year 1899, month 13, day 32, hour 24, minute
  // 60, second 60.
  const int bad[][6] = {{1899, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 32, 0, 0, 0},
                        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}};
  for (const auto& b : bad) {
    bool thrown = false;
    try {
      CTime t(b[0], b[1], b[2], b[3], b[4], b[5]);
    } catch (CInvalidArgException* e) {
      thrown = true;
      // MFC exceptions are thrown as pointers, and the handler that ends them must release them
      // through Delete.
      e->Delete();
    }
    EXPECT_TRUE(thrown) << b[0] << "-" << b[1] << "-" << b[2] << " " << b[3] << ":" << b[4] << ":" << b[5];
  }
}

TEST_F(MfcTime, CTimeFormat) {
  CTime t(2026, 3, 5, 7, 8, 9);
  // The # flag drops leading zeros, so 05 becomes 5, and turns %x into the long date. Day of the
  // year is 31 + 28 + 5 = 64, printed as 064. An unknown code such as %Q comes through unchanged.
  const struct {
    const char16_t* format;
    const char* want;
  } cases[] = {
      {u"%H:%M:%S", "07:08:09"},
      {u"%Y-%m-%d", "2026-03-05"},
      {u"%#d.%#m.%y", "5.3.26"},
      {u"%I %p", "07 AM"},
      {u"%A %a %B %b", "Thursday Thu March Mar"},
      {u"%j %w", "064 4"},
      {u"%c", "03/05/26 07:08:09"},
      {u"%x|%X", "03/05/26|07:08:09"},
      {u"%#x", "Thursday, March 05, 2026"},
      {u"100%% %Q", "100% %Q"},
      {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Narrow(t.Format(c.format)), c.want) << Narrow(CString(c.format));
  // Compared as CString because Narrow would not keep the accented letters as proper text.
  EXPECT_EQ(t.Format(_T("\u00e9t\u00e9 %Y")), CString(_T("\u00e9t\u00e9 2026")));
}

TEST_F(MfcTime, SpansAndArithmetic) {
  CTimeSpan span(1, 2, 3, 4);
  // 86400 + 7200 + 180 + 4 seconds.
  EXPECT_EQ(span.GetTotalSeconds(), 93784);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetMinutes(), 3);
  EXPECT_EQ(span.GetSeconds(), 4);
  // The totals cover the whole span, 24 + 2 hours and 26 * 60 + 3 minutes, while GetHours and
  // GetMinutes give what is left after the larger units.
  EXPECT_EQ(span.GetTotalHours(), 26);
  EXPECT_EQ(span.GetTotalMinutes(), 1563);
  EXPECT_EQ(Narrow(span.Format(_T("%D days %H:%M:%S %%"))), "1 days 02:03:04 %");

  CTime a(2024, 2, 28, 23, 0, 0);
  CTime b = a + CTimeSpan(0, 2, 0, 0);
  EXPECT_EQ(b.GetMonth(), 2);
  EXPECT_EQ(b.GetDay(), 29);  // leap year
  EXPECT_EQ(b.GetHour(), 1);
  EXPECT_EQ((b - a).GetTotalSeconds(), 7200);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b >= a);
  EXPECT_FALSE(a == b);
  b -= CTimeSpan(0, 2, 0, 0);
  EXPECT_TRUE(a == b);
}

TEST_F(MfcTime, CurrentTimeFollowsTheTestClock) {
  SYSTEMTIME utc = {2025, 12, 0, 24, 18, 30, 15, 500};
  FILETIME ft;
  SystemTimeToFileTime(&utc, &ft);
  TavSetClockForTests(&ft);
  CTime now = CTime::GetCurrentTime();
  // 18:30 UTC is 19:30 in winter time. CTime holds whole seconds, so the 500 milliseconds vanish
  // and the second stays 15.
  EXPECT_EQ(now.GetHour(), 19);  // local
  EXPECT_EQ(now.GetSecond(), 15);
  COleDateTime ole = COleDateTime::GetCurrentTime();
  EXPECT_EQ(ole.GetYear(), 2025);
  EXPECT_EQ(ole.GetHour(), 19);
  EXPECT_EQ(ole.GetMinute(), 30);
}

TEST_F(MfcTime, OleDateValuesAndParts) {
  // Day 0 is 30 December 1899, a Saturday, and Saturday is 7. The fraction is the time of day and
  // counts forward even for negative values: -1.25 is the day before day 0 at 06:00, not 30 hours
  // before day 0.
  const struct {
    DATE dt;
    int y, mo, d, h, mi, s, dow;
  } cases[] = {
      {0.0, 1899, 12, 30, 0, 0, 0, 7},
      {1.5, 1899, 12, 31, 12, 0, 0, 1},
      {-1.25, 1899, 12, 29, 6, 0, 0, 6},
      {2.0, 1900, 1, 1, 0, 0, 0, 2},
      {46387.0, 2026, 12, 31, 0, 0, 0, 5},
      {45351.75, 2024, 2, 29, 18, 0, 0, 5},
  };
  for (const auto& c : cases) {
    COleDateTime t(c.dt);
    EXPECT_EQ(t.GetYear(), c.y) << c.dt;
    EXPECT_EQ(t.GetMonth(), c.mo) << c.dt;
    EXPECT_EQ(t.GetDay(), c.d) << c.dt;
    EXPECT_EQ(t.GetHour(), c.h) << c.dt;
    EXPECT_EQ(t.GetMinute(), c.mi) << c.dt;
    EXPECT_EQ(t.GetSecond(), c.s) << c.dt;
    EXPECT_EQ(t.GetDayOfWeek(), c.dow) << c.dt;
    COleDateTime back(c.y, c.mo, c.d, c.h, c.mi, c.s);
    // Building from the same parts must lead back to the same number, also on the negative side.
    EXPECT_DOUBLE_EQ(back.m_dt, c.dt);
  }
  // A time just below a whole second rounds to it.
  COleDateTime almost(45351.0 + (3600.0 - 0.001) / 86400.0);
  // 3599.999 seconds after midnight must read as 1:00, not as 0:59.
  EXPECT_EQ(almost.GetHour(), 1);
  EXPECT_EQ(almost.GetMinute(), 0);
  EXPECT_EQ(COleDateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
}

TEST_F(MfcTime, OleStatusAndSetters) {
  COleDateTime t;
  EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
  // The setters return the new status, 0 for valid and 1 for invalid. 2023 has no 29 February.
  EXPECT_EQ(t.SetDateTime(2023, 2, 29, 0, 0, 0), 1);
  EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(t.GetYear(), AFX_OLE_DATETIME_ERROR);
  EXPECT_EQ(Narrow(t.Format()), "Invalid DateTime");
  SYSTEMTIME st;
  EXPECT_FALSE(t.GetAsSystemTime(st));
  // Years run from 100 to 9999, so 99 and 10000 lie just outside.
  EXPECT_EQ(t.SetDateTime(99, 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(t.SetDateTime(10000, 1, 1, 0, 0, 0), 1);
  // A successful set makes an invalid object valid again and puts the time at midnight.
  EXPECT_EQ(t.SetDate(2024, 5, 6), 0);
  EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
  EXPECT_EQ(t.GetHour(), 0);
  EXPECT_EQ(t.SetTime(13, 14, 15), 0);
  // SetTime replaces the date as well: the value falls back to day 0, so the year changes from
  // 2024 to 1899.
  EXPECT_EQ(t.GetYear(), 1899);
  EXPECT_EQ(t.GetHour(), 13);
  EXPECT_EQ(t.SetTime(25, 0, 0), 1);
  t.SetStatus(COleDateTime::null);
  // A null value prints as nothing, whereas an invalid one printed a message above.
  EXPECT_TRUE(t.Format().IsEmpty());

  SYSTEMTIME in = {2026, 8, 0, 9, 10, 11, 12, 0};
  COleDateTime fromSt(in);
  ASSERT_TRUE(fromSt.GetAsSystemTime(st));
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 8);
  EXPECT_EQ(st.wDay, 9);
  EXPECT_EQ(st.wHour, 10);
  EXPECT_EQ(st.wSecond, 12);
  EXPECT_EQ(st.wDayOfWeek, 0);  // a Sunday

  // The cast selects the constructor that takes seconds since 1970, as another one takes a number
  // as a day count.
  COleDateTime fromTime((__time64_t)1721037600);  // 10:00 UTC, 12:00 local
  EXPECT_EQ(fromTime.GetHour(), 12);
  FILETIME ft;
  SYSTEMTIME utc = {2024, 7, 0, 15, 10, 0, 0, 0};
  SystemTimeToFileTime(&utc, &ft);
  EXPECT_EQ(COleDateTime(ft), fromTime);
}

TEST_F(MfcTime, OleFormat) {
  COleDateTime t(2026, 12, 31, 15, 4, 5);
  EXPECT_EQ(Narrow(t.Format()), "12/31/2026 3:04:05 PM");
  EXPECT_EQ(Narrow(t.Format(VAR_DATEVALUEONLY)), "12/31/2026");
  EXPECT_EQ(Narrow(t.Format(VAR_TIMEVALUEONLY)), "3:04:05 PM");
  // The default format leaves out the time at midnight and the date on day 0. When both hold, as
  // in the default object below, the time is printed.
  EXPECT_EQ(Narrow(COleDateTime(2026, 1, 2, 0, 0, 0).Format()), "1/2/2026");
  COleDateTime timeOnly;
  timeOnly.SetTime(0, 30, 0);
  EXPECT_EQ(Narrow(timeOnly.Format()), "12:30:00 AM");
  EXPECT_EQ(Narrow(COleDateTime().Format()), "12:00:00 AM");
  EXPECT_EQ(Narrow(t.Format(_T("%Y%m%d_%H%M%S"))), "20261231_150405");
  EXPECT_EQ(Narrow(t.Format(_T("%A, %#d %B"))), "Thursday, 31 December");
}

TEST_F(MfcTime, OleParseDateTime) {
  // A four-digit year may come first, slashes mean month first and dots day first. 31/12/1999 is
  // still accepted as day first because 31 cannot be a month. Text without a date lands on day 0,
  // and the flags drop the date or the time from the result.
  const struct {
    const char16_t* text;
    DWORD flags;
    int y, mo, d, h, mi, s;
  } good[] = {
      {u"2026-12-31 15:04:05", 0, 2026, 12, 31, 15, 4, 5},
      {u"2026/12/31", 0, 2026, 12, 31, 0, 0, 0},
      {u"2026-12-31T15:04:05", 0, 2026, 12, 31, 15, 4, 5},
      {u"12/31/2026 3:04 PM", 0, 2026, 12, 31, 15, 4, 0},
      {u"12/31/2026 12:15:00 AM", 0, 2026, 12, 31, 0, 15, 0},
      {u"1/2/26", 0, 2026, 1, 2, 0, 0, 0},
      {u"31.12.2026 08:00", 0, 2026, 12, 31, 8, 0, 0},
      {u"31/12/1999", 0, 1999, 12, 31, 0, 0, 0},
      {u"Dec 31, 2026", 0, 2026, 12, 31, 0, 0, 0},
      {u"31 December 2026 7 pm", 0, 2026, 12, 31, 19, 0, 0},
      {u"Thursday, December 31, 2026", 0, 2026, 12, 31, 0, 0, 0},
      {u"  15:04  ", 0, 1899, 12, 30, 15, 4, 0},
      {u"2026-12-31 15:04:05", VAR_DATEVALUEONLY, 2026, 12, 31, 0, 0, 0},
      {u"2026-12-31 15:04:05", VAR_TIMEVALUEONLY, 1899, 12, 30, 15, 4, 5},
  };
  for (const auto& c : good) {
    COleDateTime t;
    ASSERT_TRUE(t.ParseDateTime(c.text, c.flags)) << Narrow(CString(c.text));
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t, COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << Narrow(CString(c.text));
  }
  const char16_t* bad[] = {u"", u"hello", u"2026-13-01", u"2023-02-29", u"25:00", u"13:00 PM", u"12/31/2026 99:00",
                           u"1/2/3/4"};
  for (const char16_t* text : bad) {
    // Starts out valid, so the invalid status checked below must come from the failed parse.
    COleDateTime t(2020, 1, 1, 0, 0, 0);
    EXPECT_FALSE(t.ParseDateTime(text)) << Narrow(CString(text));
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid) << Narrow(CString(text));
  }
  COleDateTime t;
  EXPECT_FALSE(t.ParseDateTime(nullptr));
}

TEST_F(MfcTime, OleArithmeticAcrossDayZero) {
  COleDateTime a(1899, 12, 30, 12, 0, 0);
  COleDateTime b = a - COleDateTimeSpan(1, 0, 0, 0);
  EXPECT_EQ(b, COleDateTime(1899, 12, 29, 12, 0, 0));
  // Noon on day 0 is 0.5, and noon the day before is stored as -1.5: day -1 with the fraction .5.
  // Plain subtraction would give -0.5, which means noon on day 0 again.
  EXPECT_DOUBLE_EQ(b.m_dt, -1.5);
  COleDateTimeSpan diff = a - b;
  // Subtracting the raw numbers, 0.5 and -1.5, would give 2, though the two are one day apart.
  EXPECT_DOUBLE_EQ(diff.GetTotalDays(), 1.0);
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(a > b);

  COleDateTime c(2026, 12, 31, 23, 30, 0);
  c += COleDateTimeSpan(0, 1, 0, 0);
  EXPECT_EQ(c, COleDateTime(2027, 1, 1, 0, 30, 0));
  COleDateTimeSpan span(2, 3, 4, 5);
  EXPECT_EQ(span.GetDays(), 2);
  EXPECT_EQ(span.GetHours(), 3);
  EXPECT_EQ(span.GetMinutes(), 4);
  EXPECT_EQ(span.GetSeconds(), 5);
  // 172800 + 10800 + 240 + 5. The span is a fraction of days in a double, hence the tolerance.
  EXPECT_NEAR(span.GetTotalSeconds(), 183845.0, 1e-6);
  EXPECT_EQ(Narrow(span.Format(_T("%D:%H:%M:%S"))), "2:03:04:05");

  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  // The status of an operand carries over into the result: invalid gives invalid, and null gives
  // null.
  EXPECT_EQ((bad + span).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ((c - bad).GetStatus(), COleDateTimeSpan::invalid);
  COleDateTimeSpan nullSpan;
  nullSpan.SetStatus(COleDateTimeSpan::null);
  EXPECT_EQ((c + nullSpan).GetStatus(), COleDateTime::null);
  // Two days more would pass the last supported year, so the sum becomes invalid.
  EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(2, 0, 0, 0)).GetStatus(), COleDateTime::invalid);
}
