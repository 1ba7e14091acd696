// CQVStatusLog: a log file that receives one line per call. Each line is
// opened, appended and closed; the application name and the time of day may
// lead it. The text is 8-bit in the ANSI code page with CR LF line ends.
#pragma once

#include <afx.h>

class AFX_EXT_CLASS CQVStatusLog {
 public:
  CQVStatusLog();
  ~CQVStatusLog();

  // Enables the log, clears the application name, keeps the path and deletes
  // the file there, so that every run starts a new file.
  void Init(LPCTSTR lpszPath);
  void Enable(int bEnable);
  void PrintTime(int bPrintTime);
  void PrintAppName(int bPrintAppName);
  void SetAppName(LPCTSTR lpszAppName);

  // Formats one line and appends it. 1 when written or while disabled; 0
  // without a path, without a format, or when the file cannot be opened.
  int StatusOut(LPCTSTR lpszFormat, ...);

 protected:
  CString GetBaseName(CString strPath);
  CString GetBaseDir(CString strPath);

 private:
  CQVStatusLog(const CQVStatusLog&) = delete;
  CQVStatusLog& operator=(const CQVStatusLog&) = delete;

  TCHAR m_szMessage[16384];
  CString m_strAppName;
  CString m_strPath;
  CRITICAL_SECTION m_csLock;
  int m_bEnabled;
  int m_bPrintTime;
  int m_bPrintAppName;
};
