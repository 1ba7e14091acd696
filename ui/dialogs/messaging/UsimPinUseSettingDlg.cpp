#include "UsimPinUseSettingDlg.h"

#include "ATConnectionAdapter.h"
#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MBNConnectionAdapter.h"
#include "MessageTable.h"
#include "PinPukControls.h"
#include "RoutelayAdapter.h"

namespace {

using pinpuk::kInk;
constexpr COLORREF kPanel = RGB(254, 254, 254);
constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;

// The adapter holds only process-wide state; its destructor would release the
// interfaces the main frame uses, so the dialog's one is never destroyed.
MBNConnectionAdapter& Mbn() {
  static MBNConnectionAdapter* s = new MBNConnectionAdapter;
  return *s;
}

bool ChineseUI() {
  const int lang = CGlobalFunction::GetLanguageResouceID();
  return lang == LANGUAGE_ID_CHINESE_SIMPLIFIED || lang == LANGUAGE_ID_CHINESE_TRADITIONAL;
}

void PostToMain(UINT message, WPARAM wParam = 0) {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(message, wParam, 0);
}

void WritePinUseStatus(int n) { CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), n); }

void Place(CWnd& w, int x, int y, int cx, int cy) {
  if (w.GetSafeHwnd()) w.SetWindowPos(nullptr, x, y, cx, cy, kFlags);
}

void Show(CWnd& w, bool show) {
  if (w.GetSafeHwnd()) w.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUsimPinUseSettingDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(CUsimPinUseSettingDlg::kHelp, &CUsimPinUseSettingDlg::OnClickedPinPukHelp)
  ON_MESSAGE(MBN_NOTIFY_ENTER_PIN_SUCCEEDED, &CUsimPinUseSettingDlg::OnNotifyEnterPinSucceeded)
  ON_MESSAGE(MBN_NOTIFY_ENTER_PIN_FAILED, &CUsimPinUseSettingDlg::OnNotifyEnterPinFailed)
  ON_MESSAGE(MBN_NOTIFY_ENABLE_PIN_SUCCEEDED, &CUsimPinUseSettingDlg::OnNotifyEnablePinSucceeded)
  ON_MESSAGE(MBN_NOTIFY_ENABLE_PIN_FAILED, &CUsimPinUseSettingDlg::OnNotifyEnablePinFailed)
  ON_MESSAGE(MBN_NOTIFY_DISABLE_PIN_SUCCEEDED, &CUsimPinUseSettingDlg::OnNotifyDisablePinSucceeded)
  ON_MESSAGE(MBN_NOTIFY_DISABLE_PIN_FAILED, &CUsimPinUseSettingDlg::OnNotifyDisablePinFailed)
  ON_MESSAGE(MBN_NOTIFY_CHANGE_PIN_SUCCEEDED, &CUsimPinUseSettingDlg::OnNotifyChangePinSucceeded)
  ON_MESSAGE(MBN_NOTIFY_CHANGE_PIN_FAILED, &CUsimPinUseSettingDlg::OnNotifyChangePinFailed)
  ON_MESSAGE(MBN_NOTIFY_UNBLOCK_SUCCEEDED, &CUsimPinUseSettingDlg::OnNotifyUnblockSucceeded)
  ON_MESSAGE(MBN_NOTIFY_UNBLOCK_FAILED, &CUsimPinUseSettingDlg::OnNotifyUnblockFailed)
  ON_MESSAGE(MBN_NOTIFY_PIN_BLOCKED, &CUsimPinUseSettingDlg::OnNotifyPinBlocked)
END_MESSAGE_MAP()

CUsimPinUseSettingDlg::CUsimPinUseSettingDlg(CWnd* pParent) : CBaseDialog(IDD, pParent), m_pParentWnd(pParent) {
  VisibleBottomLogo(FALSE);
}

CUsimPinUseSettingDlg::~CUsimPinUseSettingDlg() = default;

BOOL CUsimPinUseSettingDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  m_bModal = 1;
  SetWindowText(CGlobalFunction::GetStringFromResource(300));

  pinpuk::SetUpButtons(*this, m_btnOK, m_btnCancel, m_btnHelp, kHelp, ChineseUI() ? 11275 : IDB_BASEDLG_BUTTON);

  m_text.SubclassDlgItem(kText, this);
  m_text.SetColor(kInk, kPanel);
  m_text.SetString(m_strText, ALIGN_POS_MULTILINE);
  m_codeLabel.SubclassDlgItem(kCodeLabel, this);
  m_codeLabel.SetColor(kInk, kPanel);
  m_codeLabel.SetString(CGlobalFunction::GetStringFromResource(543), ALIGN_POS_LEFT);
  pinpuk::SetUpLabels(*this,
                      {{m_firstLabel, kFirstLabel, 569}, {m_newLabel, kNewLabel, 570}, {m_repeatLabel, kRepeatLabel, 571}});
  pinpuk::SetUpCodeFields(*this, {{m_code, kCode}, {m_first, kFirst}, {m_new, kNew}, {m_repeat, kRepeat}});

  SetWindowPos(nullptr, 0, 0, 363, 338, SWP_NOMOVE | kFlags);
  UpdateControls();
  return FALSE;  // the focus is set by the layout
}

