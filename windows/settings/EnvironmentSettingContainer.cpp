/*
 * Gives the settings pages their common ground: a hidden child window, ready-made controls, a
 * white background with bullets, and access to the modem and the main window. A page builds its
 * controls with the Make helpers, which use empty or provisional rectangles, and positions them
 * later with Place or PlaceAt. Modem queries go through one shared adapter and answer 0 when there
 * is none. Messages to the parent and the main window are sent synchronously, so the reply comes
 * back to the caller.
 */
#include "EnvironmentSettingContainer.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "controls/HoverButton.h"
#include "drawing/MemDCEx.h"

BEGIN_MESSAGE_MAP(CEnvironmentSettingContainer, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CEnvironmentSettingContainer::CEnvironmentSettingContainer() {
  m_bmpBullet.LoadBitmap(11192);
  m_whiteBrush.CreateSolidBrush(kWhite);
}

CEnvironmentSettingContainer::~CEnvironmentSettingContainer() = default;

BOOL CEnvironmentSettingContainer::CreatePage(CWnd* pParent, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  // Without WS_VISIBLE and with an empty rectangle the page stays unseen until it is sized and
  // shown from outside.
  return Create(cls, u"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

RoutelayAdapter* CEnvironmentSettingContainer::Modem() { return RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }

int CEnvironmentSettingContainer::ModemConnected() {
  RoutelayAdapter* m = Modem();
  return m && m->IsTheModemConnectedOrNot() ? 1 : 0;
}

int CEnvironmentSettingContainer::SimInserted() {
  RoutelayAdapter* m = Modem();
  return m && m->IsTheUSIMInserted() ? 1 : 0;
}

CString CEnvironmentSettingContainer::Text(UINT nID) { return CGlobalFunction::GetStringFromResource(nID); }

LRESULT CEnvironmentSettingContainer::EnableApply(BOOL bEnable) {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_ENABLE_APPLY_BUTTON, bEnable ? 1 : 0, 0) : 0;
}

CWnd* CEnvironmentSettingContainer::MainWindow() { return AfxGetMainWnd(); }

LRESULT CEnvironmentSettingContainer::SendToMain(UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* main = MainWindow();
  return main && main->GetSafeHwnd() ? main->SendMessage(msg, wParam, lParam) : 0;
}

void CEnvironmentSettingContainer::PageFontDescription(LOGFONTW& lf) {
  // Clearing the structure first leaves weight, width and character set at their defaults; only
  // height and face are chosen here.
  lf = LOGFONTW{};
  lf.lfHeight = 12;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
}

void CEnvironmentSettingContainer::MakePageFont(CFont& font) const {
  LOGFONTW lf;
  PageFontDescription(lf);
  // Releases the font of an earlier call, since a CFont that still holds a handle must not be
  // given a new one.
  font.DeleteObject();
  font.CreateFontIndirect(&lf);
}

void CEnvironmentSettingContainer::MakeLabel(CStaticEx& label, UINT nID, const CString& text, _ALIGN_POS align,
                                             BOOL bVisible, COLORREF text_colour) {
  label.Create(u"", WS_CHILD | (bVisible ? WS_VISIBLE : 0), CRect(0, 0, 0, 0), this, nID);
  label.SetColor(text_colour, kWhite);
  label.SetString(text, align);
}

void CEnvironmentSettingContainer::MakeCheck(CButton& box, UINT nID, const CString& text, CFont& font, BOOL bVisible) {
  box.Create(text, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | (bVisible ? WS_VISIBLE : 0), CRect(0, 0, 0, 0), this,
             nID);
  // The box receives only the font's handle, so the caller's CFont must outlive the box.
  box.SendMessage(WM_SETFONT, (WPARAM)font.GetSafeHandle(), TRUE);
}

void CEnvironmentSettingContainer::MakeButton(CHoverButtonString& button, UINT nID, UINT nTitle, UINT nStrip) {
  button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), this, nID);
  button.DisableModeCanBeDescribed();
  button.SetMainTitle(Text(nTitle));
  button.SetTextColor(kGrey);
  button.LoadBitmapW(nStrip, kMagenta);
}

void CEnvironmentSettingContainer::Place(CWnd& wnd, int x, int y, int cx, int cy) {
  // A size message can arrive before a control has its window; such a control is skipped.
  if (wnd.GetSafeHwnd()) wnd.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CEnvironmentSettingContainer::PlaceAt(CWnd& wnd, int x, int y) {
  if (wnd.GetSafeHwnd()) wnd.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void CEnvironmentSettingContainer::PaintWhiteWithBullets(CDC* pDC, std::initializer_list<int> bulletTops) {
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(pDC, &rc);
  mem.FillSolidRect(rc, kWhite);
  const CSize b = m_bmpBullet.GetSafeHandle() ? m_bmpBullet.GetSize() : CSize(0, 0);
  // The bullet's right edge falls at x = 24 whatever its width: one 6 pixels wide starts at 18.
  for (int y : bulletTops) m_bmpBullet.TransparentPaint(&mem, 24 - b.cx, y, b.cx, b.cy, 0, 0, b.cx, b.cy, kMagenta);
}

BOOL CEnvironmentSettingContainer::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, kWhite);
  // TRUE tells Windows that the erasing is done; the window class was registered without a brush.
  return TRUE;
}
