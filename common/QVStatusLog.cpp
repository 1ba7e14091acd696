#include "QVStatusLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <tav/path.h>
#include <win/format.h>

#include <cstdio>
#include <string>

namespace {

// Appends text to an 8-bit line: characters without a form in the code page
// (lone surrogates) are left out, and each line feed becomes CR LF as a text
// stream writes it.
void AppendText(std::string& line, const char16_t* s, size_t n) {
  std::u16string clean;
  clean.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      clean.push_back(c);
      clean.push_back(s[++i]);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      continue;
    } else if (c == u'\n') {
      clean += u"\r\n";
    } else {
      clean.push_back(c);
    }
  }
  if (clean.empty()) return;
  int len = WideCharToMultiByte(CP_ACP, 0, clean.data(), (int)clean.size(), nullptr, 0, nullptr, nullptr);
  if (len <= 0) return;
  size_t at = line.size();
  line.resize(at + len);
  WideCharToMultiByte(CP_ACP, 0, clean.data(), (int)clean.size(), line.data() + at, len, nullptr, nullptr);
}

class Lock {
 public:
  explicit Lock(CRITICAL_SECTION* cs) : cs_(cs) { EnterCriticalSection(cs_); }
  ~Lock() { LeaveCriticalSection(cs_); }

 private:
  CRITICAL_SECTION* cs_;
};

}  // namespace

CQVStatusLog::CQVStatusLog() : m_bEnabled(0), m_bPrintTime(0), m_bPrintAppName(0) {
  m_szMessage[0] = 0;
  InitializeCriticalSection(&m_csLock);
}

CQVStatusLog::~CQVStatusLog() { DeleteCriticalSection(&m_csLock); }

void CQVStatusLog::Init(LPCTSTR lpszPath) {
  m_bEnabled = 1;
  m_strAppName.Empty();
  m_strPath = lpszPath;
  if (!m_strPath.IsEmpty()) DeleteFileW(m_strPath);
}

void CQVStatusLog::Enable(int bEnable) { m_bEnabled = bEnable; }
void CQVStatusLog::PrintTime(int bPrintTime) { m_bPrintTime = bPrintTime; }
void CQVStatusLog::PrintAppName(int bPrintAppName) { m_bPrintAppName = bPrintAppName; }
void CQVStatusLog::SetAppName(LPCTSTR lpszAppName) { m_strAppName = lpszAppName; }

int CQVStatusLog::StatusOut(LPCTSTR lpszFormat, ...) {
  if (m_strPath.IsEmpty()) return 0;
  if (!m_bEnabled) return 1;
  if (!lpszFormat) return 0;

  Lock lock(&m_csLock);
  va_list ap;
  va_start(ap, lpszFormat);
  tav::FormatToBufferV(m_szMessage, _countof(m_szMessage), lpszFormat, ap);
  va_end(ap);

  // The log is the owner's only, as the rest of the data folder.
  int fd = open(tav::NativePath(m_strPath.GetString()).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  FILE* f = fdopen(fd, "ab");
  if (!f) {
    close(fd);
    return 0;
  }

  std::string line;
  if (m_bPrintAppName) {
    AppendText(line, m_strAppName.GetString(), m_strAppName.GetLength());
    line += " : ";
  }
  if (m_bPrintTime) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    char t[32];
    snprintf(t, sizeof t, "%02u:%02u:%02u", (unsigned)st.wHour, (unsigned)st.wMinute, (unsigned)st.wSecond);
    line += t;
    line += " : ";
  }
  AppendText(line, m_szMessage, wcslen(m_szMessage));
  line += "\r\n";
  fwrite(line.data(), 1, line.size(), f);
  fclose(f);
  return 1;
}

CString CQVStatusLog::GetBaseName(CString strPath) {
  int slash = strPath.ReverseFind(u'\\');
  if (slash < 0) slash = strPath.ReverseFind(u'/');
  CString name = strPath.Mid(slash + 1);
  int dot = name.ReverseFind(u'.');
  if (dot > 0) name = name.Left(dot);
  return name;
}

CString CQVStatusLog::GetBaseDir(CString strPath) {
  int slash = strPath.ReverseFind(u'\\');
  if (slash < 0) slash = strPath.ReverseFind(u'/');
  return slash < 0 ? CString() : strPath.Left(slash);
}
