// The "msctls_trackbar32" class: a thumb on a channel over a range, moved by
// mouse and keys; the parent hears WM_HSCROLL or WM_VSCROLL with TB_* codes.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

constexpr int kThumbLength = 11;  // along the channel
constexpr int kThumbMargin = 8;

struct Track {
  int min = 0, max = 100, pos = 0;
  int page = 20, line = 1, ticFreq = 1;
  int selStart = 0, selEnd = 0;
  bool dragging = false;
  int grab = 0;
};

bool Vert(HWND h) { return StyleOf(h) & TBS_VERT; }

RECT Channel(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  if (Vert(h)) return RECT{rc.right / 2 - 2, rc.top + kThumbMargin, rc.right / 2 + 2, rc.bottom - kThumbMargin};
  return RECT{rc.left + kThumbMargin, rc.bottom / 2 - 2, rc.right - kThumbMargin, rc.bottom / 2 + 2};
}

int PixelOf(HWND h, Track* t, int pos) {
  RECT c = Channel(h);
  int len = Vert(h) ? c.bottom - c.top : c.right - c.left;
  int span = std::max(1, t->max - t->min);
  return (Vert(h) ? c.top : c.left) + static_cast<int>(static_cast<long long>(len) * (pos - t->min) / span);
}

int PosOf(HWND h, Track* t, int pixel) {
  RECT c = Channel(h);
  int start = Vert(h) ? c.top : c.left;
  int len = std::max(1, static_cast<int>(Vert(h) ? c.bottom - c.top : c.right - c.left));
  int span = t->max - t->min;
  int pos = t->min + static_cast<int>((static_cast<long long>(pixel - start) * span + len / 2) / len);
  return std::clamp(pos, t->min, t->max);
}

RECT Thumb(HWND h, Track* t) {
  RECT rc;
  GetClientRect(h, &rc);
  int p = PixelOf(h, t, t->pos);
  if (Vert(h)) return RECT{rc.left + 2, p - kThumbLength / 2, rc.right - 2, p + kThumbLength / 2 + 1};
  return RECT{p - kThumbLength / 2, rc.top + 2, p + kThumbLength / 2 + 1, rc.bottom - 2};
}

void Paint(HWND h, HDC dc) {
  Track* t = StateOf<Track>(h);
  RECT rc;
  GetClientRect(h, &rc);
  HBRUSH br = CtlColor(h, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &rc, br ? br : GetSysColorBrush(COLOR_BTNFACE));
  RECT c = Channel(h);
  FillSolid(dc, c, GetSysColor(COLOR_WINDOW));
  FrameSolid(dc, c, GetSysColor(COLOR_BTNSHADOW));
  if (!(StyleOf(h) & TBS_NOTICKS) && (StyleOf(h) & TBS_AUTOTICKS) && t->ticFreq > 0) {
    for (int v = t->min; v <= t->max; v += t->ticFreq) {
      int p = PixelOf(h, t, v);
      if (Vert(h)) FillSolid(dc, RECT{rc.right - 4, p, rc.right - 1, p + 1}, GetSysColor(COLOR_BTNTEXT));
      else FillSolid(dc, RECT{p, rc.bottom - 4, p + 1, rc.bottom - 1}, GetSysColor(COLOR_BTNTEXT));
    }
  }
  if (!(StyleOf(h) & TBS_NOTHUMB)) {
    RECT th = Thumb(h, t);
    FillSolid(dc, th, GetSysColor(t->dragging ? COLOR_3DLIGHT : COLOR_BTNFACE));
    FrameSolid(dc, th, GetSysColor(COLOR_BTNSHADOW));
  }
  if (GetFocus() == h) DrawFocusRect(dc, &rc);
}

