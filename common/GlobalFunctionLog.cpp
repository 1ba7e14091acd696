// CGlobalFunction: logging to the debugger output and the registered log file.
#include "GlobalFunction.h"
#include "QVStatusLog.h"

#include <win/com.h>
#include <win/format.h>
#include <win/user.h>

namespace {
// Written once by the program at start, read by every thread without a lock.
CQVStatusLog* g_pLog = nullptr;
int g_bFileLog = 0;
}  // namespace

void CGlobalFunction::SetLogPointer(CQVStatusLog* pLog) {
  if (pLog) g_pLog = pLog;
}

void CGlobalFunction::EnableFileLog(int bEnable) { g_bFileLog = bEnable; }

void CGlobalFunction::DebugAndLogPrint(LPCTSTR lpszFormat, ...) {
  if (!lpszFormat) return;
  // A caller may log a failure before it reads GetLastError.
  DWORD dwLastError = GetLastError();
  try {
    TCHAR szMessage[8192];
    va_list ap;
    va_start(ap, lpszFormat);
    tav::FormatToBufferV(szMessage, _countof(szMessage), lpszFormat, ap);
    va_end(ap);

    CString strDebug;
    strDebug.Format(_T("VX_K5702: %s"), szMessage);
    OutputDebugStringW(strDebug);

    // The message goes on as data: a '%' in it is not a conversion.
    CQVStatusLog* pLog = g_pLog;
    if (g_bFileLog && pLog) pLog->StatusOut(_T("%s"), szMessage);
  } catch (...) {
    // Logging never fails its caller.
  }
  SetLastError(dwLastError);
}

void CGlobalFunction::ShowErrorMsg(DWORD dwError, LPCTSTR lpszCaller, UINT nNumber) {
  // A plain system code (high bit clear) is looked up as the HRESULT of it.
  HRESULT hr = (dwError & 0x80000000u) ? (HRESULT)dwError : HRESULT_FROM_WIN32(dwError);
  std::u16string strSystem = TavComErrorText(hr);
  CString strText;
  strText.Format(_T("%u: %s\n%s %u"), (UINT)dwError, strSystem.c_str(), lpszCaller ? lpszCaller : _T(""), nNumber);
  if (strText.GetLength() > 255) strText = strText.Left(255);
  MessageBoxW(nullptr, strText, _T("Error"), MB_OK | MB_ICONINFORMATION);
}
