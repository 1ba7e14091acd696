/*
 * Converts between a count of seconds since 1970 and calendar fields, DOS, SYSTEMTIME and FILETIME
 * values, and prints times and spans as text. A time is kept as the count in m_time; its fields
 * are worked out afresh by localtime_r or gmtime_r on each request. Format strings, given directly
 * or by resource id, go through FormatTm, which rewrites them for strftime, or FormatSpan, which
 * expands them itself. Fields out of range throw on construction, while a failed conversion on
 * output gives empty text, zero, null or false.
 */
#include "TimeFormat.h"

#include <tav/path.h>
#include <tav/timeconv.h>

#include <string>
#include <vector>

namespace tav {

CString FormatTm(const struct tm& t, LPCTSTR format) {
  if (!format) return CString();
  size_t len = 0;
  while (format[len]) ++len;
  std::string in = Utf16ToUtf8(format, len);
  std::string fmt;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%' || i + 1 >= in.size()) {
      fmt += in[i];
      continue;
    }
    char c = in[++i];
    bool alt = false;
    if (c == '#' && i + 1 < in.size()) {
      alt = true;
      c = in[++i];
    }
    switch (c) {
      case 'c': fmt += alt ? "%A, %B %d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S"; break;
      case 'x': fmt += alt ? "%A, %B %d, %Y" : "%m/%d/%y"; break;
      case 'X': fmt += "%H:%M:%S"; break;
      case 'z': fmt += "%Z"; break;
      case 'a': case 'A': case 'b': case 'B': case 'p': case 'Z': case '%':
        fmt += '%';
        fmt += c;
        break;
      case 'd': case 'H': case 'I': case 'j': case 'm': case 'M': case 'S': case 'U': case 'w': case 'W':
      case 'y': case 'Y':
        // The # flag drops leading zeros, which strftime is told with "-": "%#d" becomes "%-d", so
        // day 5 prints as 5 and not 05.
        fmt += alt ? "%-" : "%";
        fmt += c;
        break;
      default:
        // Not a code: kept as written.
        fmt += "%%";
        if (alt) fmt += '#';
        fmt += c;
        break;
    }
  }
  // A trailing mark tells an empty result from a failure.
  fmt += '|';
  std::vector<char> buf(256 + fmt.size() * 4);
  size_t n;
  // strftime returns 0 when the text does not fit, so the buffer doubles and the call is repeated.
  // A failure with 1 MiB or more ends the loop and gives an empty string.
  while ((n = strftime(buf.data(), buf.size(), fmt.c_str(), &t)) == 0 && buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  if (n == 0) return CString();
  // n counts the trailing mark, so n - 1 cuts it off again.
  std::u16string out = Utf8ToUtf16(buf.data(), n - 1);
  return CString(out.c_str(), (int)out.size());
}

}  // namespace tav

namespace {

// LoadString empties f when the id is not found, so formatting by such an id gives empty text.
CString LoadFormat(UINT id) {
  CString f;
  f.LoadString(id);
  return f;
}

// Days print unpadded and the other parts with at least two digits: 1, 2, 3 and 4 with "%D
// %H:%M:%S" give "1 02:03:04". Unknown codes and a lone % at the end stay as written.
CString FormatSpan(LONGLONG days, LONG hours, LONG minutes, LONG seconds, LPCTSTR format) {
  CString out;
  if (!format) return out;
  for (LPCTSTR p = format; *p; ++p) {
    if (*p != u'%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      case u'D': out.AppendFormat(u"%lld", (long long)days); break;
      case u'H': out.AppendFormat(u"%02d", (int)hours); break;
      case u'M': out.AppendFormat(u"%02d", (int)minutes); break;
      case u'S': out.AppendFormat(u"%02d", (int)seconds); break;
      case u'%': out += u'%'; break;
      default:
        out += u'%';
        out += *p;
        break;
    }
  }
  return out;
}

}  // namespace

// ---- CTimeSpan ----

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
    : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + (LONGLONG)24 * lDays))) {}

CString CTimeSpan::Format(LPCTSTR pszFormat) const {
  return FormatSpan(GetDays(), GetHours(), GetMinutes(), GetSeconds(), pszFormat);
}
CString CTimeSpan::Format(UINT nID) const { return Format(LoadFormat(nID).GetString()); }

// ---- CTime ----