void CUsimPinUseSettingDlg::UpdateControls() {
  if (!GetSafeHwnd()) return;
  const bool three = m_eMode == PIN_PUK_MODE_CHANGE_PIN || m_eMode == PIN_PUK_MODE_PUK;
  int height = 310;
  CRect text(30, 20, 330, 160), label(30, 160, 330, 180), code(30, 180, 320, 200);
  int labelY = 0, editY = 0, step = 45, labelW = 230;
  switch (m_eMode) {
    case PIN_PUK_MODE_USE_SETTING:
      if (m_strText.CompareNoCase(CGlobalFunction::GetStringFromResource(547)) == 0) {
        text.SetRect(30, 30, 330, 140);
        label.SetRect(30, 120, 330, 140);
        code.SetRect(30, 150, 320, 170);
      }
      break;
    case PIN_PUK_MODE_CHANGE_PIN:
      height = 330;
      text.SetRect(20, 15, 320, 125);
      labelY = 110, editY = 130, labelW = 210;
      break;
    case PIN_PUK_MODE_PUK:
      if (CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_ENGLISH) {
        height = 395;
        text.SetRect(30, 25, 330, 165);
        labelY = 155, editY = 177;
      } else {
        height = 445;
        text.SetRect(30, 25, 330, 215);
        labelY = 205, editY = 227;
      }
      break;
    case PIN_PUK_MODE_ENTER_PIN:
      if (!m_bWrongPin) {
        text.SetRect(30, 20, 330, 70);
        label.SetRect(30, 90, 330, 110);
        code.SetRect(30, 115, 320, 135);
      }
      break;
  }
  SetWindowPos(nullptr, 0, 0, 363, height, SWP_NOMOVE | kFlags);

  Place(m_text, text.left, text.top, text.Width(), text.Height());
  Show(m_text, true);
  Show(m_codeLabel, !three);
  Show(m_code, !three);
  if (!three) {
    Place(m_codeLabel, label.left, label.top, label.Width(), label.Height());
    Place(m_code, code.left, code.top, code.Width(), code.Height());
  }
  CStaticEx* labels[] = {&m_firstLabel, &m_newLabel, &m_repeatLabel};
  CPBEditControl* edits[] = {&m_first, &m_new, &m_repeat};
  for (int i = 0; i < 3; ++i) {
    Show(*labels[i], three);
    Show(*edits[i], three);
    if (!three) continue;
    Place(*labels[i], 30, labelY + i * step, labelW, 20);
    Place(*edits[i], 30, editY + i * step, 290, 20);
  }
  if (three)
    m_firstLabel.SetString(CGlobalFunction::GetStringFromResource(m_eMode == PIN_PUK_MODE_PUK ? 576 : 569),
                           ALIGN_POS_LEFT);

  CRect client;
  GetClientRect(&client);
  const int W = client.Width(), B = client.bottom;
  const bool chinese = ChineseUI();
  const int h = m_btnOK.GetButtonSize().cy;
  CHoverButtonString* buttons[] = {&m_btnOK, &m_btnCancel, &m_btnHelp};
  for (int i = 0; i < 3; ++i) {
    if (!buttons[i]->GetSafeHwnd()) continue;
    const int w = buttons[i]->GetButtonSize().cx;
    int x = (W / 2 - w / 3) / (chinese ? 8 : 3) + i * (W / 4);
    if (chinese && i == 2) x += 3;
    buttons[i]->SetWindowPos(nullptr, x, B - h - 4, 0, 0, kFlags | SWP_NOSIZE);
  }
  m_btnCancel.SetMainTitle(CGlobalFunction::GetStringFromResource(m_eMode == PIN_PUK_MODE_PUK ? 160 : 180));
  if (three) m_first.SetFocus();
  else m_code.SetFocus();
  Invalidate();
  PostToMain(WM_REFRESH_SETTINGS);
}

void CUsimPinUseSettingDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  DrawBG(&mem, client);
  RoundPaint(&mem, client, TRUE);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CUsimPinUseSettingDlg::OnClickedPinPukHelp() { pinpuk::ShowHelp(); }

CString CUsimPinUseSettingDlg::Code(CPBEditControl& edit) {
  CString s;
  if (edit.GetSafeHwnd()) edit.GetWindowText(s);
  return s;
}

void CUsimPinUseSettingDlg::Box(UINT nString) {
  RoutelayAdapter::MessageBoxWithTimer(this, CGlobalFunction::GetStringFromResource(nString), nullptr,
                                       MB_OK | MB_ICONEXCLAMATION);
}

void CUsimPinUseSettingDlg::SetText(const CString& strText) {
  m_strText = strText;  // the layout of mode 0 looks at the text shown now
  if (m_text.GetSafeHwnd()) m_text.SetString(strText, ALIGN_POS_MULTILINE);
}

void CUsimPinUseSettingDlg::ShowWrongPin(int nLeft) {
  // A count the modem did not give is not shown as a number.
  if (nLeft < 0) return;
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(545), nLeft);
  SetText(s);
}

void CUsimPinUseSettingDlg::EnterPukMode() {
  SetText(CGlobalFunction::GetStringFromResource(679));
  m_eMode = PIN_PUK_MODE_PUK;
  ClearCodes();
  UpdateControls();
}

void CUsimPinUseSettingDlg::ClearCodes() {
  for (CPBEditControl* e : {&m_code, &m_first, &m_new, &m_repeat})
    if (e->GetSafeHwnd()) e->SetWindowText(_T(""));
}

void CUsimPinUseSettingDlg::ClearThree(int bFocusFirst) {
  for (CPBEditControl* e : {&m_first, &m_new, &m_repeat})
    if (e->GetSafeHwnd()) e->SetWindowText(_T(""));
  if (bFocusFirst && m_first.GetSafeHwnd()) m_first.SetFocus();
}

void CUsimPinUseSettingDlg::EndOk() {
  m_bModal = 0;
  ClearCodes();
  CBaseDialog::OnOK();
}

void CUsimPinUseSettingDlg::CloseWithSuccess() {
  CBaseDialog::GetFadeSleep()(1000);  // lets the SIM settle before its state is read again
  ShowPukMode();
  EndOk();
}

void CUsimPinUseSettingDlg::ShowPukMode() {
  ATConnectionAdapter at;
  at.GetPinUsageStatus();
  PostToMain(WM_REFRESH_SETTINGS);
  if ((int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), 0) == 2)
    PostToMain(WM_SHOW_PIN_USE_DIALOG);
}

void CUsimPinUseSettingDlg::OnOK() {
  if (CommonFlagAdapter().EnableMBNMode()) OkOnMBN();
  else OkOnAT();
}

