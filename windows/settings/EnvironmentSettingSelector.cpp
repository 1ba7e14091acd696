/*
 * Runs a column of toggle buttons of which one is checked at a time. OnCreate builds the buttons,
 * sizes the window to its background bitmap and checks the first section. A click arrives in
 * OnCommand, which turns the button id into a section index for Choose; Choose moves the check
 * mark and notifies the parent. While drawing, a button can ask for the piece of background behind
 * it, which OnToggleButtonDrawn returns as a bitmap.
 */
#include "EnvironmentSettingSelector.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "drawing/MemDCEx.h"

const UINT CEnvironmentSettingSelector::kButtonIds[kSections] = {5075, 5076, 5077, 5194, 5078, 5079, 5226};
const UINT CEnvironmentSettingSelector::kTitles[kSections] = {299, 300, 301, 511, 302, 303, 642};
// A section keeps its index wherever it stands on screen: 6 is placed above 5 here, while ids,
// titles and WM_SECTION_CHANGED still go by index.
const int CEnvironmentSettingSelector::kStackOrder[kSections] = {0, 1, 2, 3, 4, 6, 5};

BEGIN_MESSAGE_MAP(CEnvironmentSettingSelector, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TOGGLE_BUTTON_DRAWN, &CEnvironmentSettingSelector::OnToggleButtonDrawn)
END_MESSAGE_MAP()

CEnvironmentSettingSelector::CEnvironmentSettingSelector() { m_bmpBackground.LoadBitmap(11184); }

CEnvironmentSettingSelector::~CEnvironmentSettingSelector() = default;

CSize CEnvironmentSettingSelector::GetBackgroundSize() {
  return m_bmpBackground.GetSafeHandle() ? m_bmpBackground.GetSize() : CSize(0, 0);
}

BOOL CEnvironmentSettingSelector::CreateSelector(CWnd* pParent, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  return Create(cls, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

int CEnvironmentSettingSelector::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  for (int i = 0; i < kSections; ++i) {
    CHoverButtonToggle& b = m_buttons[i];
    b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), this, kButtonIds[i]);
    b.SetMainTitle(CGlobalFunction::GetStringFromResource(kTitles[i]));
    b.SetLeftAlignText(20);
    b.SetMaxWidth(226);
    b.LoadBitmapW(11183, RGB(255, 0, 255));
    b.SetTextColor(RGB(120, 120, 120));
    b.SetHighListTextColor(RGB(65, 89, 171));
    b.SetTransMode(1);
  }
  const CSize s = GetBackgroundSize();
  // This comes after the buttons are created because the resize sends WM_SIZE, and OnSize then
  // stacks them.
  SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The General section starts checked; nobody is told.
  m_buttons[0].SetChecked(1);
  m_pPressed = &m_buttons[0];
  m_nCurrent = 0;
  return 0;
}

void CEnvironmentSettingSelector::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  int y = 12;
  for (int index : kStackOrder) {
    CHoverButtonToggle& b = m_buttons[index];
    // A button without a window takes no room in the column. With buttons 30 pixels high the tops
    // are 12, 57 and 102.
    if (!b.GetSafeHwnd()) continue;
    b.SetWindowPos(nullptr, 12, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    y += b.GetButtonSize().cy + 15;
  }
}

void CEnvironmentSettingSelector::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(&dc, &rc);
  m_bmpBackground.Paint(&mem, 0, 0);
}

LRESULT CEnvironmentSettingSelector::OnToggleButtonDrawn(WPARAM wParam, LPARAM) {
  CWnd* button = reinterpret_cast<CWnd*>(wParam);
  if (!button || !button->GetSafeHwnd()) return 0;
  CRect client;
  GetClientRect(&client);
  CRect r;
  button->GetWindowRect(&r);
  ScreenToClient(&r);
  CClientDC dc(this);
  CDC whole, part;
  whole.CreateCompatibleDC(&dc);
  part.CreateCompatibleDC(&dc);
  CBitmap wholeBmp, partBmp;
  // The bitmaps are made from the window's DC; a new memory DC holds a monochrome bitmap and would
  // yield another monochrome one.
  wholeBmp.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  partBmp.CreateCompatibleBitmap(&dc, r.Width(), r.Height());
  CBitmap* oldWhole = whole.SelectObject(&wholeBmp);
  CBitmap* oldPart = part.SelectObject(&partBmp);
  m_bmpBackground.Paint(&whole, 0, 0);
  // One pixel lower than the button's top edge, as the button expects.
  part.BitBlt(0, 0, r.Width(), r.Height(), &whole, r.left, r.top + 1, SRCCOPY);
  // The bitmap has to leave its DC before it is handed on, as it can be selected into only one DC
  // at a time.
  part.SelectObject(oldPart);
  whole.SelectObject(oldWhole);
  // Detach keeps partBmp's destructor from deleting the bitmap; ownership of the handle passes to
  // the sender of the message.
  return (LRESULT)partBmp.Detach();
}

void CEnvironmentSettingSelector::Choose(int nIndex) {
  // A click on the current section ends here, so its button stays checked and the parent hears
  // nothing.
  if (nIndex < 0 || nIndex >= kSections || nIndex == m_nCurrent) return;
  if (m_pPressed) m_pPressed->SetChecked(0);
  m_pPressed = &m_buttons[nIndex];
  m_pPressed->SetChecked(1);
  // m_nCurrent changes before the message goes out, so a parent that calls GetCurrentIndex while
  // handling it gets the new section. A first choice made from kNoSection is silent.
  const int previous = m_nCurrent;
  m_nCurrent = nIndex;
  if (previous != kNoSection)
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_SECTION_CHANGED, (WPARAM)nIndex, 0);
}

BOOL CEnvironmentSettingSelector::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED)
    for (int i = 0; i < kSections; ++i)
      if (LOWORD(wParam) == kButtonIds[i]) {
        Choose(i);
        return TRUE;
      }
  return CWnd::OnCommand(wParam, lParam);
}
