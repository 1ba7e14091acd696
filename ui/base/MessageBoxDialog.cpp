#include "MessageBoxDialog.h"

#include "GlobalFunction.h"
#include "LayeredFade.h"

#include <algorithm>

namespace {

const TCHAR kSection[] = _T("MessageBoxes");

// String ids of the button texts and check boxes.
enum : UINT {
  kStrAbort = 139,
  kStrCancel = 140,
  kStrDoNotAsk = 141,
  kStrDoNotShow = 142,
  kStrHelp = 143,
  kStrIgnore = 144,
  kStrNo = 145,
  kStrNoToAll = 146,
  kStrOk = 147,
  kStrRetry = 148,
  kStrYes = 149,
  kStrYesToAll = 150,
};

// SS_RIGHT of a static control.
constexpr DWORD kStaticRight = 0x00000002L;
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr COLORREF kMessageText = 0x525252;
// The id of the message and icon controls.
constexpr UINT kStaticId = UINT(-1);

constexpr UINT kCheckBits = MB_DONOTSHOWAGAIN | MB_DONOTASKAGAIN;

CString TitleOrAppName(const CString& strTitle) {
  if (!strTitle.IsEmpty()) return strTitle;
  LPCTSTR name = AfxGetAppName();
  return CString(name ? name : _T(""));
}

}  // namespace

BEGIN_MESSAGE_MAP(CMessageBoxDialog, CBaseDialog)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CMessageBoxDialog::CMessageBoxDialog(CWnd* pParent, CString strMessage, CString strTitle, UINT nStyle, UINT nID)
    : CBaseDialog(IDD_MESSAGEBOX, pParent),
      m_strMessage(strMessage),
      m_strTitle(TitleOrAppName(strTitle)),
      m_nStyle(nStyle),
      m_nID(nID) {
  VisibleBottomLogo(FALSE);
  DisableShadowEffect();
  EnableActiveAccessibility();
}

CMessageBoxDialog::CMessageBoxDialog(CWnd* pParent, UINT nMessageID, UINT nTitleID, UINT nStyle, UINT nID)
    : CBaseDialog(IDD_MESSAGEBOX, pParent), m_nStyle(nStyle), m_nID(nID) {
  SetMessage(nMessageID);
  SetTitle(nTitleID);
  VisibleBottomLogo(FALSE);
  DisableShadowEffect();
  EnableActiveAccessibility();
}

CMessageBoxDialog::~CMessageBoxDialog() {
  // The icon picture is ours until the icon control takes it over.
  if (m_hIcon && !m_bIconHandedOver) DeleteObject(m_hIcon);
}

void CMessageBoxDialog::SetMessage(UINT nMessageID) { m_strMessage = CGlobalFunction::GetStringFromResource(nMessageID); }

void CMessageBoxDialog::SetTitle(CString strTitle) { m_strTitle = TitleOrAppName(strTitle); }

void CMessageBoxDialog::SetTitle(UINT nTitleID) {
  m_strTitle = TitleOrAppName(nTitleID ? CGlobalFunction::GetStringFromResource(nTitleID) : CString());
}

void CMessageBoxDialog::AddButton(UINT nID, UINT nStringID, BOOL bDefault, BOOL bEscape) {
  m_aButtons.push_back({nID, nStringID});
  if (bDefault) m_nDefaultButton = int(nID);
  if (bEscape) m_nEscapeButton = int(nID);
}

