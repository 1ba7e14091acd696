/*
 * Replaces the system look of a dialog with one painted from bitmaps and handles the mouse on the
 * caption it draws. The bitmaps are loaded during construction and give their sizes to m_layout,
 * which places the caption buttons and menu items. OnNcCalcSize makes room for the frame,
 * OnNcPaint draws it, and OnWindowPosChanging cuts the window to its outline. Mouse handlers turn
 * a point into a caption code and pass it to m_clicks, whose result tells them whether to repaint,
 * hold the capture or act. Timers drive the fade-in and the delayed minimise, while OnOK and
 * OnCancel fade out first.
 */
#include "BaseDialog.h"

#include "GlobalFunction.h"
#include "SkinPaint.h"

#include <toolkit/BufferDC.h>
#include <toolkit/SkinManager.h>

#include <algorithm>

namespace {
constexpr COLORREF kTransparent = rootwin::kSkinTransparent;
constexpr COLORREF kPage = 0xEBEBEB;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kPanelEdge = 0xB1ADA7;
// A COLORREF keeps blue in its high byte, so 0xFDDF85 is red 0x85, green 0xDF and blue 0xFD, a
// light blue.
constexpr COLORREF kMenuHover = 0xFDDF85;
constexpr COLORREF kEditText = 0x60381A;
constexpr int kCaption = CaptionLayout::kCaptionHeight;
// Indexed by menu code minus kCaptionMenuFile, so the order must follow the codes from File to
// Help.
constexpr UINT kMenuStrings[4] = {230, 231, 232, 233};

// ::Sleep is declared WINAPI; this plain function is what GetFadeSleep returns as a FadeSleep.
void DefaultSleep(DWORD ms) { ::Sleep(ms); }
}  // namespace

// Shared by all dialogs; null stands for the real Sleep.
rootwin::FadeSleep CBaseDialog::s_fadeSleep = nullptr;

rootwin::FadeSleep CBaseDialog::GetFadeSleep() { return s_fadeSleep ? s_fadeSleep : DefaultSleep; }

BEGIN_MESSAGE_MAP(CBaseDialog, CDialog)
  ON_WM_TIMER()
  ON_WM_CREATE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_NCPAINT()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCMOUSEMOVE()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBaseDialog::CBaseDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) { Init(); }

CBaseDialog::CBaseDialog(CWnd* pParent) : CDialog() {
  // The default CDialog constructor takes no parent, so the base's member is set by hand.
  m_pParentWnd = pParent;
  Init();
}

// Runs from both constructors, before any window exists, because WM_NCCALCSIZE arrives before
// WM_CREATE and already needs the sizes set here.
void CBaseDialog::Init() {
  m_bmpClose.LoadBitmap(IDB_BASEDLG_CLOSE);
  m_bmpMinimize.LoadBitmap(IDB_BASEDLG_MINIMIZE);
  m_bmpBorder[0].LoadBitmap(IDB_BASEDLG_BORDER_LEFT);
  m_bmpBorder[1].LoadBitmap(IDB_BASEDLG_BORDER_BOTTOM);
  m_bmpBorder[2].LoadBitmap(IDB_BASEDLG_BORDER_RIGHT);
  m_bmpCornerLeft.LoadBitmap(IDB_BASEDLG_CORNER_LEFT);
  m_bmpCornerRight.LoadBitmap(IDB_BASEDLG_CORNER_RIGHT);
  m_bmpLogo.LoadBitmap(IDB_BASEDLG_LOGO);
  m_bmpBottomLogo.LoadBitmap(IDB_BASEDLG_BOTTOM_LOGO);
  m_bmpCaption[0].LoadBitmap(IDB_BASEDLG_CAPTION_LEFT);
  m_bmpCaption[1].LoadBitmap(IDB_BASEDLG_CAPTION_MIDDLE);
  m_bmpCaption[2].LoadBitmap(IDB_BASEDLG_CAPTION_RIGHT);

  CSize close = m_bmpClose.GetSize(), minimize = m_bmpMinimize.GetSize();
  // A button bitmap is a strip of three equal pictures side by side, so a strip 60 wide gives a
  // button 20 wide.
  m_layout.closeWidth = close.cx / 3;
  m_layout.closeHeight = close.cy;
  m_layout.minimizeWidth = minimize.cx / 3;
  m_layout.minimizeHeight = minimize.cy;
  m_layout.buttonGap = m_nButtonGap;
  m_layout.captionMiddleWidth = m_bmpCaption[1].GetSize().cx;

  CContourBitmap* outline[6] = {&m_bmpCaption[0], &m_bmpCaption[1], &m_bmpCaption[2],
                                &m_bmpCornerLeft, &m_bmpCornerRight, &m_bmpBorder[1]};
  // Worked out once here, because MakeWindowRgn needs them at each size change. It picks them by
  // index, so the two orders must agree.
  for (int i = 0; i < 6; ++i) m_hRgn[i] = rootwin::SkinOutline(*outline[i]);

  m_hollowBrush.CreateStockObject(HOLLOW_BRUSH);
  m_pWhiteBrush = new CBrush;
  m_pWhiteBrush->CreateSolidBrush(kWhite);
}

