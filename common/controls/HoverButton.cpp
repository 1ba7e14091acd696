/*
 * Draws a family of owner-drawn picture buttons that react to the mouse. The base class holds the
 * hover state, the cursor, the tooltip and a bitmap strip with one equally wide image per state; a
 * mouse move arms tracking, and the hover and leave messages change the state and repaint. The
 * title buttons size themselves when their strip is loaded, and their DrawItem picks a Look that
 * DrawLook paints. The last class shows animations and strip images instead of a title, driven by
 * two timers. A title counts for the width only if it is set before the strip is loaded.
 */
#include "controls/HoverButton.h"

#include "GlobalFunction.h"
#include "drawing/MemDCEx.h"

namespace {

const UINT kCentred = DT_WORD_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER;  // 0x40025
const UINT kLeft = DT_WORD_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;                 // 0x40024

bool IsGreek() { return CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_GREEK; }

UINT TitleFormat(int leftAlign) {
  UINT f = leftAlign ? kLeft : kCentred;
  if (IsGreek()) f |= DT_END_ELLIPSIS;
  return f;
}

// Gives 0 for an empty title or a missing window, so that no DC is opened for either.
int TextWidth(CWnd* wnd, CFont& font, const CString& text) {
  if (text.IsEmpty() || !wnd->GetSafeHwnd()) return 0;
  CClientDC dc(wnd);
  CFont* old = dc.SelectObject(&font);
  CSize size = dc.GetTextExtent(text);
  dc.SelectObject(old);
  return size.cx;
}

void TrackHoverAndLeave(HWND hwnd) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = hwnd;
  tme.dwHoverTime = 1;
  ::TrackMouseEvent(&tme);
}

}  // namespace

// Fills two empty CFont objects that differ in weight only. The listed language ids get a height
// of 12 and the rest 11: id 12 gives 12, id 11 gives 11.
void HoverButtonFonts(CFont& normal, CFont& bold) {
  int id = CGlobalFunction::GetLanguageResouceID();
  int height = 11;
  for (int big : {1, 6, 10, 12, 18, 19, 21, 22})
    if (id == big) height = 12;
  CString face = CGlobalFunction::GetStringFromResource(138);
  LOGFONTW lf{};
  lf.lfHeight = height;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  normal.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  bold.CreateFontIndirect(&lf);
}

// ---- CHoverButtonBase ----

IMPLEMENT_DYNAMIC(CHoverButtonBase, CBitmapButton)

BEGIN_MESSAGE_MAP(CHoverButtonBase, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_SETFOCUS()
ON_WM_SETCURSOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHoverButtonBase::~CHoverButtonBase() {
  if (m_ownCursor && m_cursor) ::DestroyCursor(m_cursor);
}

int CHoverButtonBase::SetBtnCursor(int resourceId, int repaint) {
  if (m_ownCursor && m_cursor) ::DestroyCursor(m_cursor);
  m_cursor = nullptr;
  m_ownCursor = false;
  // Id 0 leaves the button without a cursor of its own, so OnSetCursor falls back to the base
  // class. It counts as success and asks for no repaint.
  if (resourceId == 0) return 1;
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(resourceId), RT_GROUP_CURSOR);
  m_cursor = ::LoadCursorW(inst, MAKEINTRESOURCE(resourceId));
  m_ownCursor = m_cursor != nullptr;
  if (repaint && GetSafeHwnd()) Invalidate();
  return m_cursor ? 1 : 0;
}

void CHoverButtonBase::UseArrowCursor() {
  if (m_ownCursor && m_cursor) ::DestroyCursor(m_cursor);
  m_cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  m_ownCursor = false;
}

// The tooltip is created with the first message that passes here after the window exists. It
// learns of mouse movement only through RelayEvent.
BOOL CHoverButtonBase::PreTranslateMessage(MSG* msg) {
  InitToolTip();
  if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
  return CBitmapButton::PreTranslateMessage(msg);
}

void CHoverButtonBase::InitToolTip() {
  if (m_toolTip.GetSafeHwnd() || !GetSafeHwnd()) return;
  m_toolTip.Create(this);
  m_toolTip.Activate(FALSE);
}

