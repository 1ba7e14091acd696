// The CWnd members that hand out GDI objects (DCs, fonts, regions, menus),
// and the view's paint, built on the GDI area's classes.
#include "afxwin.h"

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) { return CDC::FromHandle(::BeginPaint(m_hWnd, ps)); }
void CWnd::EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }
void CWnd::SetFont(CFont* f, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(f ? f->GetSafeHandle() : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  HFONT h = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
  return h ? CFont::FromHandle(h) : nullptr;
}
void CWnd::InvalidateRgn(CRgn* r, BOOL erase) {
  ::InvalidateRgn(m_hWnd, r ? static_cast<HRGN>(r->GetSafeHandle()) : nullptr, erase);
}
BOOL CWnd::RedrawWindow(LPCRECT rc, CRgn* r, UINT flags) {
  return ::RedrawWindow(m_hWnd, rc, r ? static_cast<HRGN>(r->GetSafeHandle()) : nullptr, flags);
}
BOOL CWnd::UpdateLayeredWindow(CDC* dst, POINT* pd, SIZE* sz, CDC* src, POINT* ps, COLORREF key, BLENDFUNCTION* bf,
                               DWORD flags) {
  return ::UpdateLayeredWindow(m_hWnd, dst ? dst->GetSafeHdc() : nullptr, pd, sz, src ? src->GetSafeHdc() : nullptr,
                               ps, key, bf, flags);
}
void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* m) { return ::SetMenu(m_hWnd, m ? m->GetSafeHmenu() : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }
