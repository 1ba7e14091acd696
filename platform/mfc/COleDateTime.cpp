/*
 * Converts between DATE values, calendar parts, system time types and text, and does arithmetic on
 * dates and spans. Nearly everything passes through two helpers: Build checks calendar parts and
 * makes a DATE, and Split turns a DATE back into parts rounded to the second. Because a DATE
 * before day 0 does not run evenly, sums, differences and comparisons first go through Linear, and
 * sums return through FromLinear. Each value carries a status beside its number; setters that fail
 * store 0 and mark it invalid, and null outranks invalid when two values are combined.
 */
#include "TimeFormat.h"

#include <tav/timeconv.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 30 December 1899, day 0 of DATE, in days since 1970-01-01.
constexpr int64_t kDay0 = -25569;
constexpr double kMinDate = -657434.0;  // 1 January 100
// 0.99999 of a day is 86399.136 seconds: enough to admit 23:59:59, yet it rounds down to that
// second, so Split can't spill into year 10000.
constexpr double kMaxDate = 2958465.99999;  // 31 December 9999, end of day

// DATE keeps the time of day as a positive fraction also before day 0
// (-1.25 is 29 December 1899, 06:00); the linear form is plain days.
double Linear(DATE dt) {
  // For -1.25, whole is -1 and the result is -1 - (-0.25) = -0.75, that is, a quarter day after
  // the start of day -1.
  if (dt >= 0) return dt;
  double whole = std::ceil(dt);
  return whole - (dt - whole);
}

// Inverse of Linear: -0.75 has floor -1 and lies 0.25 above it, which gives -1 - 0.25 = -1.25.
DATE FromLinear(double v) {
  if (v >= 0) return v;
  double whole = std::floor(v);
  return whole - (v - whole);
}

bool InRange(DATE dt) { return dt >= kMinDate && dt <= kMaxDate + 1e-9; }

