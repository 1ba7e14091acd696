/*
 * Draws an application's main window frame from bitmaps, with network and message status icons in
 * its caption. The constructor loads the pictures and derives the layout from their sizes, and
 * OnCreate strips the system look and starts the timers. Public setters change the icon state;
 * some repaint at once, while the network type waits for its timer tick in OnTimer. Caption
 * presses go through m_clicks and are completed in OnLButtonUp, which sends the matching system
 * commands. OnWindowPosChanging and SetShowHideButtonRegion both cut the window with
 * MakeWindowRgn, and OnClose fades out before the base decides.
 */
#include "BaseFrame.h"

#include "GlobalFunction.h"
#include "SkinPaint.h"

#include <toolkit/BufferDC.h>
#include <toolkit/SkinManager.h>

namespace {
constexpr COLORREF kTransparent = rootwin::kSkinTransparent;
constexpr int kShadowSize = 5;

// Animation frames of each network type; the last of a group is its still image.
constexpr UINT kNetTypeFrames[5][4] = {
    {11156, 11157, 11158, 11159},  // GSM
    {11152, 11153, 11154, 11155},  // EDGE
    {11140, 11141, 11142, 11143},  // 3G
    {11144, 11145, 11146, 11147},  // 3G+
    {11148, 11149, 11150, 11151},  // disconnected
};
// Index within a group of four, so it names the fourth picture.
constexpr int kStillFrame = 3;

void DefaultSleep(DWORD ms) { ::Sleep(ms); }
}  // namespace

// Animation step and blink phase are static, so they belong to the class and not to one window.
int CBaseFrame::s_nAniFrame = 0;
bool CBaseFrame::s_bBlinkLit = true;
rootwin::FadeSleep CBaseFrame::s_fadeSleep = nullptr;

IMPLEMENT_DYNCREATE(CBaseFrame, CXTPFrameWnd)

