// CTime and CTimeSpan (seconds since 1970, shown in local time), and
// COleDateTime and COleDateTimeSpan (DATE: days since 30 December 1899 with
// the time of day as the fraction).
#pragma once

#include "../win/time.h"
#include "CString.h"

#include <ctime>

typedef int64_t __time64_t;
typedef double DATE;

#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#endif
#ifndef VAR_DATEVALUEONLY
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif
#define AFX_OLE_DATETIME_ERROR (-1)

// ---- CTimeSpan ----

class TAVAPI CTimeSpan {
 public:
  CTimeSpan() noexcept : m_timeSpan(0) {}
  CTimeSpan(__time64_t time) noexcept : m_timeSpan(time) {}
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

  LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
  LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
  LONG GetHours() const noexcept { return (LONG)(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
  LONG GetMinutes() const noexcept { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
  LONG GetSeconds() const noexcept { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
  __time64_t GetTimeSpan() const noexcept { return m_timeSpan; }

  // %D days, %H hours, %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCTSTR pszFormat) const;
  CString Format(UINT nID) const;

  CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
  CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
  CTimeSpan& operator+=(CTimeSpan span) noexcept {
    m_timeSpan += span.m_timeSpan;
    return *this;
  }
  CTimeSpan& operator-=(CTimeSpan span) noexcept {
    m_timeSpan -= span.m_timeSpan;
    return *this;
  }
  bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
  bool operator!=(CTimeSpan span) const noexcept { return m_timeSpan != span.m_timeSpan; }
  bool operator<(CTimeSpan span) const noexcept { return m_timeSpan < span.m_timeSpan; }
  bool operator>(CTimeSpan span) const noexcept { return m_timeSpan > span.m_timeSpan; }
  bool operator<=(CTimeSpan span) const noexcept { return m_timeSpan <= span.m_timeSpan; }
  bool operator>=(CTimeSpan span) const noexcept { return m_timeSpan >= span.m_timeSpan; }

 private:
  __time64_t m_timeSpan;
};

// ---- CTime ----

class TAVAPI CTime {
 public:
  static CTime GetCurrentTime() noexcept;
  static BOOL IsValidFILETIME(const FILETIME& ft) noexcept;

  CTime() noexcept : m_time(0) {}
  CTime(__time64_t time) noexcept : m_time(time) {}
  // A local time. nDST: 0 standard time, 1 daylight time, -1 as the zone has it
  // then. Fields out of range throw CInvalidArgException, as the framework does.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
  // A local SYSTEMTIME; a FILETIME is UTC.
  CTime(const SYSTEMTIME& st, int nDST = -1);
  CTime(const FILETIME& ft, int nDST = -1);

  CTime& operator=(__time64_t time) noexcept {
    m_time = time;
    return *this;
  }

  struct tm* GetGmtTm(struct tm* ptm) const;
  struct tm* GetLocalTm(struct tm* ptm) const;
  bool GetAsSystemTime(SYSTEMTIME& st) const;

  __time64_t GetTime() const noexcept { return m_time; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  // strftime codes in local time (Format) or UTC (FormatGmt); '#' after '%'
  // drops leading zeros.
  CString Format(LPCTSTR pszFormat) const;
  CString FormatGmt(LPCTSTR pszFormat) const;
  CString Format(UINT nFormatID) const;
  CString FormatGmt(UINT nFormatID) const;

  CTime& operator+=(CTimeSpan span) noexcept {
    m_time += span.GetTimeSpan();
    return *this;
  }
  CTime& operator-=(CTimeSpan span) noexcept {
    m_time -= span.GetTimeSpan();
    return *this;
  }
  CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
  CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
  CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }

  bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
  bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
  bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
  bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
  bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
  bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

 private:
  __time64_t m_time;
};

// ---- COleDateTimeSpan ----

class TAVAPI COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() noexcept : m_span(0), m_status(valid) {}
  COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc), m_status(valid) {}
  COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

  void SetStatus(DateTimeSpanStatus status) noexcept { m_status = status; }
  DateTimeSpanStatus GetStatus() const noexcept { return m_status; }

  double GetTotalDays() const noexcept;
  double GetTotalHours() const noexcept;
  double GetTotalMinutes() const noexcept;
  double GetTotalSeconds() const noexcept;
  LONG GetDays() const noexcept;
  LONG GetHours() const noexcept;
  LONG GetMinutes() const noexcept;
  LONG GetSeconds() const noexcept;

  operator double() const noexcept { return m_span; }
  COleDateTimeSpan& operator=(double dblSpanSrc) noexcept {
    m_span = dblSpanSrc;
    m_status = valid;
    return *this;
  }

  void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;
  // %D days, %H hours, %M minutes, %S seconds, %% a percent sign.
  CString Format(LPCTSTR pFormat) const;
  CString Format(UINT nID) const;

  COleDateTimeSpan operator+(const COleDateTimeSpan& span) const noexcept;
  COleDateTimeSpan operator-(const COleDateTimeSpan& span) const noexcept;
  COleDateTimeSpan& operator+=(const COleDateTimeSpan span) noexcept { return *this = *this + span; }
  COleDateTimeSpan& operator-=(const COleDateTimeSpan span) noexcept { return *this = *this - span; }
  COleDateTimeSpan operator-() const noexcept {
    COleDateTimeSpan s(-m_span);
    s.m_status = m_status;
    return s;
  }

  bool operator==(const COleDateTimeSpan& span) const noexcept {
    return m_status == span.m_status && (m_status != valid || m_span == span.m_span);
  }
  bool operator!=(const COleDateTimeSpan& span) const noexcept { return !(*this == span); }
  bool operator<(const COleDateTimeSpan& span) const noexcept { return m_span < span.m_span; }
  bool operator>(const COleDateTimeSpan& span) const noexcept { return m_span > span.m_span; }
  bool operator<=(const COleDateTimeSpan& span) const noexcept { return m_span <= span.m_span; }
  bool operator>=(const COleDateTimeSpan& span) const noexcept { return m_span >= span.m_span; }

  double m_span;
  DateTimeSpanStatus m_status;
};

// ---- COleDateTime ----

class TAVAPI COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  static COleDateTime GetCurrentTime() noexcept;

  COleDateTime() noexcept : m_dt(0), m_status(valid) {}
  COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc), m_status(valid) {}
  // A time_t is shown in local time, as are SYSTEMTIMEs; a FILETIME is UTC
  // and is turned into local time first.
  COleDateTime(__time64_t timeSrc) noexcept;
  COleDateTime(const SYSTEMTIME& systimeSrc) noexcept;
  COleDateTime(const FILETIME& filetimeSrc) noexcept;
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
  COleDateTime(WORD wDosDate, WORD wDosTime) noexcept;