struct Parts {
  int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

// Breaks a DATE down to the nearest second.
bool Split(DATE dt, Parts& p) {
  if (!InRange(dt)) return false;
  // Rounding comes before the split into days and time, so a time just short of midnight carries
  // into the next day instead of yielding 60 seconds.
  int64_t secs = std::llround(Linear(dt) * 86400.0);
  // Integer division truncates toward zero, but days must round down to keep rest between 0 and
  // 86399. For -1.25, secs is -64800, days becomes -1 and rest is 21600, which is 06:00.
  int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  int64_t rest = secs - days * 86400;
  int y;
  unsigned m, d;
  tav::CivilFromDays(days + kDay0, y, m, d);
  p.year = y;
  p.month = (int)m;
  p.day = (int)d;
  p.hour = (int)(rest / 3600);
  p.minute = (int)(rest / 60 % 60);
  p.second = (int)(rest % 60);
  // Runs from 1 for Sunday to 7 for Saturday. The added 7 keeps the remainder from going negative:
  // day -1 gives (-1 + 7 + 6) % 7 + 1 = 6, a Friday.
  p.dayOfWeek = (int)(((days % 7) + 7 + 6) % 7) + 1;  // day 0 was a Saturday
  p.dayOfYear = (int)(tav::DaysFromCivil(y, m, d) - tav::DaysFromCivil(y, 1, 1)) + 1;
  return true;
}

// The gatekeeper for calendar parts: out is written only when every part is in range, including
// the day for that month and year. There is no carrying over, so 30 February or hour 24 fails.
bool Build(int y, int mo, int d, int h, int mi, int s, DATE& out) {
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > tav::DaysInMonth(y, mo) || h < 0 || h > 23 ||
      mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  int64_t days = tav::DaysFromCivil(y, (unsigned)mo, (unsigned)d) - kDay0;
  double frac = (h * 3600 + mi * 60 + s) / 86400.0;
  // Before day 0 the time is subtracted, as DATE stores it: 29 December 1899, 06:00 has days = -1
  // and frac = 0.25, giving -1.25.
  out = days >= 0 ? (double)days + frac : (double)days - frac;
  return true;
}

// struct tm counts years from 1900 and months, weekdays and days of the year from 0, hence the
// offsets. The -1 leaves daylight saving time undetermined.
struct tm ToTm(const Parts& p) {
  struct tm t {};
  t.tm_year = p.year - 1900;
  t.tm_mon = p.month - 1;
  t.tm_mday = p.day;
  t.tm_hour = p.hour;
  t.tm_min = p.minute;
  t.tm_sec = p.second;
  t.tm_wday = p.dayOfWeek - 1;
  t.tm_yday = p.dayOfYear - 1;
  t.tm_isdst = -1;
  return t;
}

// ---- parsing ----

struct Token {
  enum Kind { Number, Word, Sep } kind;
  std::u16string text;
  int value = 0;
  int digits = 0;
};

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? (char16_t)(c - u'A' + u'a') : c; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Splits text into digit runs, lowercased ASCII words and single-character separators. Spaces,
// tabs and commas shrink to one " " token, which is dropped at both ends and next to punctuation,
// so "10 : 30" gives the same tokens as "10:30".
std::vector<Token> Tokenize(LPCTSTR s) {
  std::vector<Token> out;
  for (size_t i = 0; s[i];) {
    char16_t c = s[i];
    if (c >= u'0' && c <= u'9') {
      Token t{Token::Number, u""};
      while (s[i] >= u'0' && s[i] <= u'9') {
        // Digits past the ninth are counted but not added, which keeps value from overflowing an
        // int.
        if (t.digits < 9) t.value = t.value * 10 + (s[i] - u'0');
        t.text += s[i++];
        ++t.digits;
      }
      out.push_back(t);
    } else if (IsLetter(c)) {
      Token t{Token::Word, u""};
      while (IsLetter(s[i])) t.text += Lower(s[i++]);
      out.push_back(t);
    } else if (c == u' ' || c == u'\t' || c == u',') {
      ++i;
      if (!out.empty() && out.back().kind != Token::Sep) out.push_back(Token{Token::Sep, u" "});
    } else {
      if (!out.empty() && out.back().kind == Token::Sep && out.back().text == u" ") out.pop_back();
      out.push_back(Token{Token::Sep, std::u16string(1, c)});
      ++i;
    }
  }
  while (!out.empty() && out.back().kind == Token::Sep && out.back().text == u" ") out.pop_back();
  return out;
}

// Accepts any prefix of an English month name from three letters up; two would be ambiguous, as
// "ju" fits June and July. Returns 1 to 12, or 0 for no match.
int MonthFromWord(const std::u16string& w) {
  static const char16_t* names[] = {u"january", u"february", u"march",     u"april",   u"may",      u"june",
                                    u"july",    u"august",   u"september", u"october", u"november", u"december"};
  if (w.size() < 3) return 0;
  for (int i = 0; i < 12; ++i) {
    std::u16string n = names[i];
    if (w.size() <= n.size() && n.compare(0, w.size(), w) == 0) return i + 1;
    if (w == u"sept" && i == 8) return 9;
  }
  return 0;
}

bool IsWeekday(const std::u16string& w) {
  static const char16_t* names[] = {u"sunday", u"monday", u"tuesday", u"wednesday", u"thursday", u"friday",
                                    u"saturday"};
  if (w.size() < 3) return false;
  for (const char16_t* n : names) {
    std::u16string s = n;
    if (w.size() <= s.size() && s.compare(0, w.size(), w) == 0) return true;
  }
  return false;
}

// One or two digits are placed in 1930 to 2029: 29 becomes 2029 and 30 becomes 1930. Longer
// numbers stand as written.
int FullYear(const Token& t) {
  if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
  return t.value;
}

// Works in two passes: the first takes the time out of the tokens and leaves the others in rest,
// the second reads rest as a date. out is set only on success.
bool ParseText(LPCTSTR text, DWORD flags, DATE& out) {
  std::vector<Token> tokens = Tokenize(text);
  if (tokens.empty()) return false;

  // The time: h:mm[:ss] with an optional AM/PM, or h AM/PM.
  bool haveTime = false;
  int hour = 0, minute = 0, second = 0;
  std::vector<Token> rest;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    bool colon = i + 2 < tokens.size() && t.kind == Token::Number && tokens[i + 1].kind == Token::Sep &&
                 tokens[i + 1].text == u":" && tokens[i + 2].kind == Token::Number;
    // Returns 1 for AM, 2 for PM and 0 for neither, looking past one space. skipAmpm skips that
    // same space, so the two must stay in step.
    auto ampmAt = [&](size_t k) -> int {
      if (k < tokens.size() && tokens[k].kind == Token::Sep && tokens[k].text == u" ") ++k;
      if (k >= tokens.size() || tokens[k].kind != Token::Word) return 0;
      if (tokens[k].text == u"am" || tokens[k].text == u"a") return 1;
      if (tokens[k].text == u"pm" || tokens[k].text == u"p") return 2;
      return 0;
    };
    auto skipAmpm = [&](size_t k) {
      if (k < tokens.size() && tokens[k].kind == Token::Sep && tokens[k].text == u" ") ++k;
      return k + 1;
    };
    if (colon && !haveTime) {
      haveTime = true;
      hour = t.value;
      minute = tokens[i + 2].value;
      size_t k = i + 3;
      if (k + 1 < tokens.size() && tokens[k].kind == Token::Sep && tokens[k].text == u":" &&
          tokens[k + 1].kind == Token::Number) {
        second = tokens[k + 1].value;
        k += 2;
        // Fractions of a second are dropped.
        if (k + 1 < tokens.size() && tokens[k].text == u"." && tokens[k + 1].kind == Token::Number) k += 2;
      }
      if (int ap = ampmAt(k)) {
        if (hour < 1 || hour > 12) return false;
        // 12 counts as 0 before the PM offset: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        hour = (ap == 2 ? (hour % 12) + 12 : hour % 12);
        k = skipAmpm(k);
      }
      // The loop's ++i then lands on k, the first token after the time.
      i = k - 1;
      continue;
    }
    // A lone number is an hour only if AM or PM follows; otherwise it stays in rest for the date.
    if (t.kind == Token::Number && !haveTime && t.digits <= 2) {
      if (int ap = ampmAt(i + 1)) {
        haveTime = true;
        hour = t.value;
        if (hour < 1 || hour > 12) return false;
        hour = (ap == 2 ? (hour % 12) + 12 : hour % 12);
        i = skipAmpm(i + 1) - 1;
        continue;
      }
    }
    // A second clock time also ends up here, and its colon makes the date pass fail.
    rest.push_back(t);
  }

