// The "msctls_progress32" class: a range, a position and a step, drawn as a
// flat bar (smooth or in blocks).
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

// Runs a progress bar window on a state struct that is attached at WM_NCCREATE and detached at
// WM_NCDESTROY. Messages change that state and invalidate the window; drawing follows later, when
// WM_PAINT or WM_PRINTCLIENT hands Paint to PaintMessage. Position changes go through SetPos,
// which keeps the position inside the range and repaints only when it moved.
struct Progress {
  int low = 0, high = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT, bk = CLR_DEFAULT;
  bool marquee = false;
};

void Paint(HWND h, HDC dc) {
  Progress* p = StateOf<Progress>(h);
  RECT rc;
  GetClientRect(h, &rc);
  COLORREF bk = p->bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : p->bk;
  COLORREF bar = p->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p->bar;
  FillSolid(dc, rc, bk);
  // At least 1, so that an empty range such as 5..5 does not divide by zero below.
  int span = std::max(1, p->high - p->low);
  bool vert = StyleOf(h) & PBS_VERTICAL;
  int len = vert ? rc.bottom : rc.right;
  // Widened to 64 bits because length times position can exceed an int. With a width of 200, range
  // 0..100 and position 25, fill is 200 * 25 / 100 = 50 pixels.
  int fill = static_cast<int>(static_cast<long long>(len) * (p->pos - p->low) / span);
  RECT f = vert ? RECT{0, rc.bottom - fill, rc.right, rc.bottom} : RECT{0, 0, fill, rc.bottom};
  if (StyleOf(h) & PBS_SMOOTH || vert) {
    FillSolid(dc, f, bar);
  } else {
    // Blocks two-thirds of the height wide, with a pixel between them.
    int block = std::max(2, static_cast<int>(rc.bottom * 2 / 3));
    // A bar 18 pixels high gets 12-pixel blocks every 13 pixels; the last block is cut off at
    // fill.
    for (int x = 0; x < fill; x += block + 1) FillSolid(dc, RECT{x, 0, std::min(x + block, fill), rc.bottom}, bar);
  }
}

int SetPos(HWND h, Progress* p, int pos) {
  int old = p->pos;
  p->pos = std::clamp(pos, p->low, p->high);
  if (p->pos != old) InvalidateRect(h, nullptr, FALSE);
  return old;
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Progress* p = StateOf<Progress>(h);
  // Messages can arrive before WM_NCCREATE or after the state is detached; the cases below rely on
  // p being set.
  if (!p && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: Attach<Progress>(h); break;
    case WM_NCDESTROY: Detach<Progress>(h); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case PBM_SETRANGE: {
      LRESULT old = MAKELRESULT(p->low, p->high);
      // The halves are signed 16-bit values, so 0xFFF6 becomes -10.
      p->low = static_cast<short>(LOWORD(l));
      p->high = static_cast<short>(HIWORD(l));
      SetPos(h, p, p->pos);
      // SetPos repaints only when the position moved, but the fill also depends on the range.
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_SETRANGE32: {
      LRESULT old = MAKELRESULT(p->low, p->high);
      p->low = static_cast<int>(w);
      p->high = static_cast<int>(l);
      SetPos(h, p, p->pos);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_GETRANGE: {
      if (auto* r = reinterpret_cast<PBRANGE*>(l)) {
        r->iLow = p->low;
        r->iHigh = p->high;
      }
      return w ? p->low : p->high;
    }
    case PBM_SETPOS: return SetPos(h, p, static_cast<int>(w));
    case PBM_GETPOS: return p->pos;
    case PBM_DELTAPOS: return SetPos(h, p, p->pos + static_cast<int>(w));
    case PBM_SETSTEP: {
      int old = p->step;
      p->step = static_cast<int>(w);
      return old;
    }
    case PBM_STEPIT: {
      // Stepping past the end starts again from the beginning.
      int next = p->pos + p->step;
      // With range 0..100, step 10 and position 95, next is 105 and wraps to 0 + 5 = 5.
      if (next > p->high) next = p->low + (next - p->high);
      if (next < p->low) next = p->high - (p->low - next);
      return SetPos(h, p, next);
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = p->bar;
      p->bar = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_SETBKCOLOR: {
      COLORREF old = p->bk;
      p->bk = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_SETMARQUEE: p->marquee = w != 0; return TRUE;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterProgress() { RegisterControlClass(PROGRESS_CLASS, ProgressProc, 0); }

}  // namespace tav::controls