void CHoverButtonBase::ActivateTooltip(int activate) {
  if (m_toolTip.GetSafeHwnd() && m_toolTip.GetToolCount() > 0) m_toolTip.Activate(activate);
}

void CHoverButtonBase::ShowToolTip(const CString& text, int activate) {
  InitToolTip();
  if (!m_toolTip.GetSafeHwnd()) return;
  // The button has a single tool with id 1, added by the first call over the client area of that
  // moment; later calls only change its text.
  if (m_toolTip.GetToolCount() == 0) {
    CRect rc;
    GetClientRect(&rc);
    m_toolTip.AddTool(this, text, &rc, 1);
  }
  m_toolTip.UpdateTipText(text, this, 1);
  m_toolTip.Activate(activate);
}

void CHoverButtonBase::SetHoverState(int hovered) {
  m_hovered = hovered;
  // With the flag cleared, the next mouse move arms tracking again, so a leave message can still
  // follow a state that was set from outside.
  m_tracking = 0;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CHoverButtonBase::LoadStrip(UINT resourceId, int count) {
  m_strip.DeleteObject();
  m_strip.LoadBitmap(resourceId);
  m_imageCount = count;
}

// Paints one image of the strip at button size. A strip of 120 with 4 images has w 30, so image 2
// starts at x 60. A button of up to 30 gets the whole image scaled. One of 100 gets 5 pixels from
// x 60 at its left end, 5 from x 85 at its right end, and the single column at x 66 stretched over
// the 90 between, so the ends keep their shape.
void CHoverButtonBase::PaintStrip(CDC* dc, int image, int W, int H, int leftExtra) {
  CSize s = m_strip.GetSafeHandle() ? m_strip.GetSize() : CSize(0, 0);
  if (m_imageCount <= 0 || s.cx <= 0) return;
  const COLORREF key = m_transparent;
  int w = s.cx / m_imageCount, h = s.cy, x = image * w;
  if (w >= W) {
    m_strip.TransparentPaint(dc, 0, 0, W, H, x, 0, w, h, key);
    return;
  }
  int left = 5 + leftExtra;
  m_strip.TransparentPaint(dc, 0, 0, left, H, x, 0, std::min(left, w), h, key);
  m_strip.TransparentPaint(dc, W - 5, 0, 5, H, x + w - 5, 0, 5, h, key);
  // The limit keeps the stretched column inside this image: with a leftExtra of 40 the sum is 106,
  // which lies in the next state's image, and 89 is taken instead.
  int mid = std::min(x + leftExtra + 6, x + w - 1);
  if (W - 5 > left) m_strip.TransparentPaint(dc, left, 0, W - 5 - left, H, mid, 0, 1, h, key);
}

void CHoverButtonBase::OnMouseMove(UINT flags, CPoint point) {
  // Tracking is armed once and then left alone until a handler clears the flag; asking again at
  // each move would restart the hover time.
  if (!m_tracking) {
    TrackHoverAndLeave(m_hWnd);
    m_tracking = 1;
  }
  CBitmapButton::OnMouseMove(flags, point);
}

void CHoverButtonBase::OnMouseHover(UINT, CPoint) {
  m_hovered = 1;
  Invalidate(TRUE);
}

void CHoverButtonBase::OnMouseLeave() {
  m_tracking = 0;
  m_hovered = 0;
  Invalidate(TRUE);
}

void CHoverButtonBase::OnSetFocus(CWnd* old) { CBitmapButton::OnSetFocus(old); }

BOOL CHoverButtonBase::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  if (m_cursor) {
    ::SetCursor(m_cursor);
    // TRUE ends the handling of the message; passing it on would let the default cursor replace
    // this one.
    return TRUE;
  }
  return CBitmapButton::OnSetCursor(wnd, hit, message);
}

// DrawItem paints through a memory DC, so erasing first would only add flicker. Invalidate(TRUE)
// therefore erases nothing here.
BOOL CHoverButtonBase::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- CHoverTitleButton ----

IMPLEMENT_DYNAMIC(CHoverTitleButton, CHoverButtonBase)