void CMessageBoxDialog::ParseStyle() {
  m_aButtons.clear();
  m_nDefaultButton = m_nEscapeButton = -1;
  m_bYesNo = FALSE;
  const bool bHelp = (m_nStyle & MB_HELP) != 0;
  // The box has four button objects: to-all buttons go in only while there is
  // room beside the type's own buttons and Help.
  auto yesNo = [&](bool bCancel) {
    size_t nFixed = 2 + (bCancel ? 1 : 0) + (bHelp ? 1 : 0);
    bool bYesAll = (m_nStyle & MB_YESTOALL) && nFixed < kMaxButtons;
    if (bYesAll) ++nFixed;
    bool bNoAll = (m_nStyle & MB_NOTOALL) && nFixed < kMaxButtons;
    AddButton(IDYES, kStrYes, TRUE, FALSE);
    if (bYesAll) AddButton(IDYESTOALL, kStrYesToAll, FALSE, FALSE);
    AddButton(IDNO, kStrNo, FALSE, FALSE);
    if (bNoAll) AddButton(IDNOTOALL, kStrNoToAll, FALSE, FALSE);
    if (bCancel) AddButton(IDCANCEL, kStrCancel, FALSE, TRUE);
  };
  switch (m_nStyle & 0x0F) {
    case MB_OKCANCEL:
      AddButton(IDOK, kStrOk, TRUE, FALSE);
      AddButton(IDCANCEL, kStrCancel, FALSE, TRUE);
      break;
    case MB_ABORTRETRYIGNORE:
      AddButton(IDABORT, kStrAbort, TRUE, FALSE);
      AddButton(IDRETRY, kStrRetry, FALSE, FALSE);
      AddButton(IDIGNORE, kStrIgnore, FALSE, FALSE);
      break;
    case MB_YESNOCANCEL:
      yesNo(true);
      break;
    case MB_YESNO:
      yesNo(false);
      m_bYesNo = TRUE;
      break;
    case MB_RETRYCANCEL:
      AddButton(IDRETRY, kStrRetry, TRUE, FALSE);
      AddButton(IDCANCEL, kStrCancel, FALSE, TRUE);
      break;
    default:
      AddButton(IDOK, kStrOk, TRUE, TRUE);
      break;
  }
  if (bHelp) AddButton(IDHELP, kStrHelp, FALSE, FALSE);
  if (!m_hIcon) {
    m_bIconHandedOver = FALSE;
    UINT nIcon = 0;
    switch (m_nStyle & 0xF0) {
      case 0x00: break;
      case 0x10: nIcon = 11054; break;
      case 0x20: nIcon = 11051; break;
      case 0x40: nIcon = 11052; break;
      default: nIcon = 11053; break;
    }
    if (nIcon) m_hIcon = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIcon));
  }
  const size_t nPos = (m_nStyle & 0x0F00) >> 8;
  if (nPos >= 1 && nPos <= 5 && m_aButtons.size() > nPos) m_nDefaultButton = int(m_aButtons[nPos].nID);
}

CString CMessageBoxDialog::GenerateRegistryKey() {
  if (!m_strAnswerKey.IsEmpty()) return m_strAnswerKey;
  if (m_nID != 0) {
    m_strAnswerKey.Format(_T("%d"), int(m_nID));
    return m_strAnswerKey;
  }
  // Without an id the key comes from the whole text: a 64-bit FNV-1a over its
  // characters, with a prefix so it never meets the decimal key of an id.
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < m_strMessage.GetLength(); ++i) {
    h ^= uint64_t(uint16_t(m_strMessage[i]));
    h *= 1099511628211ull;
  }
  m_strAnswerKey.Format(_T("T%08X%08X"), unsigned(h >> 32), unsigned(h & 0xFFFFFFFFu));
  return m_strAnswerKey;
}

int CMessageBoxDialog::GetStoredAnswer() {
  return int(CGlobalFunction::MyGetProfileInt(kSection, GenerateRegistryKey(), -1));
}

INT_PTR CMessageBoxDialog::DoModal() {
  if (m_nStyle & kCheckBits) {
    int nStored = GetStoredAnswer();
    if (nStored != -1) return nStored;
  }
  return CDialog::DoModal();
}

BOOL CMessageBoxDialog::IsRememberChecked() const {
  if (!(m_nStyle & kCheckBits)) return FALSE;
  if (m_hWnd) {
    CWnd* pCheck = GetDlgItem(IDC_MSGBOX_CHECKBOX);
    if (pCheck) return IsDlgButtonChecked(IDC_MSGBOX_CHECKBOX) == BST_CHECKED;
  }
  return m_bRemember;
}

void CMessageBoxDialog::EndDialog(int nResult) {
  if (IsRememberChecked()) CGlobalFunction::MyWriteProfileInt(kSection, GenerateRegistryKey(), nResult);
  if (m_hWnd) {
    KillTimer(IDT_MSGBOX_COUNTDOWN);
    rootwin::FadeOut(m_hWnd, GetFadeSleep());
    CDialog::EndDialog(nResult);
  }
}

