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

// Strip images: whole when wide enough, else a three-slice whose middle is
// one column stretched; leftExtra widens the left slice (toggle buttons).
void PaintStrip(CContourBitmap& strip, CDC* dc, int imageCount, int image, int W, int H, COLORREF key,
                int leftExtra) {
  CSize s = strip.GetSize();
  if (imageCount <= 0 || s.cx <= 0) return;
  int w = s.cx / imageCount, h = s.cy, x = image * w;
  if (w >= W) {
    strip.TransparentPaint(dc, 0, 0, W, H, x, 0, w, h, key);
    return;
  }
  int left = 5 + leftExtra;
  strip.TransparentPaint(dc, 0, 0, left, H, x, 0, std::min(left, w), h, key);
  strip.TransparentPaint(dc, W - 5, 0, 5, H, x + w - 5, 0, 5, h, key);
  int mid = std::min(x + leftExtra + 6, x + w - 1);
  if (W - 5 > left) strip.TransparentPaint(dc, left, 0, W - 5 - left, H, mid, 0, 1, h, key);
}

// Tooltip text over the whole client rectangle as tool 1.
void SetTip(CWnd* owner, CToolTipCtrl& tip, const CString& text, int activate) {
  if (!tip.GetSafeHwnd()) return;
  if (tip.GetToolCount() == 0) {
    CRect rc;
    owner->GetClientRect(&rc);
    tip.AddTool(owner, text, &rc, 1);
  }
  tip.UpdateTipText(text, owner, 1);
  tip.Activate(activate);
}

// The button's own cursor, loaded from the resource chain (none for id 0);
// 0 when the resource did not load.
int ReplaceCursor(HCURSOR& cursor, bool& own, int resourceId) {
  if (own && cursor) ::DestroyCursor(cursor);
  cursor = nullptr;
  own = false;
  if (resourceId == 0) return 1;
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(resourceId), RT_GROUP_CURSOR);
  cursor = ::LoadCursorW(inst, MAKEINTRESOURCE(resourceId));
  own = cursor != nullptr;
  return cursor ? 1 : 0;
}

void ArrowCursor(HCURSOR& cursor, bool& own) {
  if (own && cursor) ::DestroyCursor(cursor);
  cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  own = false;
}

}  // namespace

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

// ---- CHoverButtonString ----

IMPLEMENT_DYNAMIC(CHoverButtonString, CBitmapButton)