CHoverTitleButton::CHoverTitleButton() { HoverButtonFonts(m_font, m_boldFont); }

void CHoverTitleButton::SetToolTipText(CString text, int activate) {
  if (!text.IsEmpty()) ShowToolTip(text, activate);
}

void CHoverTitleButton::SetToolTipText(CString* text, int activate) {
  if (text) SetToolTipText(*text, activate);
}

// The width is that of one image or of the title plus 10, whichever is larger, cut to m_maxWidth
// if that is set. A strip of 180 with 3 images gives 60, a title of 80 raises it to 90, and a
// maximum of 75 brings it to 75. The title is measured in bold to leave room for the heavier font.
// count is a divisor and must not be 0.
void CHoverTitleButton::LoadSizedStrip(UINT resourceId, COLORREF transparent, int count, int titleExtra) {
  m_transparent = transparent;
  LoadStrip(resourceId, count);
  CSize s = m_strip.GetSafeHandle() ? m_strip.GetSize() : CSize(0, 0);
  m_width = s.cx / count;
  m_height = s.cy;
  int tw = TextWidth(this, m_boldFont, m_title) + titleExtra;
  if (tw + 10 > m_width) m_width = tw + 10;
  if (m_maxWidth > 0) m_width = std::min(m_width, m_maxWidth);
  SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UseArrowCursor();
  // At the maximum width the title may be cut, so the tooltip shows it in full. This follows
  // SetWindowPos because a new tooltip takes over the client area as it is then.
  if (!m_title.IsEmpty() && m_maxWidth > 0 && m_maxWidth == m_width) SetToolTipText(m_title, TRUE);
}

void CHoverTitleButton::DrawButton(CDC* dc, CRect rect, enBtnStatus image) {
  // For a left-aligned title the left slice can be widened by the title's offset, so that the part
  // of the image in front of the text is not stretched.
  int extra = (m_leftSliceFollowsTitle && m_leftAlign) ? m_leftOffset : 0;
  PaintStrip(dc, (int)image, rect.Width(), rect.Height(), extra);
}

// Builds the picture from back to front: background, strip image, title. The background shows
// through where the strip has its transparent colour, so it has to be drawn first. It is copied
// unscaled to the top left corner.
void CHoverTitleButton::DrawLook(LPDRAWITEMSTRUCT dis, const Look& look, int textInset, CBitmap* background) {
  CDC* target = CDC::FromHandle(dis->hDC);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx dc(target, &rc);
  dc.SetBkMode(TRANSPARENT);
  if (background && background->GetSafeHandle()) {
    BITMAP bm{};
    background->GetBitmap(&bm);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(background);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
    // The background is used again at later drawings, and a bitmap can be selected into only one
    // DC at a time, so it is released before mem goes.
    mem.SelectObject(old);
  }
  DrawButton(&dc, rc, look.image);
  CRect text = dis->rcItem;
  text.DeflateRect(textInset, 0);
  DrawTitle(&dc, text, look.font, look.color);
}

void CHoverTitleButton::DrawTitle(CDC* dc, CRect rect, CFont* font, COLORREF color) {
  CFont* old = dc->SelectObject(font);
  dc->SetTextColor(color);
  if (m_leftAlign) rect.left += m_leftOffset;
  dc->DrawText(m_title, rect, TitleFormat(m_leftAlign));
  dc->SelectObject(old);
}

// ---- CHoverButtonString ----

IMPLEMENT_DYNAMIC(CHoverButtonString, CHoverTitleButton)

BEGIN_MESSAGE_MAP(CHoverButtonString, CHoverTitleButton)
ON_WM_MOUSEHOVER()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CHoverButtonString::CHoverButtonString() { m_imageCount = 4; }

CHoverButtonString::~CHoverButtonString() = default;

BOOL CHoverButtonString::LoadBitmapW(UINT resourceId, COLORREF transparent) {
  // The fourth image is the disabled one, so m_disabledImage has to be set before loading;
  // otherwise the strip is divided by 3.
  LoadSizedStrip(resourceId, transparent, m_disabledImage ? 4 : 3, 0);
  return 1;
}