void CMessageBoxDialog::ResetMessageBoxes() {
  if (!AfxGetApp()) return;
  CGlobalFunction::MyWriteProfileString(kSection, nullptr, nullptr);
}

int CMessageBoxDialog::AnswerForEnter(UINT nFocusedID) const {
  // A focused button of the box is the answer, also in a Yes/No box.
  for (const tagMSGBOXBTN& b : m_aButtons)
    if (b.nID == nFocusedID) return int(b.nID);
  if (m_bYesNo) return IDYES;
  return m_nDefaultButton;
}

int CMessageBoxDialog::AnswerForClose() const {
  if (m_nEscapeButton != -1) return m_nEscapeButton;
  if ((m_nStyle & 0x0F) == MB_YESNO) return IDNO;
  return 0;
}

int CMessageBoxDialog::CountdownTick() {
  if (m_nTimeoutSeconds <= 0) return 0;
  if (--m_nTimeoutSeconds > 0) return 0;
  if (m_bTimeoutDisables) return 0;
  return m_nDefaultButton;
}

CString CMessageBoxDialog::CountdownCaption(const CString& strText) const {
  if (m_nTimeoutSeconds <= 0) return strText;
  CString s;
  s.Format(_T("%s (%ds)"), static_cast<LPCTSTR>(strText), m_nTimeoutSeconds);
  return s;
}

BOOL CMessageBoxDialog::OnInitDialog() {
  if (!CBaseDialog::OnInitDialog()) return FALSE;
  SetWindowText(m_strTitle);
  SetHelpID(m_nID);
  ParseStyle();
  CreateIconControl();
  CreateMessageControl();
  CreateCheckboxControl();
  CreateButtonControls();
  DefineLayout();
  if (!(m_nStyle & MB_NOSOUND)) MessageBeep(m_nStyle & 0xF0);
  if (m_nStyle & MB_SYSTEMMODAL) ModifyStyle(0, DS_SYSMODAL);
  if (m_nStyle & MB_SETFOREGROUND) SetForegroundWindow();
  if (m_nStyle & MB_TOPMOST) SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (m_nEscapeButton == -1)
    if (CMenu* pMenu = GetSystemMenu(FALSE)) pMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  if (m_nTimeoutSeconds > 0) {
    if (m_bTimeoutDisables) EnableAnswers(FALSE);
    SetTimer(IDT_MSGBOX_COUNTDOWN, 1000, nullptr);
  }
  if (m_nDefaultButton != -1) {
    SetDefID(UINT(m_nDefaultButton));
    return FALSE;
  }
  return TRUE;
}

void CMessageBoxDialog::EnableAnswers(BOOL bEnable) {
  for (const tagMSGBOXBTN& b : m_aButtons)
    if (CWnd* p = GetDlgItem(int(b.nID))) p->EnableWindow(bEnable);
  if (m_hCheck) ::EnableWindow(m_hCheck, bEnable);
}

BOOL CMessageBoxDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (m_bTimeoutDisables && IsCountdownRunning()) return TRUE;
    switch (pMsg->wParam) {
      case VK_RETURN: {
        CWnd* pFocus = GetFocus();
        if (!pFocus) break;
        EndDialog(AnswerForEnter(UINT(pFocus->GetDlgCtrlID())));
        return TRUE;
      }
      case VK_ESCAPE:
      case VK_CANCEL:
        if (m_nEscapeButton != -1) EndDialog(m_nEscapeButton);
        return TRUE;
      case VK_SPACE:
        return TRUE;
    }
  }
  return CBaseDialog::PreTranslateMessage(pMsg);
}

