/*
 * Plays an animation as a chain of one-shot timers: OnPaint draws and starts the timer with the
 * current delay, and OnTimer stops it and invalidates, which leads to the next paint. m_bStop
 * breaks the chain in both places; showing the window clears it and hiding sets it.
 */
#include "controls/GdiAniWnd.h"

BEGIN_MESSAGE_MAP(CGdiAniWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_MOUSELEAVE, &CGdiAniWnd::OnMouseLeave)
  ON_MESSAGE(WM_MOUSEHOVER, &CGdiAniWnd::OnMouseHover)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CGdiAniWnd::CGdiAniWnd() : m_bStop(FALSE) {}

CGdiAniWnd::~CGdiAniWnd() {
  if (::IsWindow(m_hWnd)) KillTimer(kTimerID);
}

void CGdiAniWnd::RestartTimer(UINT nElapse) {
  // Without a window there is nothing to time; the first paint starts the timer later.
  if (!::IsWindow(m_hWnd)) return;
  KillTimer(kTimerID);
  SetTimer(kTimerID, nElapse, nullptr);
}

BOOL CGdiAniWnd::LoadGifFromResource(UINT nID, HINSTANCE hInstance) {
  BOOL loaded = m_Ani.LoadGifFromResource(nID, hInstance);
  // The first frame's timer fires at once (the delay is still 0).
  if (m_Ani.m_nFrameCount > 1) RestartTimer((UINT)m_Ani.m_nCurrentDelay);
  return loaded;
}

CSize CGdiAniWnd::GetImageSize() { return m_Ani.GetImageSize(); }

void CGdiAniWnd::AniStop(BOOL bStop, BOOL bHide) {
  if (bHide) ShowWindow(SW_HIDE);
  else if (!bStop) ShowWindow(SW_SHOW);
  // Set after ShowWindow, because a change of visibility runs OnShowWindow, which writes m_bStop
  // too. This order gives the caller's value the last word.
  m_bStop = bStop;
  if (!m_bStop) Invalidate();
}

BOOL CGdiAniWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

void CGdiAniWnd::OnPaint() {
  CPaintDC dc(this);
  // The return comes after CPaintDC is built: it validates the window, and without it WM_PAINT
  // would keep coming.
  if (m_bStop) return;
  CRect rc;
  GetClientRect(&rc);
  m_Ani.DrawAnimation(dc.GetSafeHdc(), &rc);
  // A still picture needs no timer: repainting it would show the same.
  if (m_Ani.m_nFrameCount > 1) RestartTimer((UINT)m_Ani.m_nCurrentDelay);
}

void CGdiAniWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerID) {
    KillTimer(kTimerID);
    if (!m_bStop) Invalidate(FALSE);
  }
  CWnd::OnTimer(nIDEvent);
}

void CGdiAniWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  CWnd::OnShowWindow(bShow, nStatus);
  if (bShow) {
    RestartTimer(100);
    m_bStop = FALSE;
  } else {
    m_bStop = TRUE;
  }
}

// Windows drops a tracking request once it has reported, so each move asks again. A hover time of
// 1 ms makes the hover come almost at once when the mouse rests.
void CGdiAniWnd::OnMouseMove(UINT nFlags, CPoint point) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  tme.dwHoverTime = 1;
  ::TrackMouseEvent(&tme);
  CWnd::OnMouseMove(nFlags, point);
}

LRESULT CGdiAniWnd::OnMouseHover(WPARAM, LPARAM) {
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_MOUSEHOVER, 0, 0);
  return 0;
}

LRESULT CGdiAniWnd::OnMouseLeave(WPARAM, LPARAM) {
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_MOUSELEAVE, 0, 0);
  return 0;
}
