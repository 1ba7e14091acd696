#include "NetworkLockDlg.h"

#include "ATConnectionAdapter.h"
#include "GlobalFunction.h"
#include "MessageTable.h"

namespace {

constexpr COLORREF kText = RGB(82, 82, 82);
const LPCTSTR kUnavailable = _T("SIM unavailable. \r\nPlease contact service provider.");

LPCTSTR LockName(int nKind) {
  static const LPCTSTR kNames[] = {_T("SIM LOCK"), _T("NETWORK LOCK"), _T("SUBSET LOCK"),
                                   _T("SP LOCK"),  _T("CP LOCK"),      _T("LOCK FREEZE")};
  return nKind >= 8 && nKind <= 13 ? kNames[nKind - 8] : _T("");
}

CString LockLabel(int nKind) {
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(683), LockName(nKind));
  return s;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNetworkLockDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_MESSAGE(WM_ENFORCE_TO_CLOSE, &CNetworkLockDlg::OnEnforceToClose)
  ON_MESSAGE(WM_NETWORK_LOCK_RESULT, &CNetworkLockDlg::OnReturnReleaseFreezingResult)
END_MESSAGE_MAP()

CString CNetworkLockDlg::LogPath() {
  CString path;
  path.Format(_T("%sModemNtwLockLog.txt"), (LPCTSTR)CGlobalFunction::GetDataDir(TRUE));
  return path;
}

CString CNetworkLockDlg::ReleaseSequence() {
  CString s = CGlobalFunction::MyGetProfileString(_T("NetworkLock"), _T("ReleaseSequence"), _T("*357*#"));
  // An empty sequence would be found in any input.
  return s.IsEmpty() ? CString(_T("*357*#")) : s;
}

CNetworkLockDlg::CNetworkLockDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) {
  const CString path = LogPath();
  m_log.Init(path);
  m_log.Enable(TRUE);
  m_log.PrintTime(TRUE);
  m_log.PrintAppName(TRUE);
  m_log.SetAppName(_T("TAVRINO Modem"));
  // Made now, so that it has the owner-only access before any line arrives.
  HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  CGlobalFunction::ChangeFileSecurity(path);
}

CNetworkLockDlg::~CNetworkLockDlg() = default;

void CNetworkLockDlg::SetLockMode(int nLockType) {
  m_nLockType = nLockType;
  m_strLockLabel = LockLabel(nLockType);
  ATConnectionAdapter at;
  at.GetLockRetryCount(m_nRetry, nLockType);
}

void CNetworkLockDlg::SetFreeze(int bFreeze) {
  m_bBlocked = bFreeze;
  m_nLockType = kLockFreeze;
  m_strLockLabel = LockLabel(kLockFreeze);
}

BOOL CNetworkLockDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  for (auto [b, id] : {std::pair<CHoverButtonString*, int>{&m_btnOK, IDOK}, {&m_btnCancel, IDCANCEL}}) {
    b->SubclassDlgItem(id, this);
    b->SetMainTitle(CGlobalFunction::GetStringFromResource(id == IDOK ? 395 : 180));
    b->DisableModeCanBeDescribed();
    b->LoadBitmapW(IDB_BASEDLG_BUTTON, RGB(255, 0, 255));
    b->SetTextColor(kText);
  }
  m_message.SubclassDlgItem(kMessage, this);
  m_message.SetColor(kText, CLR_NONE);
  m_lockLabel.SubclassDlgItem(kLockLabel, this);
  m_lockLabel.SetColor(kText, CLR_NONE);
  m_attempts.SubclassDlgItem(kAttempts, this);
  m_attempts.SetColor(kText, CLR_NONE);
  m_code.SubclassDlgItem(kCode, this);
  m_code.SetNumberOnly(TRUE);
  m_code.SetLimitText(8);
  m_code.SetWindowText(_T(""));

  m_lockLabel.SetString(m_strLockLabel, ALIGN_POS_LEFT);
  m_lockLabel.ShowWindow(SW_HIDE);
  m_attempts.ShowWindow(SW_SHOW);
  ShowAttempts();
  SetWindowPos(nullptr, 0, 0, 310, 210, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_strTyped.Empty();

  if (m_nLockType == kLockFreeze) {
    BlockInput();
  } else {
    SetWindowText(_T("Network Lock"));
    m_message.SetString(CGlobalFunction::GetStringFromResource(682), ALIGN_POS_MULTILINE);
    // A showing after the attempts ran out stays blocked.
    if (m_bBlocked) BlockInput();
    else {
      m_code.EnableWindow(TRUE);
      m_btnOK.EnableWindow(TRUE);
    }
  }
  if (CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_ITALIAN) SetWindowText(_T("Sblocca USIM"));
  return TRUE;
}