void CHoverButtonString::SetMainTitle(const WCHAR* title) {
  m_title = title ? title : u"";
  if (GetSafeHwnd()) SetWindowText(m_title);
}

void CHoverButtonString::SetMainTitleEx() {
  if (GetSafeHwnd()) GetWindowText(m_title);
}

void CHoverButtonString::Select(int selected) {
  m_selected = selected;
  if (GetSafeHwnd()) {
    Invalidate(TRUE);
    // Paints at once, so the new state is on the screen before the caller goes on.
    UpdateWindow();
  }
}

// The press point is kept relative to the button, so the result follows a button that has moved
// since: a press at (3, 4) with the button now at (200, 100) gives (203, 104).
void CHoverButtonString::GetCursorPosLBtnDown(CPoint* point) {
  if (!point) return;
  CRect rc;
  GetWindowRect(&rc);
  *point = CPoint(rc.left + m_pressPoint.x, rc.top + m_pressPoint.y);
}

BOOL CHoverButtonString::PreTranslateMessage(MSG* msg) { return CHoverTitleButton::PreTranslateMessage(msg); }

// The string button alone arms its tracking again at the next move, so each
// pause over it is reported anew.
void CHoverButtonString::OnMouseHover(UINT flags, CPoint point) {
  m_tracking = 0;
  CHoverTitleButton::OnMouseHover(flags, point);
}

void CHoverButtonString::OnKillFocus(CWnd* next) {
  CHoverTitleButton::OnKillFocus(next);
  CWnd* parent = GetParent();
  // Sent and not posted, because next may be a temporary MFC object that is good only while this
  // message is handled. It is null when no window takes the focus.
  if (parent) parent->SendMessage(WM_BUTTON_KILL_FOCUS, (WPARAM)next, 0);
}

void CHoverButtonString::OnLButtonDown(UINT flags, CPoint point) {
  m_pressPoint = point;
  CHoverTitleButton::OnLButtonDown(flags, point);
}

void CHoverButtonString::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  // The window text is read at each drawing, so a title set through SetWindowText alone is shown
  // too.
  GetWindowText(m_title);
  Look look{BTN_NORMAL, &m_font, m_textColor};
  // The first match wins: pressed, then disabled, then hovered or selected. A selected button thus
  // keeps the hover look with the mouse away, and without a disabled image a disabled button is
  // drawn like an enabled one.
  if (dis->itemState & ODS_SELECTED) look = {BTN_PRESSED, HighFont(), HighColor()};
  else if (m_disabledImage && (dis->itemState & ODS_DISABLED)) look = {BTN_DISABLED, &m_font, m_disabledColor};
  else if (m_hovered || m_selected) look = {BTN_HOVER, HighFont(), HighColor()};
  DrawLook(dis, look, 0);
}

// ---- CHoverButtonToggle ----

IMPLEMENT_DYNAMIC(CHoverButtonToggle, CHoverTitleButton)

CHoverButtonToggle::CHoverButtonToggle() { m_leftSliceFollowsTitle = true; }

CHoverButtonToggle::~CHoverButtonToggle() = default;

BOOL CHoverButtonToggle::LoadBitmapW(UINT resourceId, COLORREF transparent) {
  // A left-aligned title starts m_leftOffset further in, so that offset is added to the width;
  // alignment and offset have to be set before loading.
  LoadSizedStrip(resourceId, transparent, 3, m_leftAlign ? m_leftOffset : 0);
  return 1;
}

void CHoverButtonToggle::SetToolTipText(int stringId, int activate) {
  CString text;
  text.LoadString((UINT)stringId);
  if (!text.IsEmpty()) SetToolTipText(&text, activate);
}