BEGIN_MESSAGE_MAP(CBaseFrame, CXTPFrameWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_NCACTIVATE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_NCPAINT()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONUP()
  ON_WM_SYSCOMMAND()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CBaseFrame::CBaseFrame() {
  // Loaded before the window exists, since the size calculation during creation already needs the
  // caption height.
  m_bmpCaption[0].LoadBitmap(IDB_BASEFRAME_CAPTION_LEFT);
  m_bmpCaption[1].LoadBitmap(IDB_BASEFRAME_CAPTION_MIDDLE);
  m_bmpCaption[2].LoadBitmap(IDB_BASEFRAME_CAPTION_RIGHT);
  m_bmpButton[0].LoadBitmap(IDB_BASEFRAME_MAXIMIZE);
  m_bmpButton[1].LoadBitmap(IDB_BASEFRAME_MINIMIZE);
  m_bmpButton[2].LoadBitmap(IDB_BASEFRAME_CLOSE);
  m_bmpBorder[0].LoadBitmap(IDB_BASEFRAME_BORDER_LEFT);
  m_bmpBorder[1].LoadBitmap(IDB_BASEFRAME_BORDER_BOTTOM);
  m_bmpBorder[2].LoadBitmap(IDB_BASEFRAME_BORDER_RIGHT);
  m_bmpBottomBar.LoadBitmap(IDB_BASEFRAME_BOTTOM_BAR);
  m_bmpBottomBarPlain.LoadBitmap(IDB_BASEFRAME_BOTTOM_BAR_PLAIN);

  m_bmpSignal[0].LoadBitmap(IDB_BASEFRAME_SIGNAL_NONE);
  // The signal pictures have consecutive IDs: index 1 loads IDB_BASEFRAME_SIGNAL_1 and index 7 the
  // ID six above it.
  for (int i = 1; i < 8; ++i) m_bmpSignal[i].LoadBitmap(IDB_BASEFRAME_SIGNAL_1 + i - 1);
  m_nNewMessageID = IDB_BASEFRAME_NEWMESSAGE;
  m_bmpNewMessage.LoadBitmap(m_nNewMessageID);
  // The types lie one after another in a flat array, four pictures each, so frame 1 of type 2 is
  // at 2 * 4 + 1 = 9.
  for (int t = 0; t < 5; ++t)
    for (int f = 0; f < 4; ++f) m_bmpNetType[t * 4 + f].LoadBitmap(kNetTypeFrames[t][f]);
  m_pNetTypeFrame = &m_bmpNetType[NET_CONNECT_TYPE_DISCONNECTED * 4];
  m_nRoamingID = IDB_BASEFRAME_ROAMING;
  m_bmpRoaming.LoadBitmap(m_nRoamingID);

  // The bitmaps set the measures, so a caption picture of another height moves the client area,
  // buttons and icons with it.
  m_nCaptionHeight = m_bmpCaption[1].GetSize().cy;
  m_nCaptionLeftWidth = m_bmpCaption[0].GetSize().cx;
  m_nCaptionRightWidth = m_bmpCaption[2].GetSize().cx;
  const CSize max = m_bmpButton[0].GetSize(), min = m_bmpButton[1].GetSize(), close = m_bmpButton[2].GetSize();
  m_layout.captionHeight = m_nCaptionHeight;
  m_layout.captionRightWidth = m_nCaptionRightWidth;
  m_layout.buttonGap = 5;
  // As in the dialog, each button bitmap holds three pictures side by side.
  m_layout.maximizeWidth = max.cx / 3;
  m_layout.maximizeHeight = max.cy;
  m_layout.minimizeWidth = min.cx / 3;
  m_layout.minimizeHeight = min.cy;
  m_layout.closeWidth = close.cx / 3;
  m_layout.closeHeight = close.cy;
  // Every caption button of the frame acts.
  m_clicks.minimizeVisible = m_clicks.maximizeVisible = m_clicks.closeVisible = true;

  CContourBitmap* outline[5] = {&m_bmpCaption[0], &m_bmpCaption[1], &m_bmpCaption[2], &m_bmpBottomBar,
                                &m_bmpBottomBarPlain};
  // Entries 3 and 4 are two outlines for the same bottom bar area; MakeWindowRgn uses one of them
  // at a time.
  for (int i = 0; i < 5; ++i) m_hRgn[i] = rootwin::SkinOutline(*outline[i]);
}

CBaseFrame::~CBaseFrame() {
  for (HRGN& r : m_hRgn) {
    // The outlines are raw GDI handles without a wrapper object, so they have to be freed by hand.
    if (r) ::DeleteObject(r);
    r = nullptr;
  }
}

// Undoes the flat index: position 9 gives type 9 / 4 = 2 and frame 9 % 4 = 1.
UINT CBaseFrame::GetNetTypeFrameID() const {
  const int i = static_cast<int>(m_pNetTypeFrame - m_bmpNetType);
  return kNetTypeFrames[i / 4][i % 4];
}

int CBaseFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTPFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  XTPSkinManager()->Remove(m_hWnd);
  ::SetMenu(m_hWnd, nullptr);
  // Done before the measuring below, which depends on the style.
  ModifyStyle(WS_BORDER, 0);

  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  // The left and top come back negative and are turned into thicknesses, which OnNcCalcSize needs.
  m_rcFrame = {-frame.left, -frame.top, frame.right, frame.bottom};

  // The fade is prepared during creation, before the window is shown, and carried out 300 ms later
  // in OnTimer, which also creates the shadow.
  if (rootwin::BeginFadeIn(m_hWnd)) SetTimer(IDT_BASEFRAME_FADEIN, 300, nullptr);

  CRect rc;
  GetWindowRect(&rc);
  // Moves the window to where it already is, so that WM_WINDOWPOSCHANGING arrives and sets the
  // first region.
  MoveWindow(&rc, TRUE);

  NONCLIENTMETRICS ncm{};
  // The call below rejects a structure whose size is not filled in.
  ncm.cbSize = sizeof(ncm);
  if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
    // A negative height asks for characters 12 pixels high without the internal leading. If the
    // system call fails, m_fontCaption stays without a font.
    ncm.lfCaptionFont.lfHeight = -12;
    ncm.lfCaptionFont.lfWeight = 200;
    m_fontCaption.CreateFontIndirect(&ncm.lfCaptionFont);
  }

  if (CMenu* sys = GetSystemMenu(FALSE)) {
    // These commands leave the system menu, but the caption's maximise button still sends
    // SC_MAXIMIZE itself from OnLButtonUp.
    sys->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
    sys->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
  }
  // Keeps running while the window lives, because each tick also brings a changed network type to
  // the screen.
  SetTimer(IDT_BASEFRAME_NETTYPE, 400, nullptr);
  return 0;
}