void CNetworkLockDlg::ShowAttempts() {
  if (m_nRetry == -1) {
    m_attempts.SetString(_T("N/A"), ALIGN_POS_LEFT);
    return;
  }
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(695), m_nRetry);
  m_attempts.SetString(s, ALIGN_POS_LEFT);
}

void CNetworkLockDlg::BlockInput() {
  m_message.SetString(kUnavailable, ALIGN_POS_MULTILINE);
  m_attempts.ShowWindow(SW_HIDE);
  m_bBlocked = 1;
  m_code.EnableWindow(FALSE);
  m_btnOK.EnableWindow(FALSE);
}

void CNetworkLockDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  if (!m_message.GetSafeHwnd()) return;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  const bool italian = CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_ITALIAN;
  m_message.SetWindowPos(nullptr, italian ? 15 : 30, 25, 240, 60, flags);
  m_attempts.SetWindowPos(nullptr, italian ? 15 : 30, 75, italian ? 220 : 200, 20, flags);
  m_code.SetWindowPos(nullptr, italian ? 15 : 30, 105, italian ? 270 : 200, 20, flags);
  const int W = client.Width(), B = client.bottom;
  const CSize ok = m_btnOK.GetButtonSize(), cancel = m_btnCancel.GetButtonSize();
  m_btnOK.SetWindowPos(nullptr, (W / 2 - ok.cx / 4) / 3, B - ok.cy - 4, 0, 0, flags | SWP_NOSIZE);
  m_btnCancel.SetWindowPos(nullptr, (W / 2 - cancel.cx / 5) / 2 + W / 3, B - cancel.cy - 4, 0, 0,
                           flags | SWP_NOSIZE);
}

void CNetworkLockDlg::OnOK() {
  CString code;
  m_code.GetWindowText(code);
  m_code.SetWindowText(_T(""));
  if (m_bBlocked) {
    if (!m_code.IsWindowEnabled()) return;  // only after the key sequence
    m_btnOK.EnableWindow(FALSE);
    m_btnCancel.EnableWindow(FALSE);
    m_code.EnableWindow(FALSE);
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_NETWORK_LOCK_RELEASE, (WPARAM)&code, 0);
    code.Empty();
    CBaseDialog::OnCancel();
    return;
  }
  ATConnectionAdapter at;
  if (at.VerifyNtwLock(code, m_nLockType)) {
    CBaseDialog::OnOK();
    return;
  }
  at.GetLockRetryCount(m_nRetry, m_nLockType);
  // A count the modem did not give (-1) is unknown, not zero: entry stays open.
  if (m_nRetry == 0) {
    BlockInput();
    SetFocus();
  } else {
    m_message.SetString(_T("Incorrect unlock key."), ALIGN_POS_MULTILINE);
    m_code.SetFocus();
  }
  ShowAttempts();
  Invalidate();
}

BOOL CNetworkLockDlg::PreTranslateMessage(MSG* pMsg) {
  if (m_bBlocked && pMsg->message == WM_CHAR) {
    if (m_strTyped.GetLength() >= kTypedMax) m_strTyped.Empty();
    m_strTyped += (TCHAR)pMsg->wParam;
    if (m_strTyped.Find(ReleaseSequence()) >= 0) {
      m_message.SetString(_T("Input MCK to release freezing status.\r\nThis takes a few minutes."),
                          ALIGN_POS_MULTILINE);
      m_strTyped.Empty();
      m_code.EnableWindow(TRUE);
      m_btnOK.EnableWindow(TRUE);
      m_code.SetFocus();
      Invalidate();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CNetworkLockDlg::OnEnforceToClose(WPARAM, LPARAM) {
  CBaseDialog::OnCancel();
  return 0;
}

LRESULT CNetworkLockDlg::OnReturnReleaseFreezingResult(WPARAM wParam, LPARAM) {
  AfxMessageBox(wParam ? _T("MCK key is correct...") : _T("MCK key is wrong."));
  return 0;
}