CBaseDialog::~CBaseDialog() {
  for (HRGN& r : m_hRgn) {
    if (r) ::DeleteObject(r);
    r = nullptr;
  }
  delete m_pWhiteBrush;
  // The fonts exist only after OnCreate; for a dialog never shown these are null and delete does
  // nothing.
  delete m_pFontTitle;
  delete m_pFontBody;
}

// Nothing here repaints, so the new logo appears with the next frame paint.
void CBaseDialog::ChangeLogoIcon(UINT nBitmapID) {
  m_bmpLogo.DeleteObject();
  m_bmpLogo.LoadBitmap(nBitmapID);
}

int CBaseDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  // The frame is painted by this class, so the toolkit's skin manager must let go of the window.
  XTPSkinManager()->Remove(m_hWnd);
  ::SetMenu(m_hWnd, nullptr);
  ModifyStyle(WS_BORDER, 0);

  // Measured after WS_BORDER is gone, so the result fits the style the window keeps.
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  // Growing an empty rectangle gives negative left and top, for example {-8, -31, 8, 8}; the signs
  // are turned to get the thicknesses {8, 31, 8, 8}. OnNcCalcSize uses the header's 4 pixels until
  // this has run.
  m_rcFrame = {-frame.left, -frame.top, frame.right, frame.bottom};

  CRect rc;
  GetWindowRect(&rc);
  // MoveWindow takes a child's position in its parent's coordinates, but GetWindowRect answers in
  // screen coordinates.
  if (GetStyle() & WS_CHILD) ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
  // The rectangle is unchanged; the call is there to send WM_WINDOWPOSCHANGING, where the window
  // gets its region.
  MoveWindow(&rc, TRUE);

  CString face = CGlobalFunction::GetStringFromResource(138);
  m_pFontTitle = new CFont;
  // A positive height is the height of the character cell, with the internal leading counted in.
  m_pFontTitle->CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  m_pFontBody = new CFont;
  m_pFontBody->CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  return 0;
}

// The layout works from its own copies of the menu flags, so they are refreshed before Place.
// Because OnNcCalcSize is the caller, a changed flag moves the rectangles only at the next size
// calculation.
void CBaseDialog::PlaceCaption(int clientWidth) {
  m_layout.menuVisible = m_bMenuVisible;
  m_layout.viewHidden = m_bViewHidden;
  m_layout.greek = CGlobalFunction::GetLanguageResouceID() == static_cast<_LANGUAGE_ID_FOR_RESOURCE>(12);
  m_layout.Place(clientWidth);
}

void CBaseDialog::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  RECT& r = lpncsp->rgrc[0];
  r.left += CaptionLayout::kSideInset;
  // The base call below still takes the system frame off this same rectangle, so only the
  // difference is added. With a caption of 30 and a system top of 26, 4 is added here and 26
  // there, and the client area starts 30 below the window's top.
  r.top += kCaption - m_rcFrame.top;
  r.right -= CaptionLayout::kSideInset;
  PlaceCaption(r.right - r.left);
  CDialog::OnNcCalcSize(bCalcValidRects, lpncsp);
}

