// Unsolicited results: each result the channel hands over, on the port
// window's thread, becomes a window message to the target.
#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "ATMessages.h"
#include "AtChannel.h"
#include "AtFields.h"

namespace {

// Posts a copy of the text; the receiver deletes it.
void PostText(UINT nMessage, const CString& strText, LPARAM lParam) {
  HWND hwnd = AtChannel::Process().TargetHwnd();
  if (!hwnd) return;
  CString* pText = new (std::nothrow) CString(strText);
  if (!::PostMessageW(hwnd, nMessage, reinterpret_cast<WPARAM>(pText), lParam)) delete pText;
}

// Lines of a text, split at CR LF, without empty ones.
void SplitLines(const CString& strText, CStringArray& lines) {
  int nStart = 0;
  for (int i = 0; i <= strText.GetLength(); ++i) {
    if (i == strText.GetLength() || strText[i] == _T('\r') || strText[i] == _T('\n')) {
      if (i > nStart) lines.Add(strText.Mid(nStart, i - nStart));
      nStart = i + 1;
    }
  }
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

// The connection state of "%IPDPACT: <cid>,<state>,...": the first
// character of its second field.
TCHAR ConnectionState(const CString& t) {
  CAtFieldReader f(t.Mid(t.Find(_T("IPDPACT:")) + 8));
  CString strState;
  if (!f.NextLine() || !f.Skip() || !f.Text(strState) || strState.IsEmpty()) return 0;
  return strState[0];
}

// "*TGCOUNT: <n>,<uplink>,<downlink>,..." -> the two counts (0 when missing).
void TrafficCounts(const CString& t, int& nUp, int& nDown) {
  nUp = nDown = 0;
  CAtFieldReader f(t.Mid(t.Find(_T("TGCOUNT")) + 7));
  if (!f.NextLine() || !f.Skip()) return;
  if (!f.Number(nUp)) {
    nUp = 0;
    return;
  }
  if (!f.Number(nDown)) nDown = 0;
}

}  // namespace

namespace atchoice {

bool UsesMobileBroadband() { return CommonFlagAdapter().EnableMBNMode() != 0; }

bool ReportsTrafficCounts() { return CGlobalFunction::GetOSVersion() == OS_VERSION_VISTA; }

}  // namespace atchoice

void AtResultDispatcher::Install() {
  // Only lines that begin with these reach the dispatcher; a status
  // report's PDU comes on the line after its header.
  static const char* const kResults[] = {"+CMTI:", "+CREG:", "%NWSTATE:", "%IPDPACT:", "*TENGMODE:", "*TGCOUNT:"};
  auto fn = [this](const CString& strText, bool bAnswer) { OnResult(strText, bAnswer); };
  for (const char* prefix : kResults) m_channel.Subscribe(prefix, fn);
  m_channel.Subscribe("+CDS:", fn, true);
}

void AtResultDispatcher::OnResult(const CString& strText, bool bAnswer) {
  CString t = strText;

  // Manual selection with automatic fallback ends at the first registration
  // report.
  if (CGlobalFunction::IsSelectNetworkByCops4() && t.Find(_T("CREG:")) >= 0) {
    m_channel.EndCurrentWait();
    CGlobalFunction::SetSelectNetworkByCops4(0);
  }
  if (t.Find(_T("*TGCOUNT")) >= 0) t = ATConnectionAdapter::FilterTGCOUNT(t);
  if (t.Find(_T("%NWSTATE")) >= 0) t = ATConnectionAdapter::FilterNWSTATE(t);
  ATConnectionAdapter::CheckCMTI(t);

  if (!atchoice::UsesMobileBroadband() && t.Find(_T("IPDPACT:")) >= 0 && !bAnswer) {
    if (HWND hwnd = m_channel.TargetHwnd()) {
      switch (ConnectionState(t)) {
        case _T('0'): ::PostMessageW(hwnd, WM_INTERNET_CONNECTION_RESULT, (WPARAM)(INT_PTR)-1, 1); break;
        case _T('1'): ::PostMessageW(hwnd, WM_INTERNET_CONNECTION_RESULT, 1, 0); break;
        default: ::PostMessageW(hwnd, WM_INTERNET_CONNECTION_RESULT, (WPARAM)(INT_PTR)-1, 0); break;
      }
    }
  }

  if (t.Find(_T("SIM PUK required")) >= 0 && !bAnswer) return;

  if (t.Find(_T("CREG:")) >= 0) {
    PostText(WM_AT_CREG_NOTIFICATION, t, 0);
  } else if (t.Find(_T("TENGMODE")) >= 0 && !bAnswer) {
    m_strReportText += t;
    m_strReportText += _T("\r\n");
    if (t.Find(_T("TENGMODE: END")) >= 0) {
      if (HWND hwnd = m_channel.TargetHwnd())
        ::SendMessageW(hwnd, WM_AT_TENGMODE_REPORT, reinterpret_cast<WPARAM>(&m_strReportText), 0);
      m_strReportText.Empty();
    }
  } else if (t.Find(_T("NWSTATE:")) >= 0) {
    PostText(WM_AT_NWSTATE_NOTIFICATION, t, 0);
    int nCreg = t.Find(_T("CREG"));
    if (nCreg >= 0) PostText(WM_AT_CREG_NOTIFICATION, t.Mid(nCreg), 0);
  } else if (t.Find(_T("TGCOUNT")) >= 0 && !bAnswer && atchoice::ReportsTrafficCounts()) {
    int nUp, nDown;
    TrafficCounts(t, nUp, nDown);
    if (HWND hwnd = m_channel.TargetHwnd()) ::SendMessageW(hwnd, WM_AT_TGCOUNT_NOTIFICATION, (WPARAM)nUp, (LPARAM)nDown);
  }
}

CString ATConnectionAdapter::FilterTGCOUNT(CString strText) { return FilterReports(strText, _T("*TGCOUNT"), false); }

CString ATConnectionAdapter::FilterNWSTATE(CString strText) { return FilterReports(strText, _T("%NWSTATE"), true); }

int ATConnectionAdapter::CheckCMTI(CString strText) {
  // Only the first status report of a text: what follows its keyword, its
  // colon and blank and two characters of its length field.
  int nReport = strText.Find(_T("+CDS"));
  if (nReport >= 0) {
    CString strRest = strText.Mid(nReport + 8);
    CGlobalFunction::DebugAndLogPrint(_T("[AT][SMS] Delivery Report: %s"), (LPCTSTR)strRest);
    PostText(WM_AT_SMS_NOTIFICATION, strRest, 1);
  }
  if (strText.Find(_T("CMTI")) < 0) return 0;
  CStringArray lines;
  SplitLines(strText, lines);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    if (lines[i].Find(_T("+CMTI")) < 0) continue;
    CGlobalFunction::DebugAndLogPrint(_T("[AT][SMS][NOTI] New SMS received from AT mode."));
    PostText(WM_AT_SMS_NOTIFICATION, lines[i], 0);
  }
  return 1;
}