BOOL CMessageBoxDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == CN_COMMAND && !pHandlerInfo) {
    if (nID == IDHELP) {
      OnHelp();
      return TRUE;
    }
    if (nID != IDC_MSGBOX_CHECKBOX && nID != UINT(-1) && nID != 0xFFFF) {
      EndDialog(int(nID));
      return TRUE;
    }
  }
  return CBaseDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMessageBoxDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_CLOSE) {
    if (!(m_bTimeoutDisables && IsCountdownRunning())) {
      int nAnswer = AnswerForClose();
      if (nAnswer) EndDialog(nAnswer);
    }
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CBaseDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CMessageBoxDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == IDT_MSGBOX_COUNTDOWN) {
    int nEnd = CountdownTick();
    if (m_nTimeoutSeconds <= 0) {
      KillTimer(IDT_MSGBOX_COUNTDOWN);
      if (m_bTimeoutDisables) EnableAnswers(TRUE);
    }
    if (m_nDefaultButton != -1)
      if (CWnd* p = GetDlgItem(m_nDefaultButton))
        for (const tagMSGBOXBTN& b : m_aButtons)
          if (int(b.nID) == m_nDefaultButton)
            p->SetWindowText(CountdownCaption(CGlobalFunction::GetStringFromResource(b.nStringID)));
    if (nEnd) {
      EndDialog(nEnd);
      return;
    }
  }
  CBaseDialog::OnTimer(nIDEvent);
}

HBRUSH CMessageBoxDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd && pWnd->GetSafeHwnd() && pWnd->GetDlgCtrlID() == int(kStaticId)) {
    if (CFont* pBody = GetFontBody()) pDC->SelectObject(pBody);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kMessageText);
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  }
  return hbr;
}

// A white panel above the bar that holds the buttons.
void CMessageBoxDialog::OnPaint() {
  CPaintDC dc(this);
  RectPaint(&dc, -1, -1, -1, -1, TRUE);
}

int CMessageBoxDialog::XDialogUnitToPixel(int x) {
  if (!m_nUnitX) {
    RECT r{0, 0, 1000, 1000};
    MapDialogRect(&r);
    m_nUnitX = r.right - r.left;
    m_nUnitY = r.bottom - r.top;
  }
  return x * m_nUnitX / 1000;
}

int CMessageBoxDialog::YDialogUnitToPixel(int y) {
  XDialogUnitToPixel(0);
  return y * m_nUnitY / 1000;
}

void CMessageBoxDialog::CreateIconControl() {
  m_sIcon = {0, 0};
  if (!m_hIcon) return;
  BITMAP bm{};
  if (!GetObjectW(m_hIcon, sizeof(bm), &bm)) return;
  m_sIcon = {bm.bmWidth, bm.bmHeight};
  if (!m_icon.Create(_T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, bm.bmWidth, bm.bmHeight), this, kStaticId)) return;
  // The control takes the picture over; shown again, the box's control still holds it.
  if (!m_bIconHandedOver) m_icon.LoadBitmapW(m_hIcon, kTransparent);
  m_bIconHandedOver = TRUE;
}

void CMessageBoxDialog::CreateMessageControl() {
  CFont* pFont = GetFont();
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = pFont ? SelectObject(dc, pFont->GetSafeHandle()) : nullptr;
  RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2 + 100 + 20, 0};
  if (m_sIcon.cx) r.right -= 2 * XDialogUnitToPixel(6) + m_sIcon.cx;
  DrawTextW(dc, m_strMessage, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  if (old) SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  m_sMessage = {r.right - r.left + 30, r.bottom - r.top};
  DWORD style = WS_CHILD | WS_VISIBLE | ((m_nStyle & MB_RIGHT) ? kStaticRight : 0);
  if (!m_message.Create(m_strMessage, style, CRect(0, 0, m_sMessage.cx, m_sMessage.cy), this, kStaticId)) return;
  if (m_nStyle & MB_RTLREADING) m_message.ModifyStyleEx(0, WS_EX_RTLREADING);
  if (pFont) m_message.SetFont(pFont, FALSE);
}

void CMessageBoxDialog::CreateCheckboxControl() {
  if (!(m_nStyle & kCheckBits)) return;
  CString text = CGlobalFunction::GetStringFromResource((m_nStyle & MB_DONOTSHOWAGAIN) ? kStrDoNotShow : kStrDoNotAsk);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE sz{};
  GetTextExtentPoint32W(dc, text, text.GetLength(), &sz);
  if (old) SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  m_sCheck = {sz.cx + XDialogUnitToPixel(14), sz.cy};
  // Unticked at first: only an answer the user chose to keep is stored.
  m_hCheck = CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0,
                             m_sCheck.cx, m_sCheck.cy, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(IDC_MSGBOX_CHECKBOX)),
                             nullptr, nullptr);
  if (m_hCheck && font) ::SendMessageW(m_hCheck, WM_SETFONT, WPARAM(font), FALSE);
}