void CUsimPinUseSettingDlg::OkOnAT() {
  ATConnectionAdapter at;
  auto wrongPin = [&](bool enterMode) {
    const int n = at.GetPinPukRetryCount(0);
    if (n == 0) {
      EnterPukMode();
      return;
    }
    Box(547);
    ShowWrongPin(n);
    if (enterMode) m_bWrongPin = 1;
    m_code.SetWindowText(_T(""));
    UpdateControls();
    m_code.SetFocus();
  };
  switch (m_eMode) {
    case PIN_PUK_MODE_USE_SETTING: {
      const CString code = Code(m_code);
      if (code.GetLength() < 4) return Box(581);
      if (m_nPinLock) {
        if (at.VerfyPinUnlockNum(code)) {
          CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN use turned off"));
          Box(568);
          return CloseWithSuccess();
        }
      } else if (at.VerifyPinLockNum(code) == 1) {
        CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN use turned on"));
        Box(546);
        return CloseWithSuccess();
      }
      CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN use change refused"));
      return wrongPin(false);
    }
    case PIN_PUK_MODE_CHANGE_PIN: {
      const CString current = Code(m_first), fresh = Code(m_new), again = Code(m_repeat);
      if (current.GetLength() < 4) return Box(581);
      if (fresh != again) return Box(573);
      if (fresh.GetLength() < 4) return Box(581);
      if (at.VeriyPinChangeNum(current, fresh)) {
        CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN changed"));
        Box(574);
        return CloseWithSuccess();
      }
      CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN change refused"));
      Box(547);
      const int n = at.GetPinPukRetryCount(0);
      ShowWrongPin(n);
      if (n == 0) {
        WritePinUseStatus(2);
        m_eMode = PIN_PUK_MODE_PUK;
        ClearCodes();
        SetText(CGlobalFunction::GetStringFromResource(679));
      }
      return UpdateControls();
    }
    case PIN_PUK_MODE_PUK: {
      const CString puk = Code(m_first), fresh = Code(m_new), again = Code(m_repeat);
      if (fresh != again) return Box(573);
      if (fresh.GetLength() < 4) return Box(581);
      if (puk.GetLength() < 8) return Box(6121);
      if (at.VerifyPukChangePin(puk, fresh)) {
        CGlobalFunction::DebugAndLogPrint(_T("[PUK][STATE] SIM unblocked with the PUK"));
        Box(574);
        WritePinUseStatus(1);
        m_nPinLock = 1;
        return CloseWithSuccess();
      }
      CGlobalFunction::DebugAndLogPrint(_T("[PUK][STATE] PUK refused"));
      ClearCodes();
      CString s;
      s.Format(CGlobalFunction::GetStringFromResource(575), at.GetPinPukRetryCount(1));
      SetText(s);
      Box(672);
      return UpdateControls();
    }
    case PIN_PUK_MODE_ENTER_PIN: {
      const CString code = Code(m_code);
      if (code.GetLength() < 4) return Box(581);
      if (at.IsPinReady()) return CloseWithSuccess();
      if (at.PinCheckOnBoot(code)) {
        CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN accepted"));
        return CloseWithSuccess();
      }
      CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN refused"));
      return wrongPin(true);
    }
  }
}

void CUsimPinUseSettingDlg::OkOnMBN() {
  // The request's text is read by the adapter before the call returns.
  auto request = [](int nCode, const CString& text) {
    Mbn().RequestToMBN(nCode, reinterpret_cast<long>((LPCTSTR)text));
  };
  switch (m_eMode) {
    case PIN_PUK_MODE_USE_SETTING: {
      const CString code = Code(m_code);
      if (code.GetLength() < 4) return Box(581);
      return request(m_nPinLock ? MBN_REQUEST_DISABLE_PIN : MBN_REQUEST_ENABLE_PIN, code);
    }
    case PIN_PUK_MODE_CHANGE_PIN: {
      const CString current = Code(m_first), fresh = Code(m_new), again = Code(m_repeat);
      if (current.GetLength() < 4 || fresh.GetLength() < 4 || again.GetLength() < 4) return Box(581);
      if (fresh != again) return Box(573);
      CString joined;
      joined.Format(_T("%s:%s"), (LPCTSTR)current, (LPCTSTR)fresh);
      return request(MBN_REQUEST_CHANGE_PIN, joined);
    }
    case PIN_PUK_MODE_PUK: {
      const CString puk = Code(m_first), fresh = Code(m_new), again = Code(m_repeat);
      if (puk.GetLength() < 8) return Box(6121);
      if (fresh.GetLength() < 4 || again.GetLength() < 4) return Box(581);
      if (fresh != again) return Box(573);
      CString joined;
      joined.Format(_T("%s:%s"), (LPCTSTR)puk, (LPCTSTR)fresh);
      return request(MBN_REQUEST_PUK_UNBLOCK, joined);
    }
    case PIN_PUK_MODE_ENTER_PIN: {
      const CString code = Code(m_code);
      if (code.GetLength() < 4) return Box(581);
      return request(MBN_REQUEST_ENTER_PIN, code);
    }
  }
}