CTime CTime::GetCurrentTime() noexcept {
  int64_t ticks = tav::NowUtcTicks() - tav::kUnixEpochTicks;
  return CTime((__time64_t)(ticks / tav::kTicksPerSecond));
}

// The year is tested in local time, so a moment early on 1 January 1900 UTC fails in a zone behind
// UTC.
BOOL CTime::IsValidFILETIME(const FILETIME& ft) noexcept {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) return FALSE;
  return st.wYear >= 1900;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  // Day 31 passes for each month; mktime carries the excess over, so 31 April becomes 1 May.
  if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
      nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
    AfxThrowInvalidArgException();
  struct tm t {};
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMin;
  t.tm_sec = nSec;
  t.tm_isdst = nDST;
  time_t v = mktime(&t);
  // mktime returns -1 on failure, but also for the last second before 1970 UTC. That second falls
  // in 1969 or 1970 depending on the zone, so -1 is accepted for those years.
  if (v == (time_t)-1 && !(nYear == 1969 || nYear == 1970)) AfxThrowInvalidArgException();
  m_time = v;
}

// Unpacks the bit fields: date 0x5A21 is 45, 1, 1, or 1 January 2025, and time 0x644F is 12, 34,
// 15, or 12:34:30, as seconds are stored halved. A zero date has month 0 and throws.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : CTime(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
            (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST) {}

CTime::CTime(const SYSTEMTIME& st, int nDST) : m_time(0) {
  // Years before 1900 leave the time at 0 instead of throwing; other bad fields still throw.
  if (st.wYear < 1900) return;
  *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

CTime::CTime(const FILETIME& ft, int) : m_time(0) {
  int64_t ticks = tav::FileTimeTicks(ft) - tav::kUnixEpochTicks;
  // Rounds down on both sides of 1970: one tick before the epoch gives -1, where plain division
  // would give 0.
  m_time = (__time64_t)(ticks >= 0 ? ticks / tav::kTicksPerSecond
                                   : -((-ticks + tav::kTicksPerSecond - 1) / tav::kTicksPerSecond));
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
  if (!ptm) return nullptr;
  time_t t = (time_t)m_time;
  return gmtime_r(&t, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
  if (!ptm) return nullptr;
  time_t t = (time_t)m_time;
  return localtime_r(&t, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm t;
  // The year must lie in the range of SYSTEMTIME; otherwise st is left untouched.
  if (!GetLocalTm(&t) || t.tm_year + 1900 < 1601 || t.tm_year + 1900 > 30827) return false;
  st.wYear = (WORD)(t.tm_year + 1900);
  st.wMonth = (WORD)(t.tm_mon + 1);
  st.wDayOfWeek = (WORD)t.tm_wday;
  st.wDay = (WORD)t.tm_mday;
  st.wHour = (WORD)t.tm_hour;
  st.wMinute = (WORD)t.tm_min;
  st.wSecond = (WORD)t.tm_sec;
  st.wMilliseconds = 0;
  return true;
}

#define TAV_LOCAL_FIELD(name, expr) \
  int CTime::name() const {         \
    struct tm t;                    \
    return GetLocalTm(&t) ? (expr) : 0; \
  }
// tm counts years from 1900 and months and weekdays from 0, so these getters add the offset:
// January is 1 and Sunday is 1.
TAV_LOCAL_FIELD(GetYear, t.tm_year + 1900)
TAV_LOCAL_FIELD(GetMonth, t.tm_mon + 1)
TAV_LOCAL_FIELD(GetDay, t.tm_mday)
TAV_LOCAL_FIELD(GetHour, t.tm_hour)
TAV_LOCAL_FIELD(GetMinute, t.tm_min)
TAV_LOCAL_FIELD(GetSecond, t.tm_sec)
TAV_LOCAL_FIELD(GetDayOfWeek, t.tm_wday + 1)
#undef TAV_LOCAL_FIELD

CString CTime::Format(LPCTSTR pszFormat) const {
  struct tm t;
  if (!GetLocalTm(&t)) return CString();
  return tav::FormatTm(t, pszFormat);
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const {
  struct tm t;
  if (!GetGmtTm(&t)) return CString();
  return tav::FormatTm(t, pszFormat);
}

CString CTime::Format(UINT nFormatID) const { return Format(LoadFormat(nFormatID).GetString()); }
CString CTime::FormatGmt(UINT nFormatID) const { return FormatGmt(LoadFormat(nFormatID).GetString()); }
