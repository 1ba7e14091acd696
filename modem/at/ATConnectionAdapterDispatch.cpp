// Unsolicited results: every received line is looked at once, on the port
// window's thread, and each event becomes a window message to the target.
#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "ATMessages.h"
#include "ATState.h"

using namespace atstate;

namespace {

// The engineering report collected until its end line (sent by address).
CString g_strReportText;
// The line after a "+CDS" header is its PDU.
bool g_bStatusReportFollows = false;

HWND TargetHwnd() { return g_pTargetWnd ? g_pTargetWnd->GetSafeHwnd() : nullptr; }

// Posts a copy of the text; the receiver deletes it.
void PostText(UINT nMessage, const CString& strText, LPARAM lParam) {
  HWND hwnd = TargetHwnd();
  if (!hwnd) return;
  CString* pText = new (std::nothrow) CString(strText);
  if (!::PostMessageW(hwnd, nMessage, reinterpret_cast<WPARAM>(pText), lParam)) delete pText;
}

void PostNewMessage(const CString& strLine) {
  CGlobalFunction::DebugAndLogPrint(_T("[AT][SMS][NOTI] New SMS received from AT mode."));
  PostText(WM_AT_SMS_NOTIFICATION, strLine, 0);
}

void PostStatusReport(const CString& strPdu) {
  CGlobalFunction::DebugAndLogPrint(_T("[AT][SMS] Delivery Report: %s"), (LPCTSTR)strPdu);
  PostText(WM_AT_SMS_NOTIFICATION, strPdu, 1);
}

bool IsHexLine(const CString& s) {
  CString t = s;
  t.Trim();
  if (t.IsEmpty()) return false;
  for (int i = 0; i < t.GetLength(); ++i)
    if (!_istxdigit(t[i])) return false;
  return true;
}

bool IsStatusReportHeader(const CString& s) {
  CString t = s;
  t.TrimLeft();
  return t.Left(5) == _T("+CDS:");
}

// Lines of a text, split at CR and LF, without empty ones.
CStringArray* SplitLines(const CString& strText, CStringArray& lines) {
  int nStart = 0;
  for (int i = 0; i <= strText.GetLength(); ++i) {
    if (i == strText.GetLength() || strText[i] == _T('\r') || strText[i] == _T('\n')) {
      if (i > nStart) lines.Add(strText.Mid(nStart, i - nStart));
      nStart = i + 1;
    }
  }
  return &lines;
}

// Removes CR LF <key> blocks to the end of their line; with bKeepLast only
// those that another "NWSTATE" follows.
CString FilterReports(CString strText, LPCTSTR lpszKey, bool bKeepLast) {
  CStringArray lines;
  SplitLines(strText, lines);
  bool bAllReports = true;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i)
    if (lines[i].Find(lpszKey) < 0) bAllReports = false;
  if (bAllReports) return strText;
  CString strNeedle = CString(_T("\r\n")) + lpszKey;
  int nFrom = 0;
  int nAt;
  while ((nAt = strText.Find(strNeedle, nFrom)) >= 0) {
    int nLineEnd = strText.Find(_T("\r\n"), nAt + 2);
    int nBlockEnd = nLineEnd < 0 ? strText.GetLength() : nLineEnd + 2;
    if (bKeepLast && strText.Find(_T("NWSTATE"), nAt + strNeedle.GetLength()) < 0) {
      nFrom = nBlockEnd;
      continue;
    }
    strText.Delete(nAt, nBlockEnd - nAt);
    nFrom = nAt;
  }
  return strText;
}

// "*TGCOUNT: <n>,<uplink>,<downlink>,..." -> the two counts (0 when missing).
void ParseTrafficCounts(CString t, int& nUp, int& nDown) {
  nUp = nDown = 0;
  int n = t.Find(_T(','));
  if (n < 0) return;
  t = t.Mid(n + 1);
  n = t.Find(_T(','));
  nUp = _ttoi(n < 0 ? t : t.Left(n));
  if (n < 0) return;
  t = t.Mid(n + 1);
  n = t.Find(_T(','));
  nDown = _ttoi(n < 0 ? t : t.Left(n));
}

}  // namespace