void CBaseFrame::UpdateRSSILevelUI(int nLevel) {
  CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][INFO] RSSI Level : %d"), nLevel);
  // Levels 1 to 5 select the picture of the same number, and -1 and 0 select picture 0. Anything
  // else, such as 6 or -2, selects picture 6.
  if (nLevel == -1 || nLevel == 0) m_nSignalIndex = 0;
  else if (nLevel >= 1 && nLevel <= 5) m_nSignalIndex = nLevel;
  else m_nSignalIndex = 6;
  RedrawFrame();
  CGlobalFunction::DebugAndLogPrint(_T("[CM] UpdateRSSILevelUI() Finished."));
}

void CBaseFrame::SetCurrentNetTypeForIcon(_NET_CONNECT_TYPE type) {
  // An unknown type would select frames outside the table.
  if (type < NET_CONNECT_TYPE_GSM || type > NET_CONNECT_TYPE_DISCONNECTED) type = NET_CONNECT_TYPE_DISCONNECTED;
  // Nothing is repainted here; the icon follows at the next network timer tick, at most about 400
  // ms later.
  m_eNetType = type;
}

// Any value but 0 turns the animation on, from the next tick.
void CBaseFrame::SetAniNetType(int nAnimate) { m_nAniNetType = nAnimate; }

// Picture and ID change together, so the stored ID keeps naming the bitmap that was last asked
// for.
void CBaseFrame::ReplaceBitmap(CContourBitmap& bmp, UINT& id, UINT newID) {
  bmp.DeleteObject();
  bmp.LoadBitmap(newID);
  id = newID;
}

// Until the first call the icon is the neutral one loaded by the constructor, neither on nor off.
void CBaseFrame::UpdateRoamingStatusUI(BOOL bRoaming) {
  ReplaceBitmap(m_bmpRoaming, m_nRoamingID, bRoaming ? IDB_BASEFRAME_ROAMING_ON : IDB_BASEFRAME_ROAMING_OFF);
  CGlobalFunction::DebugAndLogPrint(bRoaming ? _T("[NETWORK][STATE] Roaming Status: TRUE")
                                             : _T("[NETWORK][STATE] Roaming Status: FALSE"));
  RedrawFrame();
}

void CBaseFrame::SetCurrentMessageIconStatus(BOOL bOn) {
  const int on = bOn ? 1 : 0;
  // A repeated call with the same state must not restart the timer, or frequent calls would keep
  // pushing the next blink back.
  if (on == m_bNewMessageBlink) return;
  m_bNewMessageBlink = on;
  if (on) {
    SetTimer(IDT_BASEFRAME_NEWMESSAGE, 500, nullptr);
    return;
  }
  KillTimer(IDT_BASEFRAME_NEWMESSAGE);
  // Blinking may stop in its lit phase, so the unlit picture is put back explicitly.
  ReplaceBitmap(m_bmpNewMessage, m_nNewMessageID, IDB_BASEFRAME_NEWMESSAGE);
  RedrawFrame();
}

void CBaseFrame::SetShowHideButtonRegion(BOOL bShown) {
  m_bButtonRegionShown = bShown ? 1 : 0;
  // Before the window exists only the flag is kept; the first region made later takes it into
  // account.
  if (!::IsWindow(m_hWnd)) return;
  CRect wr;
  GetWindowRect(&wr);
  CRect size(0, 0, wr.Width(), wr.Height());
  HRGN rgn = MakeWindowRgn(size);
  // After a success the system owns the region, so it is deleted only when the call failed.
  if (rgn && !SetWindowRgn(rgn, TRUE)) ::DeleteObject(rgn);
  m_shadow.SetSize(kShadowSize);
}

void CBaseFrame::RedrawShadow() { m_shadow.SetSize(kShadowSize); }

void CBaseFrame::RedrawFrame() {
  if (!::IsWindow(m_hWnd)) return;
  // The value 1 asks for the entire frame, and sending makes the painting happen before this
  // returns.
  SendMessage(WM_NCPAINT, 1, 0);
}

// ---- non-client area --------------------------------------------------------------

BOOL CBaseFrame::OnNcActivate(BOOL) {
  // Never drawn in the system's inactive look.
  return TRUE;
}

