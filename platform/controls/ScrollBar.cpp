// Scroll bars: the "ScrollBar" control and the window scroll bars of
// WS_HSCROLL/WS_VSCROLL windows (SetScrollInfo and friends). The window
// manager leaves the non-client area of a window unpainted; the controls of
// this area paint their own window scroll bars and track clicks in them.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {

namespace {

// Draws scroll bars and turns mouse and keyboard input into WM_HSCROLL and WM_VSCROLL
// notifications, for control windows and window frames alike. A control keeps its ScrollBarState
// in attached window data, a frame bar in a window property named here; WindowScrollBar finds
// either one for the exported functions. GeometryOf computes the layout that painting and hit
// testing share. Track follows a press to its end in its own message loop and reports to the
// owner, which has to set the new position itself.
constexpr LPCWSTR kProp[2] = {u"TavScrollH", u"TavScrollV"};

// Highest position that can be reached with a page in view: range 0..99 with page 10 stops at 90,
// so the last page ends at 99. The result is never below minPos, which std::clamp in Clamp needs.
int MaxPos(const ScrollBarState& s) {
  int m = s.maxPos - (s.page ? static_cast<int>(s.page) - 1 : 0);
  return std::max(s.minPos, m);
}

void Clamp(ScrollBarState& s) { s.pos = std::clamp(s.pos, s.minPos, MaxPos(s)); }

bool IsControl(HWND h) {
  WCHAR name[32];
  GetClassNameW(h, name, 32);
  return std::u16string(name) == u"ScrollBar";
}

struct Geometry {
  RECT bar;     // the whole bar
  RECT thumb;   // the thumb
  int arrow;    // length of each arrow button
  bool vert;
  int trackLen; // room for the thumb to move
  int thumbLen;
};

Geometry GeometryOf(const ScrollBarState& s, RECT bar, bool vert) {
  Geometry g{};
  g.bar = bar;
  g.vert = vert;
  int len = vert ? bar.bottom - bar.top : bar.right - bar.left;
  int thick = vert ? bar.right - bar.left : bar.bottom - bar.top;
  g.arrow = std::min(thick, len / 2);
  int track = len - 2 * g.arrow;
  int range = s.maxPos - s.minPos + 1;
  // The thumb is to the track as the page is to the range: a 16 by 200 bar has a track of 168, so
  // range 0..99 with page 10 gives 168 * 10 / 100 = 16. Without a page the thumb is square.
  int thumb = s.page && range > 0 ? track * static_cast<int>(s.page) / range : thick;
  // The lower bound is itself limited to track, so the bounds stay ordered when fewer than 8
  // pixels remain.
  thumb = std::clamp(thumb, std::min(8, track), track);
  g.thumbLen = thumb;
  g.trackLen = track - thumb;
  int span = MaxPos(s) - s.minPos;
  // During a drag the thumb follows trackPos, while pos stays as the owner last set it.
  int pos = s.tracking ? s.trackPos : s.pos;
  // Continuing the example, trackLen is 152 and span 90, so position 45 puts the thumb 76 pixels
  // into the track.
  int off = span > 0 ? g.trackLen * (pos - s.minPos) / span : 0;
  if (vert) g.thumb = RECT{bar.left, bar.top + g.arrow + off, bar.right, bar.top + g.arrow + off + thumb};
  else g.thumb = RECT{bar.left + g.arrow + off, bar.top, bar.left + g.arrow + off + thumb, bar.bottom};
  return g;
}

void PaintBar(HDC dc, const ScrollBarState& s, RECT bar, bool vert, bool enabled) {
  Geometry g = GeometryOf(s, bar, vert);
  FillSolid(dc, bar, GetSysColor(COLOR_SCROLLBAR));
  COLORREF face = GetSysColor(COLOR_BTNFACE), edge = GetSysColor(COLOR_BTNSHADOW);
  COLORREF arrowColor = enabled && !s.disabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  RECT a1 = bar, a2 = bar;
  if (vert) {
    a1.bottom = bar.top + g.arrow;
    a2.top = bar.bottom - g.arrow;
  } else {
    a1.right = bar.left + g.arrow;
    a2.left = bar.right - g.arrow;
  }
  for (RECT* a : {&a1, &a2}) {
    FillSolid(dc, *a, face);
    FrameSolid(dc, *a, edge);
  }
  int c1x = (a1.left + a1.right) / 2, c1y = (a1.top + a1.bottom) / 2;
  int c2x = (a2.left + a2.right) / 2, c2y = (a2.top + a2.bottom) / 2;
  if (vert) {
    DrawArrow(dc, c1x, c1y, true, arrowColor);
    DrawArrow(dc, c2x, c2y, false, arrowColor);
  } else {
    // Left and right arrows: columns of growing height.
    for (int i = 0; i < 4; ++i) {
      FillSolid(dc, RECT{c1x - 2 + i, c1y - i, c1x - 1 + i, c1y + i + 1}, arrowColor);
      FillSolid(dc, RECT{c2x + 1 - i, c2y - i, c2x + 2 - i, c2y + i + 1}, arrowColor);
    }
  }
  // No thumb is drawn when the whole range fits on one page or the bar is disabled.
  bool scrollable = MaxPos(s) > s.minPos && enabled && !s.disabled;
  if (scrollable) {
    FillSolid(dc, g.thumb, face);
    FrameSolid(dc, g.thumb, edge);
  }
}

enum class Part { None, ArrowUp, PageUp, Thumb, PageDown, ArrowDown };

// p must be in the same coordinates as the bar given to GeometryOf. On a horizontal bar the Up
// parts stand for left and the Down parts for right.
Part HitPart(const Geometry& g, POINT p) {
  if (!PtInRect(&g.bar, p)) return Part::None;
  int v = g.vert ? p.y : p.x;
  int start = g.vert ? g.bar.top : g.bar.left;
  int end = g.vert ? g.bar.bottom : g.bar.right;
  int t0 = g.vert ? g.thumb.top : g.thumb.left;
  int t1 = g.vert ? g.thumb.bottom : g.thumb.right;
  if (v < start + g.arrow) return Part::ArrowUp;
  if (v >= end - g.arrow) return Part::ArrowDown;
  if (v < t0) return Part::PageUp;
  if (v >= t1) return Part::PageDown;
  return Part::Thumb;
}

// Runs the modal tracking of a press in a scroll bar. bar is in the
// coordinates of the DC-less space where toLocal maps screen points.
void Track(HWND notifyWnd, HWND ctl, UINT scrollMsg, ScrollBarState* s, RECT bar, bool vert, POINT start,
           const std::function<POINT(POINT)>& toLocal, const std::function<void()>& repaint) {
  Geometry g = GeometryOf(*s, bar, vert);
  Part part = HitPart(g, start);
  if (part == Part::None) return;
  // The position travels in 16 bits, so 70000 arrives as 4464; an owner with a larger range can
  // read the full value through GetScrollInfo with SIF_TRACKPOS. For a window scroll bar ctl is
  // null, which makes lParam 0.
  auto send = [&](WORD code, int pos) {
    SendMessageW(notifyWnd, scrollMsg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(ctl));
  };
  // Distance from the thumb's edge to the press, kept constant so the thumb does not jump to the
  // cursor on the first move.
  int grab = (vert ? start.y - g.thumb.top : start.x - g.thumb.left);
  auto step = [&]() {
    switch (part) {
      case Part::ArrowUp: send(SB_LINEUP, 0); break;
      case Part::ArrowDown: send(SB_LINEDOWN, 0); break;
      case Part::PageUp: send(SB_PAGEUP, 0); break;
      case Part::PageDown: send(SB_PAGEDOWN, 0); break;
      default: break;
    }
  };
  if (part == Part::Thumb) {
    s->tracking = true;
    s->trackPos = s->pos;
  } else {
    step();
  }
  HWND capture = ctl ? ctl : notifyWnd;
  SetCapture(capture);
  MSG m;
  // The first repeat comes after 400 ms, later ones at least 50 ms apart, checked whenever the
  // message queue is empty.
  DWORD next = GetTickCount() + 400;
  // Ends as well if a notification handler releases the capture or another window takes it.
  while (GetCapture() == capture) {
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (part != Part::Thumb && GetTickCount() >= next) {
        step();
        next = GetTickCount() + 50;
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      if (part == Part::Thumb && IsWindow(notifyWnd)) {
        POINT sp;
        // The cursor is read directly because WM_MOUSEMOVE carries client and WM_NCMOUSEMOVE
        // screen coordinates.
        GetCursorPos(&sp);
        POINT p = toLocal(sp);
        int v = (vert ? p.y - bar.top : p.x - bar.left) - g.arrow - grab;
        int span = MaxPos(*s) - s->minPos;
        // Inverse of the offset in GeometryOf, with half of trackLen added to round: v = 76 gives
        // (76 * 90 + 76) / 152 = 45.
        int pos = g.trackLen > 0 ? s->minPos + (v * span + g.trackLen / 2) / g.trackLen : s->minPos;
        pos = std::clamp(pos, s->minPos, MaxPos(*s));
        if (pos != s->trackPos) {
          s->trackPos = pos;
          repaint();
          send(SB_THUMBTRACK, pos);
        }
      }
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (GetCapture() == capture) ReleaseCapture();
  if (!IsWindow(notifyWnd)) return;
  if (part == Part::Thumb) {
    int pos = s->trackPos;
    // Sent while tracking is still set, so a handler that calls GetScrollInfo gets the dragged
    // position. Once tracking is cleared the thumb is drawn at pos again, and springs back if the
    // handler did not set it.
    send(SB_THUMBPOSITION, pos);
    s->tracking = false;
  }
  send(SB_ENDSCROLL, 0);
  repaint();
}

// ---- the control ----

struct ScrollCtl {
  ScrollBarState s;
};

bool VertCtl(HWND h) { return StyleOf(h) & SBS_VERT; }

void PaintCtl(HWND h, HDC dc) {
  RECT rc;
  GetClientRect(h, &rc);
  PaintBar(dc, StateOf<ScrollCtl>(h)->s, rc, VertCtl(h), IsWindowEnabled(h));
}

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  ScrollCtl* c = StateOf<ScrollCtl>(h);
  if (!c && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: c = Attach<ScrollCtl>(h); c->s.maxPos = 0; break;
    case WM_NCDESTROY: Detach<ScrollCtl>(h); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      PaintCtl(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as WM_LBUTTONDBLCLK
    // and has to count as a press too.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT rc;
      GetClientRect(h, &rc);
      HWND parent = GetParent(h);
      Track(parent ? parent : h, h, VertCtl(h) ? WM_VSCROLL : WM_HSCROLL, &c->s, rc, VertCtl(h),
            POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)},
            [h](POINT sp) {
              ScreenToClient(h, &sp);
              return sp;
            },
            [h] { InvalidateRect(h, nullptr, FALSE); });
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      HWND parent = GetParent(h);
      UINT m = VertCtl(h) ? WM_VSCROLL : WM_HSCROLL;
      WORD code = 0xFFFF;
      switch (w) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
      }
      if (code != 0xFFFF && parent) {
        // The key only notifies; the position changes when the parent sets it.
        SendMessageW(parent, m, code, reinterpret_cast<LPARAM>(h));
        SendMessageW(parent, m, SB_ENDSCROLL, reinterpret_cast<LPARAM>(h));
      }
      return 0;
    }
    case SBM_SETPOS: {
      int old = c->s.pos;
      c->s.pos = static_cast<int>(w);
      Clamp(c->s);
      if (l) InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case SBM_GETPOS: return c->s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = c->s.pos;
      c->s.minPos = static_cast<int>(w);
      c->s.maxPos = static_cast<int>(l);
      Clamp(c->s);
      if (msg == SBM_SETRANGEREDRAW) InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case SBM_GETRANGE:
      if (w) *reinterpret_cast<LPINT>(w) = c->s.minPos;
      if (l) *reinterpret_cast<LPINT>(l) = c->s.maxPos;
      return 0;
    case SBM_ENABLE_ARROWS: c->s.disabled = w == ESB_DISABLE_BOTH; InvalidateRect(h, nullptr, FALSE); return TRUE;
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO: break;  // through SetScrollInfo/GetScrollInfo with SB_CTL
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

// Returns null for an unknown bar, for SB_CTL on a window that is no ScrollBar control, and for a
// window bar without state when create is false. The window owns the result, so do not keep it
// past FreeWindowScrollBars or the control's WM_NCDESTROY.
ScrollBarState* WindowScrollBar(HWND h, int bar, bool create) {
  if (bar == SB_CTL) {
    auto* c = IsControl(h) ? StateOf<ScrollCtl>(h) : nullptr;
    return c ? &c->s : nullptr;
  }
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  // SB_HORZ is 0 and SB_VERT is 1, matching the order of kProp.
  auto* s = static_cast<ScrollBarState*>(GetPropW(h, kProp[bar]));
  if (!s && create && IsWindow(h)) {
    s = new ScrollBarState;
    SetPropW(h, kProp[bar], s);
  }
  return s;
}

// Frees what WindowScrollBar allocated. It must run while the window still has its properties, as
// they hold the pointers. A bar without state yields null, which delete accepts.
void FreeWindowScrollBars(HWND h) {
  for (LPCWSTR p : kProp) delete static_cast<ScrollBarState*>(RemovePropW(h, p));
}

namespace {

// The rectangles of the window scroll bars in window coordinates.
bool BarRect(HWND h, int bar, RECT* out) {
  DWORD st = StyleOf(h);
  if (!(st & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  POINT o{0, 0};
  ClientToScreen(h, &o);
  // Offset of the client area in the window. With a window at (100, 100), client origin (104, 130)
  // and client size 200 by 150, the vertical bar starts at x = 204 and covers y 30 to 180.
  int cl = o.x - wr.left, ct = o.y - wr.top;
  if (bar == SB_VERT) *out = RECT{cl + cr.right, ct, cl + cr.right + GetSystemMetrics(SM_CXVSCROLL), ct + cr.bottom};
  else *out = RECT{cl, ct + cr.bottom, cl + cr.right, ct + cr.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  return true;
}

}  // namespace

// dc has to use window coordinates, as BarRect does. The lookup passes create as false, so
// painting a bar that was never set allocates nothing.
void PaintWindowScrollBars(HWND h, HDC dc) {
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT r;
    if (!BarRect(h, bar, &r)) continue;
    ScrollBarState* s = WindowScrollBar(h, bar, false);
    ScrollBarState empty;
    empty.maxPos = 0;
    PaintBar(dc, s ? *s : empty, r, bar == SB_VERT, IsWindowEnabled(h));
  }
  RECT v, hz;
  if (BarRect(h, SB_VERT, &v) && BarRect(h, SB_HORZ, &hz))
    FillSolid(dc, RECT{v.left, hz.top, v.right, hz.bottom}, GetSysColor(COLOR_BTNFACE));
}

// False means the hit was on no bar this window has and is left to the caller; true comes only
// after tracking has ended.
bool TrackWindowScrollBar(HWND h, int hit, POINT screen) {
  int bar = hit == HTVSCROLL ? SB_VERT : hit == HTHSCROLL ? SB_HORZ : -1;
  if (bar < 0) return false;
  RECT r;
  if (!BarRect(h, bar, &r)) return false;
  ScrollBarState* s = WindowScrollBar(h, bar, true);
  RECT wr;
  GetWindowRect(h, &wr);
  auto toLocal = [h](POINT sp) {
    RECT w;
    GetWindowRect(h, &w);
    return POINT{sp.x - w.left, sp.y - w.top};
  };
  Track(h, nullptr, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, s, r, bar == SB_VERT, toLocal(screen), toLocal,
        [h] { RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); });
  return true;
}

void RegisterScrollBar() { RegisterControlClass(WC_SCROLLBAR, ScrollBarProc, CS_DBLCLKS); }

}  // namespace tav::controls

using namespace tav::controls;

extern "C" {

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw) {
  if (!si) return 0;
  ScrollBarState* s = WindowScrollBar(hwnd, bar, true);
  if (!s) return 0;
  if (si->fMask & SIF_RANGE) {
    s->minPos = si->nMin;
    s->maxPos = si->nMax;
  }
  if (si->fMask & SIF_PAGE) {
    // Uses the range just stored above, so the range has to be applied before the page.
    int range = s->maxPos - s->minPos + 1;
    s->page = std::min<UINT>(si->nPage, static_cast<UINT>(std::max(0, range)));
  }
  if (si->fMask & SIF_POS) s->pos = si->nPos;
  Clamp(*s);
  if (redraw) {
    if (bar == SB_CTL) InvalidateRect(hwnd, nullptr, FALSE);
    else RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  }
  return s->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
  if (!si) return FALSE;
  ScrollBarState* s = WindowScrollBar(hwnd, bar, false);
  if (!s) {
    SetLastError(1447 /* ERROR_NO_SCROLLBARS */);
    return FALSE;
  }
  if (si->fMask & SIF_RANGE) {
    si->nMin = s->minPos;
    si->nMax = s->maxPos;
  }
  if (si->fMask & SIF_PAGE) si->nPage = s->page;
  if (si->fMask & SIF_POS) si->nPos = s->pos;
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->tracking ? s->trackPos : s->pos;
  return TRUE;
}

// Unlike SetScrollInfo, returns the position from before the call.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = WindowScrollBar(hwnd, bar, true);
  if (!s) return 0;
  int old = s->pos;
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarState* s = WindowScrollBar(hwnd, bar, false);
  return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO si{sizeof si, SIF_RANGE, minPos, maxPos, 0, 0, 0};
  // The comma drops the returned position, which may be 0 without meaning failure.
  return WindowScrollBar(hwnd, bar, true) && (SetScrollInfo(hwnd, bar, &si, redraw), TRUE);
}

// A bar without state reports 0..0 and FALSE; either pointer may be null.
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  ScrollBarState* s = WindowScrollBar(hwnd, bar, false);
  if (minPos) *minPos = s ? s->minPos : 0;
  if (maxPos) *maxPos = s ? s->maxPos : 0;
  return s != nullptr;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  LONG st = GetWindowLongW(hwnd, GWL_STYLE);
  LONG bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  LONG ns = show ? (st | bits) : (st & ~bits);
  if (ns != st) {
    SetWindowLongW(hwnd, GWL_STYLE, ns);
    // Changing the style bits alone does not move the client edge; SWP_FRAMECHANGED makes the
    // window recalculate its frame.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
    if (!(bar == static_cast<UINT>(b) || (bar == SB_BOTH && b != SB_CTL))) continue;
    if (ScrollBarState* s = WindowScrollBar(hwnd, b, true)) s->disabled = arrows == ESB_DISABLE_BOTH;
  }
  return TRUE;
}

}  // extern "C"

namespace tav::controls {

// A negative page counts as 0, since nPage is unsigned and -1 would become a huge page.
void SetBar(HWND h, int bar, int minPos, int maxPos, int page, int pos) {
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, minPos, maxPos, static_cast<UINT>(std::max(0, page)), pos, 0};
  SetScrollInfo(h, bar, &si, TRUE);
}

}  // namespace tav::controls