void Send(HWND h, WORD code, int pos = 0) {
  if (HWND p = GetParent(h))
    SendMessageW(p, Vert(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(h));
}

void Move(HWND h, Track* t, int pos, WORD code) {
  pos = std::clamp(pos, t->min, t->max);
  if (pos != t->pos) {
    t->pos = pos;
    InvalidateRect(h, nullptr, FALSE);
  }
  Send(h, code, code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? pos : 0);
}

LRESULT CALLBACK TrackProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Track* t = StateOf<Track>(h);
  if (!t && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: Attach<Track>(h); break;
    case WM_NCDESTROY: Detach<Track>(h); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      RECT th = Thumb(h, t);
      if (PtInRect(&th, p)) {
        t->dragging = true;
        t->grab = (Vert(h) ? p.y : p.x) - PixelOf(h, t, t->pos);
        SetCapture(h);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
      }
      int at = Vert(h) ? p.y : p.x;
      bool before = at < PixelOf(h, t, t->pos);
      Move(h, t, t->pos + (before ? -t->page : t->page), before ? TB_PAGEUP : TB_PAGEDOWN);
      Send(h, TB_ENDTRACK);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (t->dragging) {
        int at = (Vert(h) ? GET_Y_LPARAM(l) : GET_X_LPARAM(l)) - t->grab;
        int pos = PosOf(h, t, at);
        if (pos != t->pos) Move(h, t, pos, TB_THUMBTRACK);
      }
      return 0;
    case WM_LBUTTONUP:
      if (t->dragging) {
        t->dragging = false;
        ReleaseCapture();
        Send(h, TB_THUMBPOSITION, t->pos);
        Send(h, TB_ENDTRACK);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_CAPTURECHANGED: t->dragging = false; return 0;
    case WM_KEYDOWN: {
      switch (w) {
        case VK_LEFT:
        case VK_UP: Move(h, t, t->pos - t->line, TB_LINEUP); break;
        case VK_RIGHT:
        case VK_DOWN: Move(h, t, t->pos + t->line, TB_LINEDOWN); break;
        case VK_PRIOR: Move(h, t, t->pos - t->page, TB_PAGEUP); break;
        case VK_NEXT: Move(h, t, t->pos + t->page, TB_PAGEDOWN); break;
        case VK_HOME: Move(h, t, t->min, TB_TOP); break;
        case VK_END: Move(h, t, t->max, TB_BOTTOM); break;
        default: return 0;
      }
      return 0;
    }
    case WM_KEYUP:
      switch (w) {
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END: Send(h, TB_ENDTRACK); break;
      }
      return 0;
    case TBM_GETPOS: return t->pos;
    case TBM_SETPOS:
    case TBM_SETPOSNOTIFY:
      t->pos = std::clamp(static_cast<int>(l), t->min, t->max);
      InvalidateRect(h, nullptr, FALSE);
      if (msg == TBM_SETPOSNOTIFY) Send(h, TB_THUMBPOSITION, t->pos);
      return 0;
    case TBM_GETRANGEMIN: return t->min;
    case TBM_GETRANGEMAX: return t->max;
    case TBM_SETRANGE:
      t->min = static_cast<short>(LOWORD(l));
      t->max = static_cast<short>(HIWORD(l));
      t->pos = std::clamp(t->pos, t->min, std::max(t->min, t->max));
      t->page = std::max(1, (t->max - t->min) / 5);
      if (w) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETRANGEMIN:
      t->min = static_cast<int>(l);
      t->pos = std::max(t->pos, t->min);
      if (w) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETRANGEMAX:
      t->max = static_cast<int>(l);
      t->pos = std::min(t->pos, t->max);
      if (w) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETPAGESIZE: {
      int old = t->page;
      t->page = static_cast<int>(l);
      return old;
    }
    case TBM_GETPAGESIZE: return t->page;
    case TBM_SETLINESIZE: {
      int old = t->line;
      t->line = static_cast<int>(l);
      return old;
    }
    case TBM_GETLINESIZE: return t->line;
    case TBM_SETTICFREQ: t->ticFreq = static_cast<int>(w); InvalidateRect(h, nullptr, FALSE); return 0;
    case TBM_SETTIC:
    case TBM_CLEARTICS: return TRUE;
    case TBM_SETSEL:
      t->selStart = static_cast<short>(LOWORD(l));
      t->selEnd = static_cast<short>(HIWORD(l));
      return 0;
    case TBM_SETSELSTART: t->selStart = static_cast<int>(l); return 0;
    case TBM_SETSELEND: t->selEnd = static_cast<int>(l); return 0;
    case TBM_GETTHUMBRECT:
      if (l) *reinterpret_cast<RECT*>(l) = Thumb(h, t);
      return 0;
    case TBM_GETCHANNELRECT:
      if (l) *reinterpret_cast<RECT*>(l) = Channel(h);
      return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterTrackBar() { RegisterControlClass(TRACKBAR_CLASS, TrackProc, 0); }

}  // namespace tav::controls
