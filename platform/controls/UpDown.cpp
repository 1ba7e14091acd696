// The "msctls_updown32" class: two arrow buttons that step a position within
// a range, ask the parent first (UDN_DELTAPOS), report WM_VSCROLL or
// WM_HSCROLL and can keep a buddy window's text in step.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

struct UpDown {
  int low = 100, high = 0;  // the control's own default: a reversed range
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 up, -1 down
};

bool Horz(HWND h) { return StyleOf(h) & UDS_HORZ; }

void UpdateBuddy(HWND h, UpDown* u) {
  if (!u->buddy || !(StyleOf(h) & UDS_SETBUDDYINT)) return;
  WCHAR buf[32];
  int n = 0;
  long long v = u->pos;
  bool neg = v < 0;
  if (neg) v = -v;
  WCHAR tmp[32];
  int k = 0;
  do {
    int d = static_cast<int>(v % u->base);
    tmp[k++] = static_cast<WCHAR>(d < 10 ? u'0' + d : u'A' + d - 10);
    v /= u->base;
  } while (v && k < 30);
  if (u->base == 16) {
    buf[n++] = u'0';
    buf[n++] = u'x';
  }
  if (neg) buf[n++] = u'-';
  // Thousands separators only for decimal numbers without UDS_NOTHOUSANDS.
  bool seps = u->base == 10 && !(StyleOf(h) & UDS_NOTHOUSANDS);
  for (int i = k - 1; i >= 0; --i) {
    buf[n++] = tmp[i];
    if (seps && i > 0 && i % 3 == 0) buf[n++] = u',';
  }
  buf[n] = 0;
  SetWindowTextW(u->buddy, buf);
}

// The buddy's number, when it holds one.
void ReadBuddy(HWND h, UpDown* u) {
  if (!u->buddy || !(StyleOf(h) & UDS_SETBUDDYINT)) return;
  u16 s = WindowText(u->buddy);
  long long v = 0;
  bool neg = false, any = false;
  for (char16_t c : s) {
    if (c == u'-' && !any) neg = true;
    else if (c >= u'0' && c <= u'9') v = v * 10 + (c - u'0'), any = true;
    else if (c != u',' && c != u' ') return;
  }
  if (any) u->pos = static_cast<int>(neg ? -v : v);
}

int Lo(UpDown* u) { return std::min(u->low, u->high); }
int Hi(UpDown* u) { return std::max(u->low, u->high); }

void Step(HWND h, UpDown* u, int dir) {
  ReadBuddy(h, u);
  // Up moves towards the range's upper value, whichever order it was given in.
  int delta = u->high >= u->low ? dir : -dir;
  NMUPDOWN nm{};
  nm.iPos = u->pos;
  nm.iDelta = delta;
  if (NotifyParent(h, UDN_DELTAPOS, &nm.hdr)) return;
  if (!IsWindow(h)) return;
  int next = u->pos + nm.iDelta;
  if (next > Hi(u)) next = (StyleOf(h) & UDS_WRAP) ? Lo(u) : Hi(u);
  if (next < Lo(u)) next = (StyleOf(h) & UDS_WRAP) ? Hi(u) : Lo(u);
  if (next == u->pos) return;
  u->pos = next;
  UpdateBuddy(h, u);
  if (HWND p = GetParent(h))
    SendMessageW(p, Horz(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(u->pos)),
                 reinterpret_cast<LPARAM>(h));
}