  COleDateTime& operator=(DATE dtSrc) noexcept {
    m_dt = dtSrc;
    m_status = valid;
    return *this;
  }
  COleDateTime& operator=(const __time64_t& timeSrc) noexcept;
  COleDateTime& operator=(const SYSTEMTIME& systimeSrc) noexcept;
  COleDateTime& operator=(const FILETIME& filetimeSrc) noexcept;

  DateTimeStatus GetStatus() const noexcept { return m_status; }
  void SetStatus(DateTimeStatus status) noexcept { m_status = status; }
  operator DATE() const noexcept { return m_dt; }

  bool GetAsSystemTime(SYSTEMTIME& sysTime) const noexcept;

  // AFX_OLE_DATETIME_ERROR when the value is not valid.
  int GetYear() const noexcept;
  int GetMonth() const noexcept;
  int GetDay() const noexcept;
  int GetHour() const noexcept;
  int GetMinute() const noexcept;
  int GetSecond() const noexcept;
  int GetDayOfWeek() const noexcept;  // 1 = Sunday
  int GetDayOfYear() const noexcept;  // 1 = 1 January

  // 0 when set, 1 when the parts are out of range (the value is then invalid).
  // Years run from 100 to 9999.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
  int SetDate(int nYear, int nMonth, int nDay) noexcept;
  int SetTime(int nHour, int nMin, int nSec) noexcept;

  // Reads "2026-12-31 15:04:05", "12/31/2026 3:04 PM", "31.12.2026", "Dec 31, 2026",
  // "31 December 2026", "15:04" and the like. VAR_DATEVALUEONLY and VAR_TIMEVALUEONLY
  // drop the other half. On failure the value becomes invalid and false is returned.
  bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = 0x0400) noexcept;

  // Without a format: "12/31/2026 3:04:05 PM", the date alone at midnight, the
  // time alone on day 0; "Invalid DateTime" for an invalid value, empty for null.
  CString Format(DWORD dwFlags = 0, LCID lcid = 0x0400) const;
  // strftime codes, as CTime::Format. (There is no Format(UINT nFormatID):
  // UINT and DWORD are one type here, so it would be taken for the flags.)
  CString Format(LPCTSTR lpszFormat) const;

  COleDateTime operator+(COleDateTimeSpan dateSpan) const noexcept;
  COleDateTime operator-(COleDateTimeSpan dateSpan) const noexcept;
  COleDateTime& operator+=(COleDateTimeSpan dateSpan) noexcept { return *this = *this + dateSpan; }
  COleDateTime& operator-=(COleDateTimeSpan dateSpan) noexcept { return *this = *this - dateSpan; }
  COleDateTimeSpan operator-(const COleDateTime& date) const noexcept;

  bool operator==(const COleDateTime& date) const noexcept;
  bool operator!=(const COleDateTime& date) const noexcept { return !(*this == date); }
  bool operator<(const COleDateTime& date) const noexcept;
  bool operator>(const COleDateTime& date) const noexcept { return date < *this; }
  bool operator<=(const COleDateTime& date) const noexcept { return !(date < *this); }
  bool operator>=(const COleDateTime& date) const noexcept { return !(*this < date); }

  DATE m_dt;
  DateTimeStatus m_status;
};