// Takes a screen point and returns a caption code. The visibility flags are copied first, so a
// button or menu switched on or off since the last call is judged by its present state.
int CBaseDialog::GetSysButtonsHitTest(CPoint screen) {
  m_clicks.closeVisible = m_bCloseVisible;
  m_clicks.minimizeVisible = m_bMinimizeVisible;
  m_layout.menuVisible = m_bMenuVisible;
  m_layout.viewHidden = m_bViewHidden;
  CRect wr;
  GetWindowRect(&wr);
  POINT origin{0, 0};
  ::ClientToScreen(m_hWnd, &origin);
  return m_layout.HitTest(screen, origin, wr.top);
}

LRESULT CBaseDialog::OnNcHitTest(POINT point) {
  LRESULT hit = CDialog::OnNcHitTest(point);
  CRect wr;
  GetWindowRect(&wr);
  // The band above the client area counts as nowhere for the system. Calling it the caption lets
  // the user drag the window there and gives later mouse messages the HTCAPTION that the handlers
  // below test for.
  if (point.y - wr.top < kCaption && hit == HTNOWHERE) return HTCAPTION;
  // Reached for any other answer, as when the pointer has moved on to the client area, so the
  // caption's click state is dropped.
  m_clicks.Reset();
  return hit;
}

void CBaseDialog::OnNcMouseMove(UINT nHitTest, POINT point) {
  // Movement messages come in quick succession, so the frame is repainted only when m_clicks asks
  // for it.
  if (nHitTest == HTCAPTION && m_clicks.MouseMove(GetSysButtonsHitTest(point)).repaint) RedrawFrame();
  CDialog::OnNcMouseMove(nHitTest, point);
}

void CBaseDialog::OnNcLButtonDown(UINT nHitTest, POINT point) {
  if (nHitTest == HTCAPTION) {
    CaptionClicks::Result r = m_clicks.ButtonDown(GetSysButtonsHitTest(point), false);
    // With the capture held, the release comes to this window as WM_LBUTTONUP wherever the pointer
    // is, which is why OnLButtonUp finishes a caption click.
    if (r.capture) SetCapture();
    if (r.repaint) RedrawFrame();
  }
  CDialog::OnNcLButtonDown(nHitTest, point);
}

// The second press of a quick pair arrives as a double-click instead of a button-down, so it has
// to be passed to m_clicks from here.
void CBaseDialog::OnNcLButtonDblClk(UINT nHitTest, POINT point) {
  if (nHitTest == HTCAPTION) {
    CaptionClicks::Result r = m_clicks.ButtonDown(GetSysButtonsHitTest(point), true);
    if (r.capture) SetCapture();
    if (r.repaint) RedrawFrame();
  }
  CDialog::OnNcLButtonDblClk(nHitTest, point);
}