void CMessageBoxDialog::CreateButtonControls() {
  for (const tagMSGBOXBTN& b : m_aButtons)
    if (CWnd* p = GetDlgItem(int(b.nID))) {
      p->SetWindowText(CGlobalFunction::GetStringFromResource(b.nStringID));
      p->ShowWindow(SW_SHOW);
    }
  // One skinned object per listed button; the style never lists more.
  size_t next = 0;
  for (const tagMSGBOXBTN& b : m_aButtons) {
    if (next >= std::size(m_aSkinButtons)) break;
    CHoverButtonString& skin = m_aSkinButtons[next];
    if (!::GetDlgItem(m_hWnd, int(b.nID)) || !skin.SubclassDlgItem(b.nID, this)) continue;
    ++next;
    skin.DisableModeCanBeDescribed();
    skin.LoadBitmapW(IDB_BASEDLG_BUTTON, kTransparent);
  }
  m_sButton = {75, 23};
  CContourBitmap strip;
  if (strip.LoadBitmap(IDB_BASEDLG_BUTTON)) {
    CSize s = strip.GetSize();
    if (s.cx > 0) m_sButton = {s.cx / 4, s.cy};
  }
}

void CMessageBoxDialog::DefineLayout() {
  const int x6 = XDialogUnitToPixel(6), y6 = YDialogUnitToPixel(6);
  const int x4 = XDialogUnitToPixel(4), y3 = YDialogUnitToPixel(3);
  int cw = 2 * x6, ch = 2 * y6;
  int mx = x6, my = y6;
  if (m_sIcon.cx) {
    if (m_icon.GetSafeHwnd()) m_icon.MoveWindow(x6, y6, m_sIcon.cx, m_sIcon.cy, FALSE);
    mx += x6 + m_sIcon.cx;
    cw += x6 + m_sIcon.cx;
    ch += y6 + m_sIcon.cy;
    if (m_sMessage.cy < m_sIcon.cy) my = m_sIcon.cy / 2 + y6 - m_sMessage.cy / 2 - 6;
  }
  ch = std::max(ch, int(m_sMessage.cy + y3 + 2 * y6));
  if (m_message.GetSafeHwnd()) m_message.MoveWindow(mx, my + 10, m_sMessage.cx, m_sMessage.cy, FALSE);
  cw += x6 + m_sMessage.cx;
  if (m_hCheck) {
    int cy = y6 + y6 + y3 + m_sMessage.cy;
    ::MoveWindow(m_hCheck, mx, cy, m_sCheck.cx, m_sCheck.cy, FALSE);
    cw = std::max(cw, int(x6 + mx + m_sCheck.cx));
    ch = std::max(ch, int(y6 + m_sCheck.cy + cy));
  }
  const int n = int(m_aButtons.size());
  if (n > 0) {
    const int u = n * m_sButton.cx + (n - 1) * x4;
    cw = std::max(cw, u + 2 * x6);
    ch += y6 + m_sButton.cy;
    int x = (m_nStyle & MB_RIGHTALIGN) ? (cw - u) - x6 : (cw - u) / 2;
    const int y = ch - m_sButton.cy - y6 + 4;
    for (const tagMSGBOXBTN& b : m_aButtons) {
      if (HWND h = ::GetDlgItem(m_hWnd, int(b.nID))) ::MoveWindow(h, x, y, m_sButton.cx, m_sButton.cy, FALSE);
      x += m_sButton.cx + x4;
    }
  }
  // Room for the skinned caption, which is taller than the frame top the
  // calculation knows (30 pixels over a three-pixel frame); the skinned sides
  // are wider by their inset on each side. The client then is cw by ch.
  RECT r{0, 0, cw, ch + CaptionLayout::kCaptionHeight - int(m_rcFrame.top)};
  CalcWindowRect(&r);
  r.right += 2 * CaptionLayout::kSideInset;
  SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
}