void Attach(HWND h, UpDown* u) {
  if (!u->buddy) return;
  DWORD st = StyleOf(h);
  if (!(st & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return;
  RECT br, me;
  GetWindowRect(u->buddy, &br);
  GetWindowRect(h, &me);
  HWND parent = GetParent(h);
  POINT tl{br.left, br.top};
  if (parent) ScreenToClient(parent, &tl);
  int w = me.right - me.left, bh = br.bottom - br.top, bw = br.right - br.left;
  // The buddy gives up the room the arrows take.
  if (st & UDS_ALIGNRIGHT) {
    SetWindowPos(u->buddy, nullptr, tl.x, tl.y, bw - w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(h, nullptr, tl.x + bw - w, tl.y, w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(u->buddy, nullptr, tl.x + w, tl.y, bw - w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(h, nullptr, tl.x, tl.y, w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Paint(HWND h, HDC dc) {
  UpDown* u = StateOf<UpDown>(h);
  RECT rc;
  GetClientRect(h, &rc);
  RECT a = rc, b = rc;
  if (Horz(h)) {
    a.right = b.left = rc.right / 2;
  } else {
    a.bottom = b.top = rc.bottom / 2;
  }
  COLORREF c = IsWindowEnabled(h) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  for (int k = 0; k < 2; ++k) {
    RECT& r = k == 0 ? a : b;
    bool down = u->pressed == (k == 0 ? 1 : -1);
    FillSolid(dc, r, GetSysColor(down ? COLOR_3DLIGHT : COLOR_BTNFACE));
    FrameSolid(dc, r, GetSysColor(COLOR_BTNSHADOW));
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    if (Horz(h)) {
      for (int i = 0; i < 3; ++i) {
        int x = k == 0 ? cx - 1 + i : cx + 1 - i;
        FillSolid(dc, RECT{x, cy - i, x + 1, cy + i + 1}, c);
      }
    } else {
      DrawArrow(dc, cx, cy, k == 0, c, 3);
    }
  }
}

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  UpDown* u = StateOf<UpDown>(h);
  if (!u && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: tav::controls::Attach<UpDown>(h); break;
    case WM_CREATE:
      if (StyleOf(h) & UDS_AUTOBUDDY) {
        u->buddy = GetWindow(h, GW_HWNDPREV);
        Attach(h, u);
        UpdateBuddy(h, u);
      }
      return 0;
    case WM_NCDESTROY: Detach<UpDown>(h); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT rc;
      GetClientRect(h, &rc);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      bool first = Horz(h) ? p.x < rc.right / 2 : p.y < rc.bottom / 2;
      // Up is the upper arrow, or the right one of a horizontal control.
      int dir = Horz(h) ? (first ? -1 : 1) : (first ? 1 : -1);
      u->pressed = first ? 1 : -1;
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      Step(h, u, dir);
      return 0;
    }
    case WM_LBUTTONUP:
      if (u->pressed) {
        u->pressed = 0;
        ReleaseCapture();
        InvalidateRect(h, nullptr, FALSE);
        if (HWND p = GetParent(h))
          SendMessageW(p, Horz(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(u->pos)),
                       reinterpret_cast<LPARAM>(h));
      }
      return 0;
    case WM_CAPTURECHANGED: u->pressed = 0; InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_KEYDOWN:
      if (w == VK_UP || w == VK_RIGHT) Step(h, u, 1);
      else if (w == VK_DOWN || w == VK_LEFT) Step(h, u, -1);
      return 0;
    case UDM_SETRANGE:
      u->high = static_cast<short>(LOWORD(l));
      u->low = static_cast<short>(HIWORD(l));
      return 0;
    case UDM_SETRANGE32:
      u->low = static_cast<int>(w);
      u->high = static_cast<int>(l);
      return 0;
    case UDM_GETRANGE: return MAKELRESULT(static_cast<WORD>(u->high), static_cast<WORD>(u->low));
    case UDM_GETRANGE32:
      if (w) *reinterpret_cast<int*>(w) = u->low;
      if (l) *reinterpret_cast<int*>(l) = u->high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = u->pos;
      int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(l)) : static_cast<int>(l);
      u->pos = std::clamp(v, Lo(u), Hi(u));
      UpdateBuddy(h, u);
      return old;
    }
    case UDM_GETPOS: ReadBuddy(h, u); return MAKELRESULT(static_cast<WORD>(u->pos), 0);
    case UDM_GETPOS32:
      ReadBuddy(h, u);
      if (l) *reinterpret_cast<BOOL*>(l) = FALSE;
      return u->pos;
    case UDM_SETBUDDY: {
      HWND old = u->buddy;
      u->buddy = reinterpret_cast<HWND>(w);
      Attach(h, u);
      UpdateBuddy(h, u);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(u->buddy);
    case UDM_SETBASE: {
      int old = u->base;
      if (w != 10 && w != 16) return 0;
      u->base = static_cast<int>(w);
      UpdateBuddy(h, u);
      return old;
    }
    case UDM_GETBASE: return u->base;
    case UDM_SETACCEL: return TRUE;
    case UDM_GETACCEL: return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterUpDown() { RegisterControlClass(UPDOWN_CLASS, UpDownProc, CS_DBLCLKS); }

}  // namespace tav::controls
