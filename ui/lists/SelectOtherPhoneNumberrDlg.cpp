/*
 * Stacks one button per non-empty number of a phone book item in a column and sends the clicked
 * number to the owner window. The item and the position must be set before Create, because
 * OnInitDialog reads both while the dialog is being created. A one-shot timer then runs the fade
 * and attaches the shadow. A click and a loss of focus both end in DestroyWindow, and
 * PostNcDestroy frees the object, so it must come from new.
 */
#include "SelectOtherPhoneNumberrDlg.h"

#include "GlobalFunction.h"
#include "MessageTable.h"

IMPLEMENT_DYNAMIC(CSelectOtherPhoneNumberrDlg, CDialog)

BEGIN_MESSAGE_MAP(CSelectOtherPhoneNumberrDlg, CDialog)
  ON_WM_TIMER()
  ON_MESSAGE(WM_BUTTON_KILL_FOCUS, &CSelectOtherPhoneNumberrDlg::OnButtonKillFocus)
END_MESSAGE_MAP()

namespace {

struct NumberButton {
  UINT bitmap;
  UINT tip;
};
// Cell, office, home, other, fax: control ids 5219 to 5223.
const NumberButton kNumberButtons[CSelectOtherPhoneNumberrDlg::kButtons] = {
    {11279, 361}, {11280, 362}, {11278, 363}, {11276, 364}, {11277, 365}};

}  // namespace

CSelectOtherPhoneNumberrDlg::CSelectOtherPhoneNumberrDlg(CWnd* pOwnerList) : m_pOwner(pOwnerList) {}
CSelectOtherPhoneNumberrDlg::~CSelectOtherPhoneNumberrDlg() = default;

BOOL CSelectOtherPhoneNumberrDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return CDialog::Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

// The index order is shared with kNumberButtons and the control ids: index 1 is office, with
// bitmap 11280 and id 5220. Change all three together.
CString CSelectOtherPhoneNumberrDlg::NumberOf(int i) const {
  switch (i) {
    case 0: return m_item.GetCellPhoneNumber();
    case 1: return m_item.GetOfficeNumber();
    case 2: return m_item.GetHomeNumber();
    case 3: return m_item.GetETCNumber();
    default: return m_item.GetFaxNumber();
  }
}

BOOL CSelectOtherPhoneNumberrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kButtons; ++i) {
    CHoverButtonString& b = m_buttons[i];
    // WS_VISIBLE is left out, so a button without a number stays hidden; the 10 x 10 size is
    // replaced below for the others.
    b.Create(u"", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 10, 10), this, kFirstButton + i);
    b.SetLeftAlignText(22);
    b.LoadBitmapW(kNumberButtons[i].bitmap, RGB(255, 0, 255));
    b.SetTextColor(RGB(0x65, 0x65, 0x65));
    b.SetHighListTextColor(RGB(0xFF, 0xFF, 0xFF));
    b.SetToolTipText(CGlobalFunction::GetStringFromResource(kNumberButtons[i].tip));
  }
  int shown = 0;
  for (int i = 0; i < kButtons; ++i)
    if (!NumberOf(i).IsEmpty()) ++shown;
  CSize size = m_buttons[0].GetButtonSize();
  // Position (0, 0) counts as not set and leaves the dialog where it is; (0, 50) still moves it.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | ((m_nX == 0 && m_nY == 0) ? SWP_NOMOVE : 0);
  SetWindowPos(nullptr, m_nX, m_nY, size.cx, size.cy * shown, flags);
  // Hidden buttons take no room: with only cell and home, home sits at y = size.cy.
  int y = 0;
  for (int i = 0; i < kButtons; ++i) {
    CString number = NumberOf(i);
    if (number.IsEmpty()) continue;
    CHoverButtonString& b = m_buttons[i];
    b.SetMainTitle(number);
    b.SetWindowPos(nullptr, 0, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    b.ShowWindow(SW_SHOW);
    y += size.cy;
  }
  ModifyStyleEx(0, WS_EX_LAYERED);
  if ((GetExStyle() & WS_EX_LAYERED) && ::SetLayeredWindowAttributes(m_hWnd, 0, 0, LWA_ALPHA))
    SetTimer(kFadeTimer, 20, nullptr);
  return TRUE;
}

void CSelectOtherPhoneNumberrDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFadeTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kFadeTimer);
  if (!(GetExStyle() & WS_EX_LAYERED)) ModifyStyleEx(0, WS_EX_LAYERED);
  // 17 steps, from 0 to 240, with 10 ms each block this thread for about 170 ms.
  for (int alpha = 0; alpha < 255; alpha += 15) {
    if (!::SetLayeredWindowAttributes(m_hWnd, 0, (BYTE)alpha, LWA_ALPHA)) break;
    ::Sleep(10);
  }
  ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
  CWndShadow::Initialize(AfxGetInstanceHandle());
  m_shadow.Create(m_hWnd);
}

BOOL CSelectOtherPhoneNumberrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kFirstButton && id < kFirstButton + kButtons) {
    CString number = NumberOf(id - kFirstButton);
    // The owner gets a pointer into the local string, valid only until SendMessage returns.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
      m_pOwner->SendMessage(WM_EXCHANGE_TO_SELECTED_NUMBER, (WPARAM)(LPCTSTR)number, 0);
    DestroyWindow();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

bool CSelectOtherPhoneNumberrDlg::IsOneOfTheButtons(HWND hwnd) const {
  if (!hwnd) return false;
  for (const CHoverButtonString& b : m_buttons)
    if (b.GetSafeHwnd() == hwnd) return true;
  return false;
}

LRESULT CSelectOtherPhoneNumberrDlg::OnButtonKillFocus(WPARAM wParam, LPARAM) {
  CWnd* next = reinterpret_cast<CWnd*>(wParam);
  // Moving between the buttons keeps the pop-up open; a null window closes it.
  if (!next || !IsOneOfTheButtons(next->GetSafeHwnd())) DestroyWindow();
  return 0;
}

void CSelectOtherPhoneNumberrDlg::PostNcDestroy() {
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SendMessage(WM_OTHER_NUMBER_DLG_DESTROYED, 0, 0);
  delete this;
}