void CBaseDialog::OnLButtonUp(UINT nFlags, POINT point) {
  if (m_clicks.Pressed() != kCaptionNothing) {
    m_clicks.closeVisible = m_bCloseVisible;
    m_clicks.minimizeVisible = m_bMinimizeVisible;
    // Client messages carry client coordinates, while the hit test wants screen coordinates.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    const int code = GetSysButtonsHitTest(screen);
    CaptionClicks::Result r = m_clicks.ButtonUp(code);
    if (r.repaint) RedrawFrame();
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and OnCaptureChanged then changes
    // m_clicks. The steps below therefore read the result r, not m_clicks.
    if (r.releaseCapture && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (r.startMinimizeTimer) SetTimer(IDT_BASEDLG_MINIMIZE, 100, nullptr);
    // SC_CLOSE leads to WM_CLOSE, which a dialog answers with IDCANCEL, so this button ends in
    // OnCancel and its fade.
    if (r.sendClose) SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    if (r.trackMenu) {
      // Releasing the capture cleared the press; the item stays pressed while its menu opens.
      m_clicks.ButtonDown(r.trackMenu, false);
      // Posted, so the menu opens after this handler has returned; wParam carries the code of the
      // menu item.
      PostMessage(WM_TRACK_MAIN_MENU, static_cast<WPARAM>(r.trackMenu), 0);
      return;
    }
  }
  CDialog::OnLButtonUp(nFlags, point);
}

// Also runs when another window takes the capture in the middle of a press, which would otherwise
// leave the button pressed.
void CBaseDialog::OnCaptureChanged(CWnd* pWnd) {
  m_clicks.CaptureChanged();
  CDialog::OnCaptureChanged(pWnd);
}

void CBaseDialog::RedrawFrame() {
  if (!::IsWindow(m_hWnd)) return;
  // A region value of 1 means the entire frame. The message is sent, not posted, so the frame is
  // painted when this returns.
  SendMessage(WM_NCPAINT, 1, 0);
}

void CBaseDialog::OnNcPaint() {
  // The base handler is not called, so the system frame is never drawn here. The layers go from
  // back to front, and each may cover the ones before it.
  rootwin::PaintFrame(this, [&](CDC& dc, int WW, int WH) {
    // 1. Caption band.
    rootwin::PaintCaptionBand(&dc, m_bmpCaption, 13, 13, kCaption, WW);
    // 2-4. Title and logo.
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = m_pFontTitle ? dc.SelectObject(m_pFontTitle) : nullptr;
    dc.SetTextColor(kWhite);
    CString title;
    GetWindowText(title);
    CSize logo = m_bmpLogo.GetSize();
    int logoX = 15;
    // Centres logo, gap and title as one group, measured in the title font selected above. With a
    // width of 400, a logo of 20 and a title of 100 wide, logoX is (400 - 20 - 100 - 2) / 2 = 139.
    if (m_bTitleCenter) logoX = (WW - logo.cx - dc.GetTextExtent(title).cx - 2) / 2;
    int logoY = (kCaption - logo.cy) / 2 + 3;
    m_bmpLogo.TransparentPaint(&dc, logoX, logoY, logo.cx, logo.cy, 0, 0, logo.cx, logo.cy, kTransparent);
    // The shift by 2 below puts the text 4 pixels after the logo and its right limit at WW - 48; a
    // longer title ends in an ellipsis there.
    CRect text(logoX + logo.cx + 2, 0, WW - 50, kCaption);
    text.OffsetRect(2, 2);
    dc.DrawText(title, &text, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS);
    // 5. Side borders.
    rootwin::PaintSideBorders(&dc, m_bmpBorder[0], m_bmpBorder[2], kCaption, WH - 34, WW);
    // 6. Bottom border.
    CSize bottom = m_bmpBorder[1].GetSize();
    // A bitmap that failed to load has no width and would cause a division by zero.
    if (bottom.cx > 0) {
      const int y = WH - bottom.cy;
      // Tiles the border with one pixel left free at each end. For a width of 400 and a tile of
      // 50, 398 gives 7 whole tiles and a rest of 48, drawn from x = 351 to 399.
      const int n = (WW - 2) / bottom.cx, rest = (WW - 2) % bottom.cx;
      int x = 1;
      for (int i = 0; i < n; ++i, x += bottom.cx) m_bmpBorder[1].Paint(&dc, x, y);
      if (rest > 0) m_bmpBorder[1].SinglePaint(&dc, x, y, rest, bottom.cy, 0, 0);
    }
    // 7. Corners.
    CSize cl = m_bmpCornerLeft.GetSize(), cr = m_bmpCornerRight.GetSize();
    m_bmpCornerLeft.Paint(&dc, 0, WH - cl.cy);
    m_bmpCornerRight.Paint(&dc, WW - cr.cx, WH - cr.cy);
    // 8. Own buttons: pressed, else hovered, else normal image.
    auto button = [&](CContourBitmap& bmp, const RECT& r, int code, int w, int h) {
      rootwin::PaintButtonState(&dc, bmp, r, w, h, m_clicks.Pressed() == code, m_clicks.Hover() == code);
    };
    if (m_bCloseVisible)
      button(m_bmpClose, m_layout.closeRect, kCaptionClose, m_layout.closeWidth, m_layout.closeHeight);
    if (m_bMinimizeVisible)
      button(m_bmpMinimize, m_layout.minimizeRect, kCaptionMinimize, m_layout.minimizeWidth, m_layout.minimizeHeight);
    // 9. Menu bar.
    if (m_bMenuVisible) {
      if (m_pFontBody) dc.SelectObject(m_pFontBody);
      for (int code = kCaptionMenuFile; code <= kCaptionMenuHelp; ++code) {
        if (code == kCaptionMenuView && m_bViewHidden) continue;
        // A pressed item goes back to white even while the pointer is on it.
        bool hot = m_clicks.Hover() == code && m_clicks.Pressed() != code;
        dc.SetTextColor(hot ? kMenuHover : kWhite);
        CRect r(m_layout.menuRects[code - kCaptionMenuFile]);
        dc.DrawText(CGlobalFunction::GetStringFromResource(kMenuStrings[code - kCaptionMenuFile]), &r,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
      }
    }
    // Both fonts are made together in OnCreate, so without an old font none was selected. A font
    // still selected in a DC could not be deleted.
    if (oldFont) dc.SelectObject(oldFont);
  });
  // Called after the painting, so m_clicks learns that its present state is on the screen.
  m_clicks.FramePainted();
}

HRGN CBaseDialog::MakeWindowRgn(const CRect& rc) {
  const int cx = rc.Width(), cy = rc.Height();
  // Combining regions needs an existing target, so the outline starts as an empty region.
  HRGN out = ::CreateRectRgn(0, 0, 0, 0);
  auto add = [&](HRGN r) { rootwin::AddRegion(out, r); };
  auto moved = rootwin::MovedRegion;
  const CSize capL = m_bmpCaption[0].GetSize(), capM = m_bmpCaption[1].GetSize(), capR = m_bmpCaption[2].GetSize();
  const CSize cl = m_bmpCornerLeft.GetSize(), cr = m_bmpCornerRight.GetSize(), bb = m_bmpBorder[1].GetSize();
  add(moved(m_hRgn[0], 0, 0));
  // The factor stretches the middle over the gap between the ends: with a window of 400, ends of
  // 13 and a middle of 10 it is 374 / 10 = 37.4. A middle without width is left out to avoid
  // dividing by zero.
  if (capM.cx > 0)
    add(m_bmpCaption[1].CreateStretchRgn(m_hRgn[1], float(cx - capL.cx - capR.cx) / float(capM.cx), 1.0f, capL.cx, 0));
  add(moved(m_hRgn[2], cx - capR.cx, 0));
  add(moved(m_hRgn[3], 0, cy - cl.cy));
  add(moved(m_hRgn[4], cx - cr.cx, cy - cr.cy));
  if (bb.cx > 0)
    add(m_bmpBorder[1].CreateStretchRgn(m_hRgn[5], float(cx - cl.cx - cr.cx) / float(bb.cx), 1.0f, cl.cx, cy - bb.cy));
  // Between caption and bottom border the window is a plain rectangle, so the side borders need no
  // outline.
  add(::CreateRectRgn(0, capL.cy, cx, cy - bb.cy));
  return out;
}

void CBaseDialog::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CDialog::OnWindowPosChanging(lpwndpos);
  // With SWP_NOSIZE the cx and cy fields carry no new size, and the present region still fits.
  if (lpwndpos->flags & SWP_NOSIZE) return;
  HRGN rgn = MakeWindowRgn(CRect(0, 0, lpwndpos->cx, lpwndpos->cy));
  // On success the system owns the region and it must not be deleted; only after a failure is it
  // still ours.
  if (rgn && !SetWindowRgn(rgn, TRUE)) ::DeleteObject(rgn);
}

void CBaseDialog::DrawBG(CDC* pDC, CRect rc) {
  Fill(pDC, rc, kPage);
  if (m_bBottomLogo) {
    CSize s = m_bmpBottomLogo.GetSize();
    m_bmpBottomLogo.TransparentPaint(pDC, 5, rc.bottom - s.cy - 8, s.cx, s.cy, 0, 0, s.cx, s.cy, kTransparent);
  }
}

BOOL CBaseDialog::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  // Drawing goes to a buffer that is copied to the screen in one go, which avoids flicker.
  CXTPBufferDC dc(pDC->GetSafeHdc(), rc);
  DrawBG(&dc, rc);
  return TRUE;
}

HBRUSH CBaseDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // A read-only or disabled edit asks with CTLCOLOR_STATIC instead, so it does not get these
  // colours.
  if (nCtlColor == CTLCOLOR_EDIT) {
    pDC->SetTextColor(kEditText);
    pDC->SetBkColor(kWhite);
    // The system uses the brush after this returns and does not free it, so it has to be a member.
    return static_cast<HBRUSH>(m_pWhiteBrush->GetSafeHandle());
  }
  // Only statics the dialog keeps a CStatic object for are written in white
  // on the page; a template static without one keeps the default colours.
  if (nCtlColor == CTLCOLOR_STATIC && pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CStatic))) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kWhite);
    return static_cast<HBRUSH>(m_hollowBrush.GetSafeHandle());
  }
  return hbr;
}

void CBaseDialog::Fill(CDC* pDC, const CRect& rc, COLORREF c) {
  RECT r = rc;
  // The same colour at both ends makes the gradient a flat fill.
  m_gradient.VerticalGradient(pDC->GetSafeHdc(), &r, c, c);
}

// Replaces each edge given as -1 by its default, so -1 cannot be used as a real edge. In a client
// area 300 high the bottom becomes 264 with a bottom bar and 299 without.
void CBaseDialog::PanelDefaults(int& left, int& top, int& right, int& bottom, BOOL bBottomBar) {
  m_nBottomBar = bBottomBar;
  CRect c;
  GetClientRect(&c);
  if (left == -1) left = c.left + 5;
  if (top == -1) top = c.top + 10;
  if (right == -1) right = c.right - 5;
  if (bottom == -1) bottom = bBottomBar ? c.bottom - 36 : c.bottom - 1;
}

void CBaseDialog::RoundPaint(CDC* pDC, int left, int top, int right, int bottom, BOOL bBottomBar) {
  PanelDefaults(left, top, right, bottom, bBottomBar);
  CRect grown(left - 1, top - 1, right + 1, bottom + 1);
  Fill(pDC, grown, kPage);
  // GDI leaves out a region's right and bottom edge, hence the + 1. The white fill is held inside
  // this clip, so the page colour stays visible at the corners.
  HRGN clip = ::CreateRoundRectRgn(left, top, right + 1, bottom + 1, 9, 9);
  ::ExtSelectClipRgn(pDC->GetSafeHdc(), clip, RGN_AND);
  Fill(pDC, grown, kWhite);
  ::SelectClipRgn(pDC->GetSafeHdc(), nullptr);
  ::DeleteObject(clip);
}

void CBaseDialog::RectPaint(CDC* pDC, int left, int top, int right, int bottom, BOOL bBottomBar) {
  PanelDefaults(left, top, right, bottom, bBottomBar);
  CRect grown(left - 1, top - 1, right + 1, bottom + 1);
  Fill(pDC, grown, kPage);
  HRGN clip = ::CreateRectRgn(left, top, right + 1, bottom + 1);
  ::ExtSelectClipRgn(pDC->GetSafeHdc(), clip, RGN_AND);
  Fill(pDC, grown, kPanelEdge);
  // The white stops one pixel short of the clip at the right and bottom, so the edge colour
  // remains there as a thin line.
  Fill(pDC, CRect(left, top, right, bottom), kWhite);
  ::SelectClipRgn(pDC->GetSafeHdc(), nullptr);
  ::DeleteObject(clip);
}