// Installed as the port window's dispatcher; one call per received line.
void AtDispatchUnsolicitedResult(LPCTSTR lpszLine, BOOL bAnswerLine) {
  CString t = lpszLine ? lpszLine : _T("");
  CommonFlagAdapter flags;

  if (g_bStatusReportFollows) {
    g_bStatusReportFollows = false;
    if (IsHexLine(t)) {
      CString strPdu = t;
      strPdu.Trim();
      PostStatusReport(strPdu);
      return;
    }
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] Status report without its PDU : %s"), lpszLine);
  }

  // Manual selection with automatic fallback ends at the first registration
  // report.
  if (CGlobalFunction::IsSelectNetworkByCops4() && t.Find(_T("CREG:")) >= 0) {
    PortWindow().CompleteCurrentExchange();
    CGlobalFunction::SetSelectNetworkByCops4(0);
  }

  if (t.Find(_T("+CMTI")) >= 0) PostNewMessage(t);
  if (IsStatusReportHeader(t)) {
    g_bStatusReportFollows = true;
    return;
  }

  if (!flags.EnableMBNMode() && t.Find(_T("IPDPACT:")) >= 0 && !bAnswerLine) {
    // The connection state is the second field.
    CString strRest = t.Mid(t.Find(_T("IPDPACT:")) + 8);
    int nComma = strRest.Find(_T(','));
    TCHAR chState = 0;
    if (nComma >= 0) {
      strRest = strRest.Mid(nComma + 1);
      strRest.TrimLeft(_T(' '));
      if (!strRest.IsEmpty()) chState = strRest[0];
    }
    HWND hwnd = TargetHwnd();
    if (hwnd) {
      if (chState == _T('0')) ::PostMessageW(hwnd, WM_INTERNET_CONNECTION_RESULT, (WPARAM)(INT_PTR)-1, 1);
      else if (chState == _T('1')) ::PostMessageW(hwnd, WM_INTERNET_CONNECTION_RESULT, 1, 0);
      else ::PostMessageW(hwnd, WM_INTERNET_CONNECTION_RESULT, (WPARAM)(INT_PTR)-1, 0);
    }
  }

  if (t.Find(_T("SIM PUK required")) >= 0) return;

  if (t.Find(_T("CREG:")) >= 0) {
    PostText(WM_AT_CREG_NOTIFICATION, t, 0);
  } else if (t.Find(_T("TENGMODE")) >= 0 && !bAnswerLine) {
    g_strReportText += t;
    g_strReportText += _T("\r\n");
    if (t.Find(_T("TENGMODE: END")) >= 0) {
      if (HWND hwnd = TargetHwnd())
        ::SendMessageW(hwnd, WM_AT_TENGMODE_REPORT, reinterpret_cast<WPARAM>(&g_strReportText), 0);
      g_strReportText.Empty();
    }
  } else if (t.Find(_T("NWSTATE:")) >= 0) {
    PostText(WM_AT_NWSTATE_NOTIFICATION, t, 0);
    int nCreg = t.Find(_T("CREG"));
    if (nCreg >= 0) PostText(WM_AT_CREG_NOTIFICATION, t.Mid(nCreg), 0);
  } else if (t.Find(_T("TGCOUNT")) >= 0 && !bAnswerLine && CGlobalFunction::GetOSVersion() == OS_VERSION_VISTA) {
    int nUp, nDown;
    ParseTrafficCounts(t, nUp, nDown);
    if (HWND hwnd = TargetHwnd()) ::SendMessageW(hwnd, WM_AT_TGCOUNT_NOTIFICATION, (WPARAM)nUp, (LPARAM)nDown);
  }
}

CString ATConnectionAdapter::FilterTGCOUNT(CString strText) { return FilterReports(strText, _T("*TGCOUNT"), false); }

CString ATConnectionAdapter::FilterNWSTATE(CString strText) { return FilterReports(strText, _T("%NWSTATE"), true); }

int ATConnectionAdapter::CheckCMTI(CString strText) {
  CStringArray lines;
  SplitLines(strText, lines);
  // Every status report of the text: its header, then its PDU line.
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    if (!IsStatusReportHeader(lines[i])) continue;
    CString strPdu = i + 1 < lines.GetSize() ? lines[i + 1] : CString();
    strPdu.Trim();
    PostStatusReport(strPdu);
    ++i;
  }
  if (strText.Find(_T("CMTI")) < 0) return 0;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i)
    if (lines[i].Find(_T("+CMTI")) >= 0) PostNewMessage(lines[i]);
  return 1;
}
