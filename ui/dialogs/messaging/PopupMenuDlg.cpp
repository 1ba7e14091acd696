#include "PopupMenuDlg.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "drawing/MemNewDC.h"

IMPLEMENT_DYNAMIC(CPopupMenuDlg, CDialog)

BEGIN_MESSAGE_MAP(CPopupMenuDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_BUTTON_KILL_FOCUS, &CPopupMenuDlg::OnButtonKillFocus)
  ON_MESSAGE(CPopupMenuDlg::kCloseMessage, &CPopupMenuDlg::OnClosePopup)
END_MESSAGE_MAP()

rootwin::FadeSleep CPopupMenuDlg::s_fadeSleep = nullptr;

namespace {

const COLORREF kCaption = RGB(101, 101, 101);
const COLORREF kCaptionHover = RGB(255, 255, 255);
const COLORREF kMagenta = RGB(255, 0, 255);

void MakeButton(CHoverButtonString& b, CWnd* parent, UINT id, UINT caption, UINT strip) {
  b.Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 10, 10), parent, id);
  b.SetMainTitle(CGlobalFunction::GetStringFromResource(caption));
  b.LoadBitmapW(strip, kMagenta);
  b.SetTextColor(kCaption);
  b.SetHighListTextColor(kCaptionHover);
}

}  // namespace

CPopupMenuDlg::CPopupMenuDlg(CWnd* pOwner) : m_pOwner(pOwner) {}
CPopupMenuDlg::~CPopupMenuDlg() = default;

BOOL CPopupMenuDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return CDialog::Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CPopupMenuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MakeButton(m_btnSettings, this, kSettingsButton, 156, 11064);
  MakeButton(m_btnHelp, this, kHelpButton, 157, 11124);

  m_bmpBackground.LoadBitmap(kBackground);
  CSize size = m_bmpBackground.GetSize();
  if (m_nStartX == 0 && m_nStartY == 0) {
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // Near the right or bottom edge the pop-up opens to the other side.
    int x = m_nStartX, y = m_nStartY;
    if (::GetSystemMetrics(SM_CXSCREEN) - x < size.cx) x = m_nStartX - size.cx;
    if (::GetSystemMetrics(SM_CYSCREEN) - y < size.cy) y = m_nStartY - size.cy;
    SetWindowPos(nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  ModifyStyleEx(0, WS_EX_LAYERED);
  if ((GetExStyle() & WS_EX_LAYERED) && ::SetLayeredWindowAttributes(m_hWnd, 0, 0, LWA_ALPHA))
    SetTimer(kFadeTimer, 20, nullptr);
  return TRUE;  // the settings button takes the focus
}

void CPopupMenuDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFadeTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kFadeTimer);
  for (int alpha = 0; alpha <= 250; alpha += 10) {
    if (!::SetLayeredWindowAttributes(m_hWnd, 0, (BYTE)alpha, LWA_ALPHA)) break;
    if (s_fadeSleep) s_fadeSleep(10);
    else ::Sleep(10);
  }
  ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
  CWndShadow::Initialize(AfxGetInstanceHandle());
  m_shadow.Create(m_hWnd);
}

BOOL CPopupMenuDlg::OnEraseBkgnd(CDC* pDC) {
  BOOL result = CDialog::OnEraseBkgnd(pDC);
  CRect rc;
  GetClientRect(&rc);
  {
    CMemNewDC mem(pDC, &rc);
    m_bmpBackground.Paint(&mem, 0, 0);
  }
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (m_btnSettings.GetSafeHwnd()) m_btnSettings.SetWindowPos(nullptr, 0, 0, 0, 0, flags);
  if (m_btnHelp.GetSafeHwnd()) m_btnHelp.SetWindowPos(nullptr, 0, 23, 0, 0, flags);
  return result;
}

// A paint without an erase before it (an expose of the window) shows the
// picture too.
void CPopupMenuDlg::OnPaint() {
  CPaintDC dc(this);
  m_bmpBackground.Paint(&dc, 0, 0);
}

void CPopupMenuDlg::Post(UINT message, WPARAM wParam) {
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->PostMessage(message, wParam, 0);
}

BOOL CPopupMenuDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED || (id != kSettingsButton && id != kHelpButton))
    return CDialog::OnCommand(wParam, lParam);
  const bool settings = id == kSettingsButton;
  if (m_nMode == MODE_SETTINGS_HELP) {
    Post(settings ? WM_POPUP_MENU_SETTINGS : WM_POPUP_MENU_HELP, 0);
    if (!settings) CGlobalFunction::HtmlHelpW(::GetDesktopWindow(), nullptr);
  } else if (m_nMode == MODE_OPERATOR_PAGES) {
    Post(WM_OPEN_OPERATOR_PAGE, settings ? 2 : 1);
  }
  Close();
  return TRUE;
}

LRESULT CPopupMenuDlg::OnButtonKillFocus(WPARAM wParam, LPARAM) {
  CWnd* next = reinterpret_cast<CWnd*>(wParam);
  HWND h = next ? next->GetSafeHwnd() : nullptr;
  if (h && (h == m_btnSettings.GetSafeHwnd() || h == m_btnHelp.GetSafeHwnd())) return 0;
  Close();
  return 0;
}

// The buttons ask for the close from their own handlers; the window (and the
// buttons with it) goes once those have returned.
void CPopupMenuDlg::Close() {
  if (!m_bClosing) PostMessage(kCloseMessage, 0, 0);
  m_bClosing = true;
}

LRESULT CPopupMenuDlg::OnClosePopup(WPARAM, LPARAM) {
  DestroyWindow();
  return 0;
}

void CPopupMenuDlg::PostNcDestroy() {
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SendMessage(WM_POPUP_MENU_CLOSED, 0, 0);
  delete this;
}