void CHoverButtonToggle::SetToggle() {
  m_toggled = !m_toggled;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CHoverButtonToggle::SetChecked(int checked) {
  // Setting the state it already has causes no repaint.
  if (checked == m_toggled) return;
  m_toggled = checked;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CHoverButtonToggle::PreTranslateMessage(MSG* msg) { return CHoverTitleButton::PreTranslateMessage(msg); }

void CHoverButtonToggle::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  // In transparent mode the parent gives the background under the button;
  // until it does, it is asked again at every drawing.
  if (m_transMode && !m_background.GetSafeHandle()) {
    CWnd* parent = GetParent();
    HBITMAP bmp = parent ? (HBITMAP)parent->SendMessage(WM_TOGGLE_BUTTON_DRAWN, (WPARAM)this, 0) : nullptr;
    // Attach makes the button the owner, and the bitmap is deleted with m_background, so the
    // parent has to give one it does not free itself. Once attached it is kept, and the parent is
    // not asked again.
    if (bmp) m_background.Attach(bmp);
  }
  Look look{BTN_NORMAL, &m_font, m_textColor};
  // The toggled look outranks the hover look. Hovering changes image and colour but keeps the
  // normal font.
  if (m_toggled) look = {BTN_PRESSED, HighFont(), HighColor()};
  else if (m_hovered) look = {BTN_HOVER, &m_font, HighColor()};
  DrawLook(dis, look, IsGreek() ? 5 : 0, m_transMode ? &m_background : nullptr);
}

// ---- CHoverButtonWIthANIGif ----

namespace {

// Animations by status, in the order Create loads them.
const UINT kAnimationIds[5] = {11015, 11014, 11013, 11016, 11293};
// State bitmaps of the stable statuses 0, 2 and 4; 0 keeps the loaded one.
const UINT kStateBitmaps[5] = {11012, 0, 11170, 0, 11294};

}  // namespace

IMPLEMENT_DYNAMIC(CHoverButtonWIthANIGif, CHoverButtonBase)

BEGIN_MESSAGE_MAP(CHoverButtonWIthANIGif, CHoverButtonBase)
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
ON_WM_TIMER()
END_MESSAGE_MAP()

CHoverButtonWIthANIGif::CHoverButtonWIthANIGif() : m_current(&m_animations[4]) {}

CHoverButtonWIthANIGif::~CHoverButtonWIthANIGif() = default;

BOOL CHoverButtonWIthANIGif::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  BOOL created = CHoverButtonBase::Create(caption, style, rect, parent, id);
  for (int i = 0; i < 5; ++i) m_animations[i].LoadGifFromResource(kAnimationIds[i], nullptr);
  m_current = &m_animations[4];
  return created;
}

