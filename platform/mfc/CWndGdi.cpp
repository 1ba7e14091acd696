// The CWnd members that hand out GDI objects (DCs, fonts, regions, menus),
// and the view's paint; built on the GDI area's classes when they exist.
#include "afxwin.h"

#if __has_include("mfc/gdi.h")
#define TAV_HAVE_MFC_GDI 1
#endif

#ifdef TAV_HAVE_MFC_GDI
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
  OnDraw(&dc);
}
#else
// Without the GDI's classes these give no objects.
CDC* CWnd::GetDC() { return nullptr; }
CDC* CWnd::GetWindowDC() { return nullptr; }
int CWnd::ReleaseDC(CDC*) { return 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) {
  ::BeginPaint(m_hWnd, ps);
  return nullptr;
}
void CWnd::EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }
void CWnd::SetFont(CFont*, BOOL) {}
CFont* CWnd::GetFont() const { return nullptr; }
void CWnd::InvalidateRgn(CRgn*, BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
BOOL CWnd::RedrawWindow(LPCRECT rc, CRgn*, UINT flags) { return ::RedrawWindow(m_hWnd, rc, nullptr, flags); }
BOOL CWnd::UpdateLayeredWindow(CDC*, POINT* pd, SIZE* sz, CDC*, POINT* ps, COLORREF key, BLENDFUNCTION* bf,
                               DWORD flags) {
  return ::UpdateLayeredWindow(m_hWnd, nullptr, pd, sz, nullptr, ps, key, bf, flags);
}
void CView::OnPaint() {
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
}
#endif

#if __has_include("mfc/CMenu.h")
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* m) { return ::SetMenu(m_hWnd, m ? m->GetSafeHmenu() : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }
#else
CMenu* CWnd::GetMenu() const { return nullptr; }
BOOL CWnd::SetMenu(CMenu*) { return FALSE; }
CMenu* CWnd::GetSystemMenu(BOOL) const { return nullptr; }
#endif