  // The date from what is left: numbers and a month name, separators ignored
  // except to tell the order.
  std::vector<Token> nums;
  int monthName = 0;
  char16_t sep = 0;
  bool monthFirst = false;
  for (const Token& t : rest) {
    if (t.kind == Token::Number) {
      nums.push_back(t);
    } else if (t.kind == Token::Word) {
      if (int m = MonthFromWord(t.text)) {
        if (monthName) return false;
        monthName = m;
        monthFirst = nums.empty();
      } else if (t.text == u"t") {
        continue;  // ISO date and time separator
      } else if (!IsWeekday(t.text)) {
        // Weekday names are skipped without being checked against the date; any other unknown word
        // rejects the text.
        return false;
      }
    } else if (t.text != u" ") {
      // Only the first punctuation mark is kept, since a dot there means day-first order.
      if (!sep) sep = t.text[0];
      if (t.text[0] != u'/' && t.text[0] != u'-' && t.text[0] != u'.') return false;
    }
  }
  bool haveDate = !nums.empty() || monthName;
  int year = 0, month = 0, day = 0;
  if (haveDate) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (monthName) {
      month = monthName;
      if (nums.size() == 1) {
        day = nums[0].value;
        year = now.wYear;
      } else if (nums.size() == 2) {
        // "Dec 31 2026", "31 Dec 2026", "2026 Dec 31"
        if (nums[0].digits >= 3) {
          year = nums[0].value;
          day = nums[1].value;
        } else {
          day = nums[0].value;
          year = FullYear(nums[1]);
        }
      } else {
        return false;
      }
      (void)monthFirst;
    } else if (nums.size() == 3) {
      if (nums[0].digits >= 3) {  // year first
        year = nums[0].value;
        month = nums[1].value;
        day = nums[2].value;
      } else if (sep == u'.' || nums[0].value > 12) {  // day first
        day = nums[0].value;
        month = nums[1].value;
        year = FullYear(nums[2]);
      } else {  // the user's order: month first
        month = nums[0].value;
        day = nums[1].value;
        year = FullYear(nums[2]);
      }
    } else if (nums.size() == 2) {
      year = now.wYear;
      if (nums[0].digits >= 3) {
        year = nums[0].value;
        month = nums[1].value;
        day = 1;
      } else if (sep == u'.' || nums[0].value > 12) {
        day = nums[0].value;
        month = nums[1].value;
      } else {
        month = nums[0].value;
        day = nums[1].value;
      }
    } else {
      return false;
    }
  }
  if (!haveDate && !haveTime) return false;
  // A time without a date is placed on day 0, so the DATE is just the fraction: "6 pm" gives 0.75.
  if (!haveDate || (flags & VAR_TIMEVALUEONLY)) {
    year = 1899;
    month = 12;
    day = 30;
  }
  if (flags & VAR_DATEVALUEONLY) hour = minute = second = 0;
  return Build(year, month, day, hour, minute, second, out);
}

// Null wins over invalid, and the result is valid only if both operands are.
COleDateTime::DateTimeStatus Combine(COleDateTime::DateTimeStatus a, COleDateTimeSpan::DateTimeSpanStatus b) {
  if (a == COleDateTime::null || b == COleDateTimeSpan::null) return COleDateTime::null;
  if (a != COleDateTime::valid || b != COleDateTimeSpan::valid) return COleDateTime::invalid;
  return COleDateTime::valid;
}

}  // namespace

// ---- COleDateTimeSpan ----

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
  SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
  // The parts need not lie in their usual ranges, so 0 days and 36 hours make 1.5. Converting to
  // double first keeps large hour counts from overflowing an int.
  m_span = lDays + ((double)nHours * 3600 + (double)nMins * 60 + nSecs) / 86400.0;
  m_status = valid;
}

double COleDateTimeSpan::GetTotalDays() const noexcept { return m_span; }
double COleDateTimeSpan::GetTotalHours() const noexcept { return m_span * 24; }
double COleDateTimeSpan::GetTotalMinutes() const noexcept { return m_span * 24 * 60; }
double COleDateTimeSpan::GetTotalSeconds() const noexcept { return m_span * 24 * 3600; }

// Parts of the span rounded to the nearest second, each with the span's sign.
namespace {
// Eight hours is a third of a day, which binary can't hold exactly; rounding before the divisions
// keeps it from showing as 7:59:59.
int64_t SpanSeconds(double span) { return std::llround(span * 86400.0); }
}  // namespace
// Division truncates toward zero, so a span of -1.25 is -108000 seconds: -1 day and -6 hours.
LONG COleDateTimeSpan::GetDays() const noexcept { return (LONG)(SpanSeconds(m_span) / 86400); }
LONG COleDateTimeSpan::GetHours() const noexcept { return (LONG)(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const noexcept { return (LONG)(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const noexcept { return (LONG)(SpanSeconds(m_span) % 60); }

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const {
  return CTimeSpan(GetDays(), GetHours(), GetMinutes(), GetSeconds()).Format(pFormat);
}
CString COleDateTimeSpan::Format(UINT nID) const {
  CString f;
  f.LoadString(nID);
  return Format(f.GetString());
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& span) const noexcept {
  COleDateTimeSpan r(m_span + span.m_span);
  if (m_status == null || span.m_status == null) r.m_status = null;
  else if (m_status != valid || span.m_status != valid) r.m_status = invalid;
  return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& span) const noexcept {
  return *this + (-span);
}

// ---- COleDateTime ----

COleDateTime COleDateTime::GetCurrentTime() noexcept {
  int64_t ticks = tav::NowUtcTicks() - tav::kUnixEpochTicks;
  // Drops the fraction of a second; the __time64_t constructor then turns UTC into local time.
  return COleDateTime((__time64_t)(ticks / tav::kTicksPerSecond));
}

COleDateTime::COleDateTime(__time64_t timeSrc) noexcept : m_dt(0), m_status(valid) { *this = timeSrc; }
COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc) noexcept : m_dt(0), m_status(valid) { *this = systimeSrc; }
COleDateTime::COleDateTime(const FILETIME& filetimeSrc) noexcept : m_dt(0), m_status(valid) { *this = filetimeSrc; }
COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept
    : m_dt(0), m_status(valid) {
  SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}
// The date word packs years since 1980, month and day in 7, 4 and 5 bits: 0x5D9F gives 46, 12 and
// 31, so 31 December 2026. The time word counts seconds in steps of two, hence the doubling.
COleDateTime::COleDateTime(WORD wDosDate, WORD wDosTime) noexcept : m_dt(0), m_status(valid) {
  SetDateTime(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
              (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2);
}

// The stored value is local time with no record of the zone.
COleDateTime& COleDateTime::operator=(const __time64_t& timeSrc) noexcept {
  time_t t = (time_t)timeSrc;
  struct tm local;
  if (!localtime_r(&t, &local)) {
    m_dt = 0;
    m_status = invalid;
    return *this;
  }
  SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return *this;
}

// Milliseconds and the weekday field are ignored.
COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) noexcept {
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft) noexcept {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) {
    m_dt = 0;
    m_status = invalid;
    return *this;
  }
  return *this = st;
}

// st stays untouched on failure. Split has already rounded to the second, so the milliseconds are
// 0.
bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept {
  Parts p;
  if (m_status != valid || !Split(m_dt, p)) return false;
  st.wYear = (WORD)p.year;
  st.wMonth = (WORD)p.month;
  st.wDay = (WORD)p.day;
  st.wDayOfWeek = (WORD)(p.dayOfWeek - 1);
  st.wHour = (WORD)p.hour;
  st.wMinute = (WORD)p.minute;
  st.wSecond = (WORD)p.second;
  st.wMilliseconds = 0;
  return true;
}

// Generates getters that split the date afresh on each call and return AFX_OLE_DATETIME_ERROR when
// it is not valid or is out of range.
#define TAV_OLE_FIELD(name, field)                                            \
  int COleDateTime::name() const noexcept {                                   \
    Parts p;                                                                  \
    return m_status == valid && Split(m_dt, p) ? p.field : AFX_OLE_DATETIME_ERROR; \
  }
TAV_OLE_FIELD(GetYear, year)
TAV_OLE_FIELD(GetMonth, month)
TAV_OLE_FIELD(GetDay, day)
TAV_OLE_FIELD(GetHour, hour)
TAV_OLE_FIELD(GetMinute, minute)
TAV_OLE_FIELD(GetSecond, second)
TAV_OLE_FIELD(GetDayOfWeek, dayOfWeek)
TAV_OLE_FIELD(GetDayOfYear, dayOfYear)
#undef TAV_OLE_FIELD

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
  DATE dt;
  if (!Build(nYear, nMonth, nDay, nHour, nMin, nSec, dt)) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  m_dt = dt;
  m_status = valid;
  return 0;
}

// SetDate and SetTime replace the whole value: one resets the time to midnight, the other moves
// the date to day 0.
int COleDateTime::SetDate(int nYear, int nMonth, int nDay) noexcept { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
int COleDateTime::SetTime(int nHour, int nMin, int nSec) noexcept { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

// The locale argument has no effect; ParseText applies its own fixed order rules.
bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID) noexcept {
  DATE dt;
  if (!lpszDate || !ParseText(lpszDate, dwFlags, dt)) {
    m_dt = 0;
    m_status = invalid;
    return false;
  }
  m_dt = dt;
  m_status = valid;
  return true;
}

CString COleDateTime::Format(DWORD dwFlags, LCID) const {
  if (m_status == null) return CString();
  Parts p;
  if (m_status != valid || !Split(m_dt, p)) return CString(_T("Invalid DateTime"));
  bool dayZero = p.year == 1899 && p.month == 12 && p.day == 30;
  bool midnight = p.hour == 0 && p.minute == 0 && p.second == 0;
  bool showDate = !(dwFlags & VAR_TIMEVALUEONLY) && (!dayZero || (dwFlags & VAR_DATEVALUEONLY));
  // Midnight is normally left out, but without a date it must show, or day 0 at 00:00 would give
  // an empty string instead of "12:00:00 AM".
  bool showTime = !(dwFlags & VAR_DATEVALUEONLY) && (!midnight || (dwFlags & VAR_TIMEVALUEONLY) || !showDate);
  CString out;
  if (showDate) out.Format(_T("%d/%d/%d"), p.month, p.day, p.year);
  if (showTime) {
    if (!out.IsEmpty()) out += _T(' ');
    // Hours 0 and 12 both print as 12; 15 prints as 3.
    int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    out.AppendFormat(_T("%d:%02d:%02d %s"), h12, p.minute, p.second, p.hour < 12 ? _T("AM") : _T("PM"));
  }
  return out;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const {
  if (m_status == null) return CString();
  Parts p;
  if (m_status != valid || !Split(m_dt, p)) return CString(_T("Invalid DateTime"));
  return tav::FormatTm(ToTm(p), lpszFormat);
}

COleDateTime COleDateTime::operator+(COleDateTimeSpan dateSpan) const noexcept {
  COleDateTime r;
  r.m_status = Combine(m_status, dateSpan.m_status);
  if (r.m_status != valid) return r;
  // Adding to the raw DATE would go wrong before day 0: -1.25 plus 1.5 days is 0.25 there, while
  // the linear sum -0.75 + 1.5 gives the right 0.75, 30 December 18:00.
  r.m_dt = FromLinear(Linear(m_dt) + dateSpan.m_span);
  if (!InRange(r.m_dt)) {
    r.m_dt = 0;
    r.m_status = invalid;
  }
  return r;
}

COleDateTime COleDateTime::operator-(COleDateTimeSpan dateSpan) const noexcept { return *this + (-dateSpan); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const noexcept {
  COleDateTimeSpan r;
  if (m_status == null || date.m_status == null) r.m_status = COleDateTimeSpan::null;
  else if (m_status != valid || date.m_status != valid) r.m_status = COleDateTimeSpan::invalid;
  else r.m_span = Linear(m_dt) - Linear(date.m_dt);
  return r;
}

// Compared to the millisecond, so that a time reached by adding spans equals
// the same time built from its parts despite rounding in the last bits.
namespace {
int64_t Millis(DATE dt) { return std::llround(Linear(dt) * 86400000.0); }
}  // namespace

// Unless both dates are valid only the status counts, so two null dates are equal and a null one
// differs from an invalid one.
bool COleDateTime::operator==(const COleDateTime& date) const noexcept {
  if (m_status == valid && date.m_status == valid) return Millis(m_dt) == Millis(date.m_dt);
  return m_status == date.m_status;
}

// Uses the same rounding as operator==, so two valid dates that compare equal are never also less.
bool COleDateTime::operator<(const COleDateTime& date) const noexcept { return Millis(m_dt) < Millis(date.m_dt); }