BOOL CHoverButtonWIthANIGif::LoadBitmapW(UINT resourceId) {
  LoadStrip(resourceId, 3);
  CSize s = m_strip.GetSafeHandle() ? m_strip.GetSize() : CSize(0, 0);
  m_imageWidth = s.cx / 3;
  m_imageHeight = s.cy;
  if (GetSafeHwnd())
    SetWindowPos(nullptr, 0, 0, m_imageWidth, m_imageHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UseArrowCursor();
  return 1;
}

void CHoverButtonWIthANIGif::ChangeAnimatedGIFIcon(UINT status) {
  // The status is stored first, since RestartAnimation decides from it whether to animate.
  m_status = status;
  if (status < 5) {
    // Statuses 1 and 3 have no bitmap of their own and keep the strip and size of the status
    // before. A change from 2 to 3 switches the animation only.
    if (kStateBitmaps[status]) LoadBitmapW(kStateBitmaps[status]);
    m_current = &m_animations[status];
  } else {
    // An unknown status has no animation, and RestartAnimation starts no timer for it.
    m_current = nullptr;
  }
  RestartAnimation();
}

void CHoverButtonWIthANIGif::UpdateAnimatedGIFIcon() { RestartAnimation(); }

void CHoverButtonWIthANIGif::SetButtonStatus(int enabled) {
  m_enabled = enabled;
  // Reads m_enabled, so it comes after the assignment: disabling stops the animation timer and
  // enabling starts it again if there is an animation.
  RestartAnimation();
  if (!GetSafeHwnd()) return;
  Invalidate(TRUE);
  EnableWindow(enabled ? TRUE : FALSE);
}

bool CHoverButtonWIthANIGif::CursorInside() {
  if (!GetSafeHwnd()) return false;
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  CRect rc;
  GetClientRect(&rc);
  // Tests the position only, so another window lying over the button still counts as inside.
  return rc.PtInRect(p) != FALSE;
}

void CHoverButtonWIthANIGif::UpdateAnimateMode() {
  // A disabled button stands still. Statuses 1 and 3 run even under the cursor; the others pause
  // there, which makes room for the hover image.
  if (!m_enabled) m_animating = 0;
  else if (m_status == 1 || m_status == 3) m_animating = 1;
  else m_animating = CursorInside() ? 0 : 1;
}

void CHoverButtonWIthANIGif::RestartAnimation() {
  // The old timer goes in every case, so a disabled button or one without an animation ends up
  // with none. The interval is a fixed 400 ms and does not follow the delays of the animation.
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  UpdateAnimateMode();
  if (!GetSafeHwnd()) return;
  if (m_current && m_enabled) SetTimer(kAnimationTimer, 400, nullptr);
  Invalidate(FALSE);
}

void CHoverButtonWIthANIGif::Leave() {
  UpdateAnimateMode();
  m_hovered = 0;
  // In a stable status OnMouseHover has stopped the timer, so it has to be started again here; in
  // statuses 1 and 3 it went on running.
  if (StableStatus()) RestartAnimation();
  Invalidate(FALSE);
}

void CHoverButtonWIthANIGif::SetToolTipText(CString text, int activate) {
  // The connect button's tip goes away with its text (no connection).
  if (text.IsEmpty()) {
    ActivateTooltip(FALSE);
    return;
  }
  ShowToolTip(text, activate);
}

void CHoverButtonWIthANIGif::SetToolTipText(CString* text, int activate) {
  if (!text) {
    ActivateTooltip(FALSE);
    return;
  }
  SetToolTipText(*text, activate);
}

BOOL CHoverButtonWIthANIGif::PreTranslateMessage(MSG* msg) { return CHoverButtonBase::PreTranslateMessage(msg); }

void CHoverButtonWIthANIGif::OnMouseHover(UINT, CPoint) {
  m_hovered = 1;
  UpdateAnimateMode();
  if (!m_animating || !m_enabled || StableStatus()) KillTimer(kAnimationTimer);
  Invalidate(FALSE);
}

void CHoverButtonWIthANIGif::OnMouseLeave() {
  m_tracking = 0;
  // A leave while the cursor is still over the button came early: it is
  // confirmed by polling until the cursor is really gone.
  if (CursorInside()) {
    // m_hovered stays set while the polling lasts, so the hover image does not flicker. If the
    // cursor goes after 250 ms, the tick at about 300 ms calls Leave.
    KillTimer(kLeaveTimer);
    SetTimer(kLeaveTimer, 100, nullptr);
  } else {
    Leave();
  }
}

void CHoverButtonWIthANIGif::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) {
    // The tick only asks for a repaint and DrawItem moves the animation on, so a repaint for
    // another reason moves it on as well.
    if (m_animating && m_current) Invalidate(FALSE);
  } else if (id == kLeaveTimer) {
    KillTimer(kLeaveTimer);
    if (CursorInside()) SetTimer(kLeaveTimer, 100, nullptr);
    else Leave();
  }
  CHoverButtonBase::OnTimer(id);
}

void CHoverButtonWIthANIGif::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* target = CDC::FromHandle(dis->hDC);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx dc(target, &rc);
  // The strip holds disabled, hover and pressed in this order, and -1 leaves it out. With images
  // of 24 pixels the pressed one is read from x 48.
  int image = -1;
  if (!m_enabled) {
    image = 0;
  } else if (m_animating) {
    // Each drawing shows the next frame.
    if (m_current) m_current->DrawAnimation(dc.GetSafeHdc(), &rc);
  } else if (m_hovered && StableStatus()) {
    image = (dis->itemState & ODS_SELECTED) ? 2 : 1;
  }
  if (image >= 0 && m_strip.GetSafeHandle())
    m_strip.SinglePaint(&dc, 0, 0, m_imageWidth, m_imageHeight, image * m_imageWidth, 0);
}