void CUsimPinUseSettingDlg::OnCancel() {
  m_bModal = 0;
  ClearCodes();
  const bool puk = m_eMode == PIN_PUK_MODE_PUK;
  CBaseDialog::OnCancel();
  // Without the PUK the program cannot go on.
  if (puk) {
    if (CWnd* main = AfxGetMainWnd()) {
      main->SendMessage(WM_SET_FORCED_CLOSE, 1, 0);
      main->PostMessage(WM_CLOSE, 0, 0);
    }
  }
}

LRESULT CUsimPinUseSettingDlg::OnNotifyEnterPinSucceeded(WPARAM, LPARAM) {
  PostToMain(WM_REFRESH_SETTINGS);
  EndOk();
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyUnblockSucceeded(WPARAM wParam, LPARAM lParam) {
  return OnNotifyEnterPinSucceeded(wParam, lParam);
}

LRESULT CUsimPinUseSettingDlg::OnNotifyEnterPinFailed(WPARAM wParam, LPARAM lParam) {
  if (lParam == 2) {
    SetText(CGlobalFunction::GetStringFromResource(679));
    m_eMode = PIN_PUK_MODE_PUK;
    WritePinUseStatus(2);
    PostToMain(WM_REFRESH_SETTINGS);
  } else if (lParam == 1) {
    Box(547);
    ShowWrongPin((int)wParam);
    m_bWrongPin = 1;
    m_code.SetWindowText(_T(""));
  }
  UpdateControls();
  if (lParam == 1) m_code.SetFocus();
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyEnablePinSucceeded(WPARAM, LPARAM) {
  Box(546);
  EndOk();
  return 0;
}

void CUsimPinUseSettingDlg::FailedPinOnMBN(WPARAM wParam, int bThree) {
  Box(547);
  const int n = (int)wParam;
  // Only a count the SIM can have is shown; any other is a failure all the
  // same, and the stored PIN state is left as it is: the SIM's own blocked
  // report (712) is what moves the dialog to the PUK.
  if (n >= 1 && n <= 3) {
    ShowWrongPin(n);
    m_bWrongPin = 1;
  }
  if (bThree) ClearThree(FALSE);
  else m_code.SetWindowText(_T(""));
  UpdateControls();
  if (bThree) m_first.SetFocus();
  else m_code.SetFocus();
}

LRESULT CUsimPinUseSettingDlg::OnNotifyEnablePinFailed(WPARAM wParam, LPARAM) {
  FailedPinOnMBN(wParam, FALSE);
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyDisablePinSucceeded(WPARAM, LPARAM) {
  Box(568);
  PostToMain(WM_REFRESH_SETTINGS);
  EndOk();
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyDisablePinFailed(WPARAM wParam, LPARAM) {
  FailedPinOnMBN(wParam, FALSE);
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyChangePinSucceeded(WPARAM, LPARAM) {
  Box(574);
  PostToMain(WM_REFRESH_SETTINGS);
  EndOk();
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyChangePinFailed(WPARAM wParam, LPARAM) {
  FailedPinOnMBN(wParam, TRUE);
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyUnblockFailed(WPARAM wParam, LPARAM) {
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(575), (int)wParam);
  SetText(s);
  m_bWrongPin = 1;
  ClearThree(FALSE);
  UpdateControls();
  m_first.SetFocus();
  return 0;
}

LRESULT CUsimPinUseSettingDlg::OnNotifyPinBlocked(WPARAM, LPARAM) {
  SetText(CGlobalFunction::GetStringFromResource(679));
  m_eMode = PIN_PUK_MODE_PUK;
  UpdateControls();
  return 0;
}
