#include "DebugDialog.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

IMPLEMENT_DYNAMIC(CDebugDialog, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CDebugDialog, CBaseDialog)
  ON_MESSAGE(WM_DEBUG_SMS_SEND_COMPLETE, &CDebugDialog::OnSmsSendComplete)
  ON_MESSAGE(WM_DEBUG_SMS_READ_COMPLETE, &CDebugDialog::OnSmsReadComplete)
END_MESSAGE_MAP()

const DebugQueries* CDebugDialog::s_pQueries = nullptr;

namespace {

const TCHAR kSection[] = _T("Debug");
const TCHAR kBandEntry[] = _T("NetworkMode");

struct DebugButton {
  int id;
  const TCHAR* caption;
  int code;  // query code; 0 for the buttons with their own action
};
// In creation order; the first one's size is the layout's unit.
const DebugButton kButtons[10] = {
    {CDebugDialog::kSwVersion, _T("F/W Ver."), 1},   {CDebugDialog::kHwVersion, _T("H/W Ver."), 2},
    {CDebugDialog::kImei, _T("IMEI"), 3},             {CDebugDialog::kCalibration, _T("Calibration Date"), 6},
    {CDebugDialog::kPcOn, _T("PC ON"), 4},            {CDebugDialog::kPcOff, _T("PC OFF"), 5},
    {CDebugDialog::kBandButton, _T("Band Selection"), 0}, {CDebugDialog::kCsCall, _T("CS Call"), 0},
    {CDebugDialog::kSmsSend, _T("SmsSendPdu()"), 0},  {CDebugDialog::kSmsRead, _T("SmsRead()"), 0},
};
const TCHAR* const kBandNames[CDebugDialog::kBands] = {_T("ANY"), _T("G850"), _T("EGSM"), _T("DCS"),
                                                        _T("PCS"), _T("U2100"), _T("U900")};
// The modem's band list: 5 FDD_BAND_I (2100 MHz), 6 FDD_BAND_II (1900 MHz),
// 7 FDD_BAND_V (850 MHz), 8 FDD_BAND_VIII (900 MHz).
const int kBandIndex[CDebugDialog::kBands] = {0, 1, 2, 3, 4, 5, 8};

void FacadeGet(int nCode, CString& strText) {
  if (RoutelayAdapter* f = RoutelayAdapter::GetSingleTone()) f->GetDebugInfo(nCode, strText);
}
void FacadeSet(int nCode, CString& strText) {
  if (RoutelayAdapter* f = RoutelayAdapter::GetSingleTone()) f->SetDebugInfo(nCode, strText);
}
int FacadeSend(LPCWSTR pdu, int size) {
  RoutelayAdapter* f = RoutelayAdapter::GetSingleTone();
  return f ? f->RequestSendSMS(pdu, size, nullptr) : 0;
}
int FacadeReadNew() {
  RoutelayAdapter* f = RoutelayAdapter::GetSingleTone();
  return f ? f->RequestReadSMS(MBN_SMS_FLAG_NEW, 0, nullptr) : 0;
}
const DebugQueries kFacade{FacadeGet, FacadeSet, FacadeSend, FacadeReadNew};

bool IsHex(TCHAR c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

CDebugDialog::CDebugDialog(CWnd* pParent) : CBaseDialog(IDD, pParent), m_pParent(pParent) {}

CDebugDialog::~CDebugDialog() { delete m_pBandList; }

void CDebugDialog::Query(int nCode, CString& strText) {
  (s_pQueries ? *s_pQueries : kFacade).get(nCode, strText);
}

void CDebugDialog::OnCancel() {
  CBaseDialog::OnCancel();
  DestroyWindow();
}

int CDebugDialog::BandIndexOfEntry(int nEntry) {
  if (nEntry < 0 || nEntry >= kBands) return 0;
  return kBandIndex[nEntry];
}

bool CDebugDialog::IsSendablePdu(const CString& strPdu, int nSize) {
  const int n = strPdu.GetLength();
  if (n == 0 || n % 2 != 0 || nSize <= 0 || nSize > 255) return false;
  for (int i = 0; i < n; ++i)
    if (!IsHex(strPdu[i])) return false;
  const int bytes = n / 2;
  if (bytes == nSize) return true;
  const int smsc = (int)wcstol(strPdu.Left(2), nullptr, 16);
  return bytes == nSize + 1 + smsc;
}

BOOL CDebugDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  m_pBandList = new CComboBox;
  m_pBandList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 110, 200), this,
                      kBandList);
  for (const TCHAR* name : kBandNames) m_pBandList->AddString(name);

  for (int i = 0; i < 10; ++i) {
    CHoverButtonString& b = m_buttons[i];
    b.Create(kButtons[i].caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 10, 10), this,
             kButtons[i].id);
    b.SetMainTitle(kButtons[i].caption);
    b.DisableModeCanBeDescribed();
    b.LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
    b.SetTextColor(RGB(82, 82, 82));
  }
  m_pdu.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
               CRect(0, 0, 10, 10), this, kPduEdit);
  m_size.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_CENTER, CRect(0, 0, 10, 10), this, kSizeEdit);
  m_output.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_READONLY,
                  CRect(0, 0, 10, 10), this, kOutput);
  for (CWnd* w : {(CWnd*)m_pBandList, (CWnd*)&m_pdu, (CWnd*)&m_size, (CWnd*)&m_output}) w->SetFont(GetFontBody());

  int entry = (int)CGlobalFunction::MyGetProfileInt(kSection, kBandEntry, 0);
  if (entry < 0 || entry >= kBands) entry = 0;
  m_pBandList->SetCurSel(entry);
  Layout();
  CenterWindow(m_pParent);
  return TRUE;
}

