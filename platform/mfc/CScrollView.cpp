// CScrollView: a view over a drawing larger than its window. Positions are
// kept here and mirrored into the window's own scroll bars; a paint's DC is
// moved by the position so that OnDraw draws in drawing coordinates.
#include "afxwin.h"

#include <algorithm>

const SIZE CScrollView::sizeDefault = {0, 0};

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

// Sizes may be set before the window exists; they are kept, and the bars are then worked out by a
// later UpdateBars. A page size of zero or less becomes a tenth of the total and a line a tenth of
// the page, but at least 1: a total of 1000 gives 100 and 10, a total of 50 gives 5 and 1.
void CScrollView::SetScrollSizes(int mode, SIZE total, const SIZE& page, const SIZE& line) {
  m_nMapMode = mode;
  m_totalDev = CSize(std::max<LONG>(0, total.cx), std::max<LONG>(0, total.cy));
  m_pageDev = page;
  m_lineDev = line;
  if (m_pageDev.cx <= 0) m_pageDev.cx = m_totalDev.cx / 10;
  if (m_pageDev.cy <= 0) m_pageDev.cy = m_totalDev.cy / 10;
  if (m_lineDev.cx <= 0) m_lineDev.cx = std::max<LONG>(1, m_pageDev.cx / 10);
  if (m_lineDev.cy <= 0) m_lineDev.cy = std::max<LONG>(1, m_pageDev.cy / 10);
  if (m_hWnd) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

CPoint CScrollView::GetScrollPosition() const { return m_pos; }

void CScrollView::UpdateBars() {
  if (!m_hWnd) return;
  // The bars take room from the client, so the test is made on the window.
  CRect wr;
  GetWindowRect(&wr);
  CRect cr;
  GetClientRect(&cr);
  LONG st = GetStyle();
  // With the vertical bar showing, the full window width is taken instead of the client width, so
  // the result does not depend on which bars are up now.
  int w = cr.Width() + ((st & WS_VSCROLL) ? wr.Width() - cr.Width() : 0);
  int h = cr.Height() + ((st & WS_HSCROLL) ? wr.Height() - cr.Height() : 0);
  bool needH = m_totalDev.cx > w, needV = m_totalDev.cy > h;
  int bar = ::GetSystemMetrics(SM_CXVSCROLL);
  // One bar can make the other necessary. With a 200 by 200 area, a bar of 17 and a total of 300
  // by 195, the horizontal bar leaves 183 of height, so 195 no longer fits.
  if (needH && !needV) needV = m_totalDev.cy > h - bar;
  if (needV && !needH) needH = m_totalDev.cx > w - bar;
  ::ShowScrollBar(m_hWnd, SB_HORZ, needH);
  ::ShowScrollBar(m_hWnd, SB_VERT, needV);
  // Showing or hiding a bar changes the client area, so it must be read again before the page size
  // is set.
  GetClientRect(&cr);
  auto set = [&](int which, bool need, LONG total, int client, LONG& pos) {
    // The greatest position shows the end of the drawing at the client's edge. A total of 1000 in
    // a client of 300 gives 700, which is also where a bar with range 0 to 999 and page 300 stops
    // its thumb.
    int last = std::max(0, static_cast<int>(total) - client);
    // A window that has grown pulls the position back into range; an axis that needs no bar
    // returns to 0.
    pos = need ? std::clamp<LONG>(pos, 0, last) : 0;
    if (!need) return;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, static_cast<int>(total) - 1,
                  static_cast<UINT>(client), static_cast<int>(pos), 0};
    ::SetScrollInfo(m_hWnd, which, &si, TRUE);
  };
  set(SB_HORZ, needH, m_totalDev.cx, cr.Width(), m_pos.x);
  set(SB_VERT, needV, m_totalDev.cy, cr.Height(), m_pos.y);
}

// Clamps any point to the scrollable range, so callers may pass raw results such as a negative
// position from Step. An unchanged position returns early and causes no repaint.
void CScrollView::ScrollToPosition(POINT pt) {
  CRect cr;
  GetClientRect(&cr);
  CPoint to(std::clamp<LONG>(pt.x, 0, std::max<LONG>(0, m_totalDev.cx - cr.Width())),
            std::clamp<LONG>(pt.y, 0, std::max<LONG>(0, m_totalDev.cy - cr.Height())));
  if (to == m_pos) return;
  m_pos = to;
  if (GetStyle() & WS_HSCROLL) ::SetScrollPos(m_hWnd, SB_HORZ, m_pos.x, TRUE);
  if (GetStyle() & WS_VSCROLL) ::SetScrollPos(m_hWnd, SB_VERT, m_pos.y, TRUE);
  Invalidate(TRUE);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo*) {
  // With the position at y 200, the drawing's row 200 lands on client row 0. The mode serves here
  // just as a switch: zero leaves the origin alone.
  if (dc && m_nMapMode) dc->SetViewportOrg(-m_pos.x, -m_pos.y);
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (m_nMapMode) UpdateBars();
}

// Returns the wanted position unclamped; ScrollToPosition bounds it. SB_BOTTOM therefore gives the
// whole total, which is cut to the last valid position, and an unhandled code gives the current
// one, which scrolls nothing.
int CScrollView::Step(int bar, UINT code, UINT pos) const {
  bool horz = bar == SB_HORZ;
  int cur = horz ? m_pos.x : m_pos.y;
  int line = horz ? m_lineDev.cx : m_lineDev.cy;
  int page = horz ? m_pageDev.cx : m_pageDev.cy;
  switch (code) {
    case SB_LINEUP: return cur - line;
    case SB_LINEDOWN: return cur + line;
    case SB_PAGEUP: return cur - page;
    case SB_PAGEDOWN: return cur + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return horz ? m_totalDev.cx : m_totalDev.cy;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<int>(pos);
    default: return cur;
  }
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* sb) {
  // A non-null sb means a scroll bar control sent the message, not the window's own bar, so the
  // view must not move.
  if (sb) return CView::OnHScroll(code, pos, sb);
  ScrollToPosition(CPoint(Step(SB_HORZ, code, pos), m_pos.y));
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* sb) {
  if (sb) return CView::OnVScroll(code, pos, sb);
  ScrollToPosition(CPoint(m_pos.x, Step(SB_VERT, code, pos)));
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint) {
  if (!(GetStyle() & WS_VSCROLL)) return FALSE;
  // Turning the wheel away from the user gives a positive delta and moves towards the top: one
  // notch of WHEEL_DELTA takes three line heights off y.
  ScrollToPosition(CPoint(m_pos.x, m_pos.y - delta / WHEEL_DELTA * 3 * m_lineDev.cy));
  return TRUE;
}