void CBaseDialog::BitmapBtn(CHoverButtonString* pBtn, int nAlign, int nIndex, int nCount, CString strText,
                            int nStyle) {
  if (!pBtn || !pBtn->GetSafeHwnd()) return;
  pBtn->DisableModeCanBeDescribed();
  pBtn->SetMainTitle(strText);
  pBtn->SetToolTipText(strText, TRUE);
  pBtn->LoadBitmapW(nStyle == 1 ? IDB_BASEDLG_BUTTON : IDB_BASEDLG_BUTTON_SMALL, kTransparent);
  CRect wr;
  pBtn->GetWindowRect(&wr);
  ScreenToClient(&wr);
  // Taken after the bitmap is loaded, so a size changed by the loading would count.
  const int bw = wr.Width(), bh = wr.Height();
  CRect c;
  GetClientRect(&c);
  int x = wr.left, y = wr.top;
  if (nIndex != -1) {
    const int i = nIndex, n = nCount;
    y = c.bottom - bh;
    switch (nAlign) {
      case 0:
        // In a client area 400 wide with buttons of 80, index 0 lands at 315 and index 1 at 231, 4
        // pixels apart.
        x = c.right - 5 - 4 * i - (i + 1) * bw;
        break;
      case 1: {
        const double a = n > 1 ? (n - 1) / 2.0 : 0.0;
        // Two buttons of 80 in a width of 400 land at 120 and 204, a group centred 2 pixels right
        // of the middle.
        x = int(c.Width() / 2.0 + 2 - n * bw / 2.0 - 4 * a + i * (bw + 4));
        break;
      }
      case 2:
        x = c.left + 5 + i * (bw + 4);
        break;
      default:
        x = 0;
        break;
    }
  }
  pBtn->MoveWindow(x, y, bw, bh);
}

BOOL CBaseDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The fade itself waits for the timer, so the dialog's message loop is running by then. OnTimer
  // creates the shadow in the same branch, so that depends on this timer too.
  if (m_bFade && rootwin::BeginFadeIn(m_hWnd)) SetTimer(IDT_BASEDLG_FADEIN, 200, nullptr);
  return TRUE;
}

void CBaseDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == IDT_BASEDLG_FADEIN) {
    // Windows timers repeat, so this one is stopped to fade in once.
    KillTimer(IDT_BASEDLG_FADEIN);
    rootwin::FadeIn(m_hWnd, m_bShadow, GetFadeSleep());
    if (m_bShadow) m_shadow.Create(m_hWnd);
  } else if (nIDEvent == IDT_BASEDLG_MINIMIZE) {
    if (m_clicks.MinimizeDue()) {
      KillTimer(IDT_BASEDLG_MINIMIZE);
      SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else {
      // The minimise is not due yet, so it is tried again in 100 ms.
      SetTimer(IDT_BASEDLG_MINIMIZE, 100, nullptr);
    }
  }
  CDialog::OnTimer(nIDEvent);
}

// The fade-out runs before the dialog decides; a dialog that stays (its data
// refused) gets its opacity back.
void CBaseDialog::EndWithFade(bool ok) {
  bool faded = m_bFade && rootwin::FadeOut(m_hWnd, GetFadeSleep());
  // Read before the base call, because ending a modal dialog clears it. The window itself still
  // exists then, so IsWindow alone could not tell whether the dialog stays.
  const bool modal = ContinueModal() != FALSE;
  constexpr int kUnset = -0x7EADBEEF;
  const int before = m_nModalResult;
  // A modeless dialog has no modal loop to ask, so a marker is put into the result; if it is still
  // there after the base call, no result was recorded.
  if (!modal) m_nModalResult = kUnset;
  if (ok) CDialog::OnOK();
  else CDialog::OnCancel();
  const bool stays = ::IsWindow(m_hWnd) && (modal ? ContinueModal() != FALSE : m_nModalResult == kUnset);
  // The marker must not be left behind as a result, so the earlier value comes back.
  if (!modal && m_nModalResult == kUnset) m_nModalResult = before;
  if (faded && stays) rootwin::RestoreOpacity(m_hWnd);
}

void CBaseDialog::OnOK() { EndWithFade(true); }
void CBaseDialog::OnCancel() { EndWithFade(false); }