BEGIN_MESSAGE_MAP(CHoverButtonString, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SETCURSOR()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CHoverButtonString::CHoverButtonString() { HoverButtonFonts(m_font, m_boldFont); }

CHoverButtonString::~CHoverButtonString() {
  if (m_ownCursor && m_cursor) ::DestroyCursor(m_cursor);
}

BOOL CHoverButtonString::LoadBitmapW(UINT resourceId, COLORREF transparent) {
  m_transparent = transparent;
  m_strip.DeleteObject();
  m_strip.LoadBitmap(resourceId);
  m_imageCount = m_disabledImage ? 4 : 3;
  CalcSize();
  SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ArrowCursor(m_cursor, m_ownCursor);
  if (!m_title.IsEmpty() && m_maxWidth > 0 && m_maxWidth == m_width) SetToolTipText(m_title, TRUE);
  return 1;
}

void CHoverButtonString::CalcSize() {
  CSize s = m_strip.GetSize();
  m_width = m_imageCount > 0 ? s.cx / m_imageCount : 0;
  m_height = s.cy;
  int tw = TextWidth(this, m_boldFont, m_title);
  if (tw + 10 > m_width) m_width = tw + 10;
  if (m_maxWidth > 0) m_width = std::min(m_width, m_maxWidth);
}

void CHoverButtonString::SetMainTitle(const WCHAR* title) {
  m_title = title ? title : u"";
  if (GetSafeHwnd()) SetWindowText(m_title);
}

void CHoverButtonString::SetMainTitleEx() {
  if (GetSafeHwnd()) GetWindowText(m_title);
}

void CHoverButtonString::InitToolTip() {
  if (m_toolTip.GetSafeHwnd() || !GetSafeHwnd()) return;
  m_toolTip.Create(this);
  m_toolTip.Activate(FALSE);
}

void CHoverButtonString::ActivateTooltip(int activate) {
  if (m_toolTip.GetSafeHwnd() && m_toolTip.GetToolCount() > 0) m_toolTip.Activate(activate);
}

void CHoverButtonString::SetToolTipText(CString text, int activate) {
  if (text.IsEmpty()) return;
  InitToolTip();
  SetTip(this, m_toolTip, text, activate);
}

void CHoverButtonString::SetToolTipText(CString* text, int activate) {
  if (text) SetToolTipText(*text, activate);
}

void CHoverButtonString::SetCheckState(int hovered) {
  m_hovered = hovered;
  m_tracking = 0;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CHoverButtonString::Select(int selected) {
  m_selected = selected;
  if (GetSafeHwnd()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CHoverButtonString::GetCursorPosLBtnDown(CPoint* point) {
  if (!point) return;
  CRect rc;
  GetWindowRect(&rc);
  *point = CPoint(rc.left + m_pressPoint.x, rc.top + m_pressPoint.y);
}

int CHoverButtonString::SetBtnCursor(int resourceId, int repaint) {
  if (resourceId == 0) return ReplaceCursor(m_cursor, m_ownCursor, 0);
  int loaded = ReplaceCursor(m_cursor, m_ownCursor, resourceId);
  if (repaint && GetSafeHwnd()) Invalidate();
  return loaded;
}

BOOL CHoverButtonString::PreTranslateMessage(MSG* msg) {
  InitToolTip();
  if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
  return CBitmapButton::PreTranslateMessage(msg);
}

void CHoverButtonString::OnMouseMove(UINT flags, CPoint point) {
  if (!m_tracking) {
    TrackHoverAndLeave(m_hWnd);
    m_tracking = 1;
  }
  CBitmapButton::OnMouseMove(flags, point);
}

void CHoverButtonString::OnMouseHover(UINT, CPoint) {
  m_hovered = 1;
  m_tracking = 0;
  Invalidate(TRUE);
}

void CHoverButtonString::OnMouseLeave() {
  m_tracking = 0;
  m_hovered = 0;
  Invalidate(TRUE);
}

void CHoverButtonString::OnSetFocus(CWnd* old) { CBitmapButton::OnSetFocus(old); }

void CHoverButtonString::OnKillFocus(CWnd* next) {
  CBitmapButton::OnKillFocus(next);
  CWnd* parent = GetParent();
  if (parent) parent->SendMessage(WM_BUTTON_KILL_FOCUS, (WPARAM)next, 0);
}

BOOL CHoverButtonString::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  if (m_cursor) {
    ::SetCursor(m_cursor);
    return TRUE;
  }
  return CBitmapButton::OnSetCursor(wnd, hit, message);
}

BOOL CHoverButtonString::OnEraseBkgnd(CDC*) { return TRUE; }

void CHoverButtonString::OnLButtonDown(UINT flags, CPoint point) {
  m_pressPoint = point;
  CBitmapButton::OnLButtonDown(flags, point);
}

void CHoverButtonString::DrawButton(CDC* dc, CRect rect, enBtnStatus image) {
  PaintStrip(m_strip, dc, m_imageCount, (int)image, rect.Width(), rect.Height(), m_transparent, 0);
}

void CHoverButtonString::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* target = CDC::FromHandle(dis->hDC);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx dc(target, &rc);
  dc.SetBkMode(TRANSPARENT);
  GetWindowText(m_title);
  bool white = m_highColor == 0xFFFFFFFF;
  CFont* highFont = white ? &m_boldFont : &m_font;
  COLORREF highColor = white ? m_textColor : m_highColor;
  enBtnStatus image = BTN_NORMAL;
  CFont* font = &m_font;
  COLORREF color = m_textColor;
  if (dis->itemState & ODS_SELECTED) {
    image = BTN_PRESSED;
    font = highFont;
    color = highColor;
  } else if (m_disabledImage && (dis->itemState & ODS_DISABLED)) {
    image = BTN_DISABLED;
    color = m_disabledColor;
  } else if (m_hovered || m_selected) {
    image = BTN_HOVER;
    font = highFont;
    color = highColor;
  }
  DrawButton(&dc, rc, image);
  CFont* old = dc.SelectObject(font);
  dc.SetTextColor(color);
  CRect text = dis->rcItem;
  if (m_leftAlign) text.left += m_leftOffset;
  dc.DrawText(m_title, text, TitleFormat(m_leftAlign));
  dc.SelectObject(old);
}

// ---- CHoverButtonToggle ----

IMPLEMENT_DYNAMIC(CHoverButtonToggle, CBitmapButton)

BEGIN_MESSAGE_MAP(CHoverButtonToggle, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_SETFOCUS()
ON_WM_SETCURSOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHoverButtonToggle::CHoverButtonToggle() { HoverButtonFonts(m_font, m_boldFont); }

CHoverButtonToggle::~CHoverButtonToggle() {
  if (m_ownCursor && m_cursor) ::DestroyCursor(m_cursor);
}

BOOL CHoverButtonToggle::LoadBitmapW(UINT resourceId, COLORREF transparent) {
  m_transparent = transparent;
  m_strip.DeleteObject();
  m_strip.LoadBitmap(resourceId);
  CalcSize();
  SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ArrowCursor(m_cursor, m_ownCursor);
  if (!m_title.IsEmpty() && m_maxWidth > 0 && m_maxWidth == m_width) SetToolTipText(m_title, TRUE);
  return 1;
}

void CHoverButtonToggle::CalcSize() {
  CSize s = m_strip.GetSize();
  m_width = s.cx / m_imageCount;
  m_height = s.cy;
  int tw = TextWidth(this, m_boldFont, m_title);
  if (m_leftAlign) tw += m_leftOffset;
  if (tw + 10 > m_width) m_width = tw + 10;
  if (m_maxWidth > 0) m_width = std::min(m_width, m_maxWidth);
}

void CHoverButtonToggle::InitToolTip() {
  if (m_toolTip.GetSafeHwnd() || !GetSafeHwnd()) return;
  m_toolTip.Create(this);
  m_toolTip.Activate(FALSE);
}

void CHoverButtonToggle::ActivateTooltip(int activate) {
  if (m_toolTip.GetSafeHwnd() && m_toolTip.GetToolCount() > 0) m_toolTip.Activate(activate);
}

void CHoverButtonToggle::SetToolTipText(CString text, int activate) {
  if (text.IsEmpty()) return;
  InitToolTip();
  SetTip(this, m_toolTip, text, activate);
}

void CHoverButtonToggle::SetToolTipText(CString* text, int activate) {
  if (text) SetToolTipText(*text, activate);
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
  if (checked == m_toggled) return;
  m_toggled = checked;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

int CHoverButtonToggle::SetBtnCursor(int resourceId, int repaint) {
  if (resourceId == 0) return ReplaceCursor(m_cursor, m_ownCursor, 0);
  int loaded = ReplaceCursor(m_cursor, m_ownCursor, resourceId);
  if (repaint && GetSafeHwnd()) Invalidate();
  return loaded;
}

BOOL CHoverButtonToggle::PreTranslateMessage(MSG* msg) {
  InitToolTip();
  if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
  return CBitmapButton::PreTranslateMessage(msg);
}

void CHoverButtonToggle::OnMouseMove(UINT flags, CPoint point) {
  if (!m_tracking) {
    TrackHoverAndLeave(m_hWnd);
    m_tracking = 1;
  }
  CBitmapButton::OnMouseMove(flags, point);
}

void CHoverButtonToggle::OnMouseHover(UINT, CPoint) {
  m_hovered = 1;
  Invalidate(TRUE);
}

void CHoverButtonToggle::OnMouseLeave() {
  m_tracking = 0;
  m_hovered = 0;
  Invalidate(TRUE);
}

void CHoverButtonToggle::OnSetFocus(CWnd* old) { CBitmapButton::OnSetFocus(old); }

BOOL CHoverButtonToggle::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  if (m_cursor) {
    ::SetCursor(m_cursor);
    return TRUE;
  }
  return CBitmapButton::OnSetCursor(wnd, hit, message);
}

BOOL CHoverButtonToggle::OnEraseBkgnd(CDC*) { return TRUE; }

void CHoverButtonToggle::DrawButton(CDC* dc, CRect rect, enBtnStatus image) {
  int extra = (m_leftAlign && m_leftOffset) ? m_leftOffset : 0;
  PaintStrip(m_strip, dc, m_imageCount, (int)image, rect.Width(), rect.Height(), m_transparent, extra);
}

void CHoverButtonToggle::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* target = CDC::FromHandle(dis->hDC);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx dc(target, &rc);
  dc.SetBkMode(TRANSPARENT);
  if (m_transMode) {
    if (!m_background.GetSafeHandle()) {
      CWnd* parent = GetParent();
      HBITMAP bmp = parent ? (HBITMAP)parent->SendMessage(WM_TOGGLE_BUTTON_DRAWN, (WPARAM)this, 0) : nullptr;
      if (bmp) m_background.Attach(bmp);
    }
    if (m_background.GetSafeHandle()) {
      BITMAP bm{};
      m_background.GetBitmap(&bm);
      CDC mem;
      mem.CreateCompatibleDC(&dc);
      CBitmap* old = mem.SelectObject(&m_background);
      dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
      mem.SelectObject(old);
    }
  }
  bool white = m_highColor == 0xFFFFFFFF;
  COLORREF highColor = white ? m_textColor : m_highColor;
  enBtnStatus image = BTN_NORMAL;
  CFont* font = &m_font;
  COLORREF color = m_textColor;
  if (m_toggled) {
    image = BTN_PRESSED;
    font = white ? &m_boldFont : &m_font;
    color = highColor;
  } else if (m_hovered) {
    image = BTN_HOVER;
    color = highColor;
  }
  DrawButton(&dc, rc, image);
  CFont* old = dc.SelectObject(font);
  dc.SetTextColor(color);
  CRect text = dis->rcItem;
  if (IsGreek()) text.DeflateRect(5, 0);
  if (m_leftAlign) text.left += m_leftOffset;
  dc.DrawText(m_title, text, TitleFormat(m_leftAlign));
  dc.SelectObject(old);
}

// ---- CHoverButtonWIthANIGif ----

namespace {

// Animations by status, in the order Create loads them.
const UINT kAnimationIds[5] = {11015, 11014, 11013, 11016, 11293};
// State bitmaps of the stable statuses 0, 2 and 4; 0 keeps the loaded one.
const UINT kStateBitmaps[5] = {11012, 0, 11170, 0, 11294};

}  // namespace

IMPLEMENT_DYNAMIC(CHoverButtonWIthANIGif, CBitmapButton)

BEGIN_MESSAGE_MAP(CHoverButtonWIthANIGif, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
ON_WM_SETFOCUS()
ON_WM_SETCURSOR()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHoverButtonWIthANIGif::CHoverButtonWIthANIGif() : m_current(&m_animations[4]) {}

CHoverButtonWIthANIGif::~CHoverButtonWIthANIGif() {
  if (m_ownCursor && m_cursor) ::DestroyCursor(m_cursor);
}

BOOL CHoverButtonWIthANIGif::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  BOOL created = CBitmapButton::Create(caption, style, rect, parent, id);
  for (int i = 0; i < 5; ++i) m_animations[i].LoadGifFromResource(kAnimationIds[i], nullptr);
  m_current = &m_animations[4];
  return created;
}

BOOL CHoverButtonWIthANIGif::LoadBitmapW(UINT resourceId) {
  m_states.DeleteObject();
  m_states.LoadBitmap(resourceId);
  CSize s = m_states.GetSafeHandle() ? m_states.GetSize() : CSize(0, 0);
  m_imageWidth = s.cx / 3;
  m_imageHeight = s.cy;
  if (GetSafeHwnd())
    SetWindowPos(nullptr, 0, 0, m_imageWidth, m_imageHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ArrowCursor(m_cursor, m_ownCursor);
  return 1;
}

void CHoverButtonWIthANIGif::ChangeAnimatedGIFIcon(UINT status) {
  m_status = status;
  if (status < 5) {
    if (kStateBitmaps[status]) LoadBitmapW(kStateBitmaps[status]);
    m_current = &m_animations[status];
  } else {
    m_current = nullptr;
  }
  RestartAnimation();
}

void CHoverButtonWIthANIGif::UpdateAnimatedGIFIcon() { RestartAnimation(); }

void CHoverButtonWIthANIGif::SetButtonStatus(int enabled) {
  m_enabled = enabled;
  RestartAnimation();
  if (!GetSafeHwnd()) return;
  Invalidate(TRUE);
  EnableWindow(enabled ? TRUE : FALSE);
}

void CHoverButtonWIthANIGif::SetCheckState(int hovered) {
  m_hovered = hovered;
  m_tracking = 0;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

bool CHoverButtonWIthANIGif::CursorInside() {
  if (!GetSafeHwnd()) return false;
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  CRect rc;
  GetClientRect(&rc);
  return rc.PtInRect(p) != FALSE;
}

void CHoverButtonWIthANIGif::UpdateAnimateMode() {
  if (!m_enabled) m_animating = 0;
  else if (m_status == 1 || m_status == 3) m_animating = 1;
  else m_animating = CursorInside() ? 0 : 1;
}

void CHoverButtonWIthANIGif::RestartAnimation() {
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  UpdateAnimateMode();
  if (!GetSafeHwnd()) return;
  if (m_current && m_enabled) SetTimer(kAnimationTimer, 400, nullptr);
  Invalidate(FALSE);
}

void CHoverButtonWIthANIGif::Leave() {
  UpdateAnimateMode();
  m_hovered = 0;
  if (StableStatus()) RestartAnimation();
  Invalidate(FALSE);
}

void CHoverButtonWIthANIGif::InitToolTip() {
  if (m_toolTip.GetSafeHwnd() || !GetSafeHwnd()) return;
  m_toolTip.Create(this);
  m_toolTip.Activate(FALSE);
}

void CHoverButtonWIthANIGif::ActivateTooltip(int activate) {
  if (m_toolTip.GetSafeHwnd() && m_toolTip.GetToolCount() > 0) m_toolTip.Activate(activate);
}

void CHoverButtonWIthANIGif::SetToolTipText(CString text, int activate) {
  // The connect button's tip goes away with its text (no connection).
  if (text.IsEmpty()) {
    ActivateTooltip(FALSE);
    return;
  }
  InitToolTip();
  SetTip(this, m_toolTip, text, activate);
}

void CHoverButtonWIthANIGif::SetToolTipText(CString* text, int activate) {
  if (!text) {
    ActivateTooltip(FALSE);
    return;
  }
  SetToolTipText(*text, activate);
}

int CHoverButtonWIthANIGif::SetBtnCursor(int resourceId, int repaint) {
  if (resourceId == 0) return ReplaceCursor(m_cursor, m_ownCursor, 0);
  int loaded = ReplaceCursor(m_cursor, m_ownCursor, resourceId);
  if (repaint && GetSafeHwnd()) Invalidate();
  return loaded;
}

BOOL CHoverButtonWIthANIGif::PreTranslateMessage(MSG* msg) {
  InitToolTip();
  if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
  return CBitmapButton::PreTranslateMessage(msg);
}

void CHoverButtonWIthANIGif::OnMouseMove(UINT flags, CPoint point) {
  if (!m_tracking) {
    TrackHoverAndLeave(m_hWnd);
    m_tracking = 1;
  }
  CBitmapButton::OnMouseMove(flags, point);
}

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
    KillTimer(kLeaveTimer);
    SetTimer(kLeaveTimer, 100, nullptr);
  } else {
    Leave();
  }
}

void CHoverButtonWIthANIGif::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) {
    if (m_animating && m_current) Invalidate(FALSE);
  } else if (id == kLeaveTimer) {
    KillTimer(kLeaveTimer);
    if (CursorInside()) SetTimer(kLeaveTimer, 100, nullptr);
    else Leave();
  }
  CBitmapButton::OnTimer(id);
}

void CHoverButtonWIthANIGif::OnSetFocus(CWnd* old) { CBitmapButton::OnSetFocus(old); }

BOOL CHoverButtonWIthANIGif::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  if (m_cursor) {
    ::SetCursor(m_cursor);
    return TRUE;
  }
  return CBitmapButton::OnSetCursor(wnd, hit, message);
}

BOOL CHoverButtonWIthANIGif::OnEraseBkgnd(CDC*) { return TRUE; }

void CHoverButtonWIthANIGif::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* target = CDC::FromHandle(dis->hDC);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx dc(target, &rc);
  int image = -1;
  if (!m_enabled) {
    image = 0;
  } else if (m_animating) {
    // Each drawing shows the next frame.
    if (m_current) m_current->DrawAnimation(dc.GetSafeHdc(), &rc);
  } else if (m_hovered && StableStatus()) {
    image = (dis->itemState & ODS_SELECTED) ? 2 : 1;
  }
  if (image >= 0 && m_states.GetSafeHandle())
    m_states.SinglePaint(&dc, 0, 0, m_imageWidth, m_imageHeight, image * m_imageWidth, 0);
}