void CDebugDialog::Layout() {
  CRect client;
  GetClientRect(&client);
  const int W = client.Width();
  const CSize s = m_buttons[0].GetButtonSize();
  const int w = s.cx, h = s.cy;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE;
  auto at = [&](int id, int x, int y) {
    if (CWnd* c = GetDlgItem(id)) c->SetWindowPos(nullptr, x, y, 0, 0, flags);
  };
  at(kSwVersion, 10, 35);
  at(kHwVersion, w + 18, 35);
  at(kImei, 10, h + 45);
  at(kCalibration, w + 18, h + 45);
  at(kPcOn, 10, 2 * h + 55);
  at(kPcOff, w + 18, 2 * h + 55);
  at(kBandButton, 10, 3 * h + 65);
  // Created 110 by 200, the height being its list's: moved, not sized again.
  m_pBandList->SetWindowPos(nullptr, w + 18, 3 * h + 65, 0, 0, flags);
  at(kCsCall, 10, 4 * h + 75);
  m_pdu.SetWindowPos(nullptr, 267, 35, W - 272, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  m_size.SetWindowPos(nullptr, 267, 145, 50, 18, SWP_NOZORDER | SWP_NOACTIVATE);
  at(kSmsSend, 267, 171);
  at(kSmsRead, w + 274, 171);
  m_output.SetWindowPos(nullptr, 10, 241, W - 17, 60, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDebugDialog::Output(const CString& text) { m_output.SetWindowText(text); }

BOOL CDebugDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CBaseDialog::OnCommand(wParam, lParam);
  const DebugQueries& q = s_pQueries ? *s_pQueries : kFacade;
  for (const DebugButton& b : kButtons) {
    if (b.id != id || b.code == 0) continue;
    CString text;
    q.get(b.code, text);
    Output(text);
    return TRUE;
  }
  switch (id) {
    case kCsCall: {
      CString text;
      q.set(1, text);
      Output(text);
      return TRUE;
    }
    case kBandButton: OnBandSelection(); return TRUE;
    case kSmsSend: OnSmsSend(); return TRUE;
    case kSmsRead: OnSmsRead(); return TRUE;
    default: return CBaseDialog::OnCommand(wParam, lParam);
  }
}

void CDebugDialog::OnBandSelection() {
  int entry = m_pBandList->GetCurSel();
  if (entry < 0 || entry >= kBands) entry = 0;
  m_nLock = 1;
  CString answer;
  CWnd* main = AfxGetMainWnd();
  LRESULT r = main ? main->SendMessage(WM_SET_NETWORK_BAND, (WPARAM)(BandIndexOfEntry(entry) + 100), (LPARAM)&answer)
                   : 0;
  // The list's own index is kept: the dialog shows it again when it opens.
  if (r != 0) CGlobalFunction::MyWriteProfileInt(kSection, kBandEntry, entry);
  Output(answer);
  m_nLock = 0;
}

void CDebugDialog::OnSmsSend() {
  if (m_nBusy) return;
  CString pdu, size;
  m_pdu.GetWindowText(pdu);
  m_size.GetWindowText(size);
  pdu.Trim();
  size.Trim();
  const int nSize = (int)wcstol(size, nullptr, 10);
  if (!IsSendablePdu(pdu, nSize)) {
    Output(_T("SmsSendPdu(): the PDU must be hex digits of the given size"));
    return;
  }
  m_nBusy = 1;
  Output(_T("Sending SMS..."));
  const DebugQueries& q = s_pQueries ? *s_pQueries : kFacade;
  if (!q.sendPdu(pdu, nSize)) {
    // No result message follows a refused request.
    m_nBusy = 0;
    Output(_T("Sending SMS... request refused"));
  }
}

void CDebugDialog::OnSmsRead() {
  if (m_nBusy) return;
  m_nBusy = 1;
  Output(_T("Reading SMS..."));
  const DebugQueries& q = s_pQueries ? *s_pQueries : kFacade;
  if (!q.readNew()) {
    m_nBusy = 0;
    Output(_T("Reading SMS... request refused"));
  }
}

LRESULT CDebugDialog::OnSmsSendComplete(WPARAM, LPARAM lParam) {
  Output(lParam ? _T("OnSmsSendComplete: Success") : _T("OnSmsSendComplete: Failed"));
  m_nBusy = 0;
  return 0;
}

LRESULT CDebugDialog::OnSmsReadComplete(WPARAM, LPARAM lParam) {
  Output(lParam ? _T("OnSmsReadComplete: Success") : _T("OnSmsReadComplete: Failed"));
  m_nBusy = 0;
  return 0;
}

void CDebugDialog::PostNcDestroy() {
  CWnd* parent = m_pParent;
  delete this;
  if (parent && ::IsWindow(parent->GetSafeHwnd())) parent->SendMessage(WM_DEBUG_DIALOG_CLOSED, 1, 0);
}

// ---- CDebugDialogSe ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDebugDialogSe, CDialog)

BEGIN_MESSAGE_MAP(CDebugDialogSe, CBaseDialog)
END_MESSAGE_MAP()

CDebugDialogSe::CDebugDialogSe(CWnd* pParent) : CBaseDialog(IDD, pParent), m_pParent(pParent) {}
CDebugDialogSe::~CDebugDialogSe() = default;

CString CDebugDialogSe::ModeCaption() const { return m_nTengMode ? _T("TENGMODE OFF") : _T("TENGMODE ON"); }

BOOL CDebugDialogSe::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 600, 850, SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow(m_pParent);

  LOGFONTW lf{};
  HDC screen = ::GetDC(nullptr);
  lf.lfHeight = -MulDiv(9, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  lf.lfWeight = 400;
  lf.lfQuality = 4;
  wcsncpy(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE - 1);
  m_font.CreateFontIndirect(&lf);

  m_btnMode.Create(ModeCaption(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 10, 10), this,
                   kModeButton);
  m_btnMode.SetMainTitle(ModeCaption());
  m_btnMode.DisableModeCanBeDescribed();
  m_btnMode.LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
  m_btnMode.SetTextColor(RGB(82, 82, 82));
  m_btnMode.SetFont(&m_font);
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  m_state.Create(edit, CRect(0, 0, 10, 10), this, kStateEdit);
  m_report.Create(edit, CRect(0, 0, 10, 10), this, kReportEdit);
  m_state.SetFont(&m_font);
  m_report.SetFont(&m_font);
  m_state.SetWindowText(_T(""));
  m_report.SetWindowText(_T(""));

  CRect client;
  GetClientRect(&client);
  const int W = client.Width(), H = client.Height();
  const CSize b = m_btnMode.GetButtonSize();
  m_state.SetWindowPos(nullptr, 10, 10, W - 20, 30, SWP_NOZORDER | SWP_NOACTIVATE);
  m_btnMode.SetWindowPos(nullptr, (W - b.cx) / 2, 50, b.cx, b.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_report.SetWindowPos(nullptr, 10, b.cy + 60, W - 20, H - b.cy - 90, SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CDebugDialogSe::OnTengMode() {
  const int code = m_nTengMode ? 102 : 101;
  m_nTengMode = m_nTengMode ? 0 : 1;
  CString answer;  // not shown
  CDebugDialog::Query(code, answer);
  m_btnMode.SetMainTitle(ModeCaption());
  if (m_btnMode.GetSafeHwnd()) m_btnMode.Invalidate();
}

void CDebugDialogSe::ShowNWState(const CString& strText) { m_state.SetWindowText(strText); }
void CDebugDialogSe::ShowTengMode(const CString& strText) { m_report.SetWindowText(strText); }

BOOL CDebugDialogSe::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kModeButton) {
    OnTengMode();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kStateButton) {
    CString answer;
    CDebugDialog::Query(100, answer);
    ShowNWState(answer);
    return TRUE;
  }
  return CBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDebugDialogSe::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  return CBaseDialog::PreTranslateMessage(pMsg);
}

void CDebugDialogSe::OnCancel() {
  if (m_nTengMode) OnTengMode();
  CBaseDialog::OnCancel();
  DestroyWindow();
}

void CDebugDialogSe::PostNcDestroy() {
  CWnd* parent = m_pParent;
  delete this;
  if (parent && ::IsWindow(parent->GetSafeHwnd())) parent->SendMessage(WM_DEBUG_DIALOG_CLOSED, 2, 0);
}