void CBaseFrame::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  RECT& r = lpncsp->rgrc[0];
  // The layout gets the full window width, before the insets, because its rectangles count from
  // the window's corner, as GetSysButtonsHitTest assumes.
  m_layout.Place(r.right - r.left);
  // The base call takes the system frame off afterwards, so the bottom is first moved down by 4:
  // with a system border of 8 the client area ends 4 above the window's bottom.
  r.bottom += 4;
  // Leaves exactly the caption height after the base call: with a caption of 60 and a system top
  // of 30, 30 is added here and 30 there.
  r.top += m_nCaptionHeight - m_rcFrame.top;
  r.left += 3;
  r.right -= 3;
  CXTPFrameWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
}

LRESULT CBaseFrame::OnNcHitTest(POINT point) {
  LRESULT hit = CXTPFrameWnd::OnNcHitTest(point);
  CRect wr;
  GetWindowRect(&wr);
  // Turns the painted band into a caption for the system, so the frame can be dragged by it and
  // the handlers below receive HTCAPTION.
  if (point.y - wr.top < m_nCaptionHeight && hit == HTNOWHERE) return HTCAPTION;
  m_clicks.Reset();
  return hit;
}

int CBaseFrame::GetSysButtonsHitTest(CPoint screen) {
  CRect wr;
  GetWindowRect(&wr);
  return m_layout.HitTest(screen, POINT{wr.left, wr.top});
}

// Shared by button-down and double-click, since the second press of a quick pair arrives as a
// double-click and would otherwise not reach m_clicks.
void CBaseFrame::PressButton(UINT nHitTest, POINT point, bool doubleClick) {
  if (nHitTest != HTCAPTION) return;
  CaptionClicks::Result r = m_clicks.ButtonDown(GetSysButtonsHitTest(point), doubleClick);
  // The capture brings the release to OnLButtonUp even when the pointer has left the button.
  if (r.capture) SetCapture();
  if (r.repaint) RedrawFrame();
}

void CBaseFrame::OnNcLButtonDown(UINT nHitTest, POINT point) {
  PressButton(nHitTest, point, false);
  CXTPFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CBaseFrame::OnNcLButtonDblClk(UINT nHitTest, POINT point) {
  PressButton(nHitTest, point, true);
  CXTPFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

void CBaseFrame::OnNcMouseMove(UINT nHitTest, POINT point) {
  if (nHitTest == HTCAPTION && m_clicks.MouseMove(GetSysButtonsHitTest(point)).repaint) RedrawFrame();
  CXTPFrameWnd::OnNcMouseMove(nHitTest, point);
}

void CBaseFrame::OnNcLButtonUp(UINT nHitTest, POINT point) { CXTPFrameWnd::OnNcLButtonUp(nHitTest, point); }

void CBaseFrame::OnLButtonUp(UINT nFlags, POINT point) {
  // Read before ButtonUp and the release of the capture, since both may change the state and the
  // comparison below needs the button that was pressed.
  const int pressed = m_clicks.Pressed();
  if (pressed == kCaptionNothing) {
    CXTPFrameWnd::OnLButtonUp(nFlags, point);
    return;
  }
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  const int code = GetSysButtonsHitTest(screen);
  CaptionClicks::Result r = m_clicks.ButtonUp(code);
  if (r.repaint) RedrawFrame();
  if (r.releaseCapture && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  // Letting go anywhere but on the pressed button cancels the click.
  if (code != pressed) {
    CXTPFrameWnd::OnLButtonUp(nFlags, point);
    return;
  }
  if (r.startMinimizeTimer) SetTimer(IDT_BASEFRAME_MINIMIZE, 100, nullptr);
  // The WS_MAXIMIZE style shows the present state, so the same button maximises and restores.
  if (r.toggleMaximize) SendMessage(WM_SYSCOMMAND, (GetStyle() & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
  // Closing comes last because OnClose may delete this frame; no member may be touched after it.
  if (r.sendClose) SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CBaseFrame::OnCaptureChanged(CWnd* pWnd) {
  if (m_clicks.Pressed() != kCaptionNothing) {
    m_clicks.CaptureChanged();
    // Only marks the frame for painting, unlike RedrawFrame, which paints at once. RDW_FRAME has
    // an effect only together with RDW_INVALIDATE.
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  }
  CXTPFrameWnd::OnCaptureChanged(pWnd);
}

void CBaseFrame::OnSysCommand(UINT nID, LPARAM lParam) { CXTPFrameWnd::OnSysCommand(nID, lParam); }

// A frame that draws its own borders fills the work area exactly when
// maximised, rather than hanging a system frame over the screen's edges.
void CBaseFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  // The base goes first, so that the values set below are the ones that count.
  CXTPFrameWnd::OnGetMinMaxInfo(lpMMI);
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  RECT work;
  // Uses the monitor the window is on or nearest to, and falls back to the primary work area. If
  // that fails too, the values from the base stay.
  if (::GetMonitorInfo(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
  else if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) return;
  lpMMI->ptMaxPosition = {work.left, work.top};
  lpMMI->ptMaxSize = {work.right - work.left, work.bottom - work.top};
  // The tracking limit also caps a maximised window, so it is raised where it is too small and
  // never lowered: 1900 becomes 1920 for a work area 1920 wide, while 2000 stays.
  if (lpMMI->ptMaxTrackSize.x < lpMMI->ptMaxSize.x) lpMMI->ptMaxTrackSize.x = lpMMI->ptMaxSize.x;
  if (lpMMI->ptMaxTrackSize.y < lpMMI->ptMaxSize.y) lpMMI->ptMaxTrackSize.y = lpMMI->ptMaxSize.y;
}

void CBaseFrame::OnNcPaint() {
  rootwin::PaintFrame(this, [&](CDC& dc, int WW, int WH) {
    // 1. Caption band.
    rootwin::PaintCaptionBand(&dc, m_bmpCaption, m_nCaptionLeftWidth, m_nCaptionRightWidth, m_nCaptionHeight, WW);
    // 2. Status icons.
    CPoint pt(m_nCaptionLeftWidth + 13, (m_nCaptionHeight - m_bmpSignal[m_nSignalIndex].GetSize().cy) / 2);
    // The starting height centres the signal icon in the caption; the other icons follow from the
    // same point.
    DrawCaptionStatus(&dc, pt);
    // 3. Side borders, both at the left border's width.
    rootwin::PaintSideBorders(&dc, m_bmpBorder[0], m_bmpBorder[2], m_nCaptionHeight, WH - m_nCaptionHeight - 1, WW);
    // 4. Bottom bar.
    m_bmpBottomBar.Paint(&dc, 0, WH - m_bmpBottomBar.GetSize().cy);
    // 5. Buttons.
    const int pressed = m_clicks.Pressed(), hover = m_clicks.Hover();
    auto button = [&](CContourBitmap& bmp, const RECT& r, int code) {
      // The size is read back from the layout's rectangle, so the drawn button and the area that
      // reacts to the mouse agree.
      rootwin::PaintButtonState(&dc, bmp, r, r.right - r.left, r.bottom - r.top, pressed == code, hover == code);
    };
    button(m_bmpButton[0], m_layout.maximizeRect, kCaptionMaximize);
    button(m_bmpButton[1], m_layout.minimizeRect, kCaptionMinimize);
    button(m_bmpButton[2], m_layout.closeRect, kCaptionClose);
  });
  // Comes after the drawing, so m_clicks is told only once the state is on the screen.
  m_clicks.FramePainted();
}

// Draws the icons from left to right and moves pt along by each one's width and gap. With pt.x at
// 30, a signal icon 20 wide puts the network icon at 57, and one 16 wide there puts the roaming
// icon at 76. The caller's pt is changed.
void CBaseFrame::DrawCaptionStatus(CDC* pDC, CPoint& pt) {
  auto draw = [&](CContourBitmap& bmp, int dy) {
    const CSize s = bmp.GetSize();
    bmp.TransparentPaint(pDC, pt.x, pt.y + dy, s.cx, s.cy, 0, 0, s.cx, s.cy, kTransparent);
    return s.cx;
  };
  pt.x += draw(m_bmpSignal[m_nSignalIndex], 0) + 7;
  pt.x += draw(*m_pNetTypeFrame, 0) + 3;
  pt.x += draw(m_bmpRoaming, 2) + 10;
  draw(m_bmpNewMessage, 2);
}

// ---- outline -------------------------------------------------------------------------

HRGN CBaseFrame::MakeWindowRgn(CRect& rc) {
  const int cx = rc.Width(), cy = rc.Height();
  // Starts empty, as the pieces are joined into an existing region. The finished region belongs to
  // the caller.
  HRGN out = ::CreateRectRgn(0, 0, 0, 0);
  const int middleWidth = m_bmpCaption[1].GetSize().cx;
  const int bottomHeight = m_bmpBottomBar.GetSize().cy;
  rootwin::AddRegion(out, rootwin::MovedRegion(m_hRgn[0], 0, 0));
  // The middle is drawn stretched over the caption, so its outline is
  // stretched too; placed at its own width it would leave the caption of a
  // wider window cut away.
  if (middleWidth > 0)
    rootwin::AddRegion(out, m_bmpCaption[1].CreateStretchRgn(
                                m_hRgn[1], float(cx - m_nCaptionLeftWidth - m_nCaptionRightWidth) / float(middleWidth),
                                1.0f, m_nCaptionLeftWidth, 0));
  rootwin::AddRegion(out, rootwin::MovedRegion(m_hRgn[2], cx - m_nCaptionRightWidth, 0));
  // The flag set by SetShowHideButtonRegion picks the outline here. Both are placed by the height
  // of m_bmpBottomBar, so the two bitmaps should be equally high.
  rootwin::AddRegion(out, rootwin::MovedRegion(m_hRgn[m_bButtonRegionShown ? 3 : 4], 0, cy - bottomHeight));
  // The part between caption and bottom bar is a plain rectangle over the full width.
  rootwin::AddRegion(out, ::CreateRectRgn(0, m_bmpCaption[0].GetSize().cy, cx, cy - bottomHeight));
  return out;
}

void CBaseFrame::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CXTPFrameWnd::OnWindowPosChanging(lpwndpos);
  // Without a size change cx and cy carry nothing to use, and the present region still fits.
  if (lpwndpos->flags & SWP_NOSIZE) return;
  CRect size(0, 0, lpwndpos->cx, lpwndpos->cy);
  HRGN rgn = MakeWindowRgn(size);
  if (rgn && !SetWindowRgn(rgn, TRUE)) ::DeleteObject(rgn);
}

void CBaseFrame::OnSize(UINT nType, int cx, int cy) {
  // The buttons follow the right edge, and OnNcCalcSize has already placed them for the new width,
  // so the frame is drawn again as a whole.
  RedrawFrame();
  CXTPFrameWnd::OnSize(nType, cx, cy);
}

// ---- timers and closing ----------------------------------------------------------

void CBaseFrame::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case IDT_BASEFRAME_FADEIN:
      KillTimer(IDT_BASEFRAME_FADEIN);
      // Paints the frame first, so the skin is in place when the window starts to appear.
      RedrawFrame();
      rootwin::FadeIn(m_hWnd, true, s_fadeSleep ? s_fadeSleep : DefaultSleep);
      // The shadow is added once the fade is over.
      m_shadow.Create(m_hWnd);
      break;
    case IDT_BASEFRAME_NETTYPE: {
      // SetCurrentNetTypeForIcon keeps the type within the table, so this stays inside the array.
      CContourBitmap* group = &m_bmpNetType[m_eNetType * 4];
      m_pNetTypeFrame = m_nAniNetType ? &group[s_nAniFrame] : &group[kStillFrame];
      // Runs 0, 1, 2, 3 and back to 0, even while the still picture is shown, so an animation may
      // begin at any of its pictures.
      s_nAniFrame = (s_nAniFrame + 1) % 4;
      RedrawFrame();
      break;
    }
    case IDT_BASEFRAME_NEWMESSAGE:
      ReplaceBitmap(m_bmpNewMessage, m_nNewMessageID,
                    s_bBlinkLit ? IDB_BASEFRAME_NEWMESSAGE_LIT : IDB_BASEFRAME_NEWMESSAGE);
      // Each tick swaps the picture, so a full blink takes two ticks, about one second.
      s_bBlinkLit = !s_bBlinkLit;
      RedrawFrame();
      break;
    case IDT_BASEFRAME_MINIMIZE:
      // While it is not due the timer is left running, so the question is asked again at the next
      // tick.
      if (m_clicks.MinimizeDue()) {
        KillTimer(IDT_BASEFRAME_MINIMIZE);
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
      }
      break;
  }
  CXTPFrameWnd::OnTimer(nIDEvent);
}

// The fade-out runs before the frame decides; a frame that stays (its
// document refused to close) gets its opacity back.
void CBaseFrame::OnClose() {
  // Kept in a local because the base call may delete this object, after which m_hWnd could not be
  // read.
  const HWND hwnd = m_hWnd;
  const bool faded = rootwin::FadeOut(hwnd, s_fadeSleep ? s_fadeSleep : DefaultSleep);
  CXTPFrameWnd::OnClose();  // may destroy and delete this frame
  if (faded && ::IsWindow(hwnd)) rootwin::RestoreOpacity(hwnd);
}
