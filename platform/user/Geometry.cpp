// Window geometry: positions and z-order, showing, minimise and maximise,
// coordinate mapping, hit-testing by point, metrics, monitors, regions and
// layered-window attributes.
#include "GdiShim.h"
#include "Internal.h"
#include "tav/user.h"
#include "win/kernel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace tav::user {

// A window's rectangles are stored in its parent's client coordinates, so the screen position is
// the sum of the client origins up the parent chain. A client area at (5,7) in a parent whose own
// client area starts at (100,130) gives (105,137).
POINT ClientOriginOnScreen(Window* w) {
  POINT p{w->rcClient.left, w->rcClient.top};
  for (Window* a = w->parent; a; a = a->parent) {
    p.x += a->rcClient.left;
    p.y += a->rcClient.top;
  }
  return p;
}

// Starts from the window rectangle, yet still adds the client origins of the ancestors, because
// children are placed relative to the parent's client area and not to its frame.
POINT WindowOriginOnScreen(Window* w) {
  POINT p{w->rcWindow.left, w->rcWindow.top};
  for (Window* a = w->parent; a; a = a->parent) {
    p.x += a->rcClient.left;
    p.y += a->rcClient.top;
  }
  return p;
}

RECT WindowRectOnScreen(Window* w) {
  POINT o = WindowOriginOnScreen(w);
  return {o.x, o.y, o.x + (w->rcWindow.right - w->rcWindow.left), o.y + (w->rcWindow.bottom - w->rcWindow.top)};
}

RECT ClientRectOnScreen(Window* w) {
  POINT o = ClientOriginOnScreen(w);
  return {o.x, o.y, o.x + (w->rcClient.right - w->rcClient.left), o.y + (w->rcClient.bottom - w->rcClient.top)};
}

// A child keeps its own WS_VISIBLE bit while an ancestor is hidden, so the whole chain has to be
// checked. A null window counts as visible, as the loop then has nothing to reject.
bool EffectivelyVisible(Window* w) {
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

bool PointInWindowShape(Window* w, POINT s) {
  RECT r = WindowRectOnScreen(w);
  if (!PtInRect(&r, s)) return false;
  // Regions are relative to the window's top-left corner, hence the subtraction. RgnContains
  // answers -1 when there is no region or no GDI, and the test against 0 lets that count as
  // inside, which leaves the plain rectangle as the shape.
  int in = gdi::RgnContains(w->rgn, s.x - r.left, s.y - r.top);
  return in != 0;
}

void DefaultNcCalcSize(Window* w, RECT* r) {
  RECT frame{0, 0, 0, 0};
  // Growing an empty rectangle yields the frame widths as signed offsets, which are then
  // subtracted to shrink the window rectangle. If frame comes back as {-4,-22,4,4}, a window of
  // {0,0,100,100} gets the client area {4,22,96,96}. Both directions share one calculation, so
  // they cannot drift apart.
  AdjustWindowRectEx(&frame, w->style, (w->menu && !(w->style & WS_CHILD)) ? TRUE : FALSE, w->exStyle);
  r->left -= frame.left;
  r->top -= frame.top;
  r->right -= frame.right;
  r->bottom -= frame.bottom;
  if (w->style & WS_VSCROLL) r->right -= kScroll;
  if (w->style & WS_HSCROLL) r->bottom -= kScroll;
  // A window smaller than its frame and scroll bars ends with an empty client area rather than an
  // inverted one.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

}  // namespace tav::user

using namespace tav::user;

namespace {

// What an HDWP points to: BeginDeferWindowPos allocates it, DeferWindowPos appends to it, and
// EndDeferWindowPos applies the entries in order and deletes it.
struct DeferList {
  std::vector<WINDOWPOS> items;
};

// Moves a window within its sibling list, which runs from front to back: index 0 is topmost. The
// caller must hold the lock, since the lists are changed in place. Message-only windows are left
// where they are, outside the z-order.
void InsertZ(Window* w, HWND after) {
  auto& sib = w->parent ? w->parent->children : TopLevels();
  if (w->messageOnly) return;
  // Removing the window first keeps it from appearing twice, and the positions looked up below are
  // then valid for the list without it.
  sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
  if (after == HWND_TOPMOST) {
    w->exStyle |= WS_EX_TOPMOST;
    sib.insert(sib.begin(), w);
    return;
  }
  // Clearing the bit before falling into the HWND_TOP case makes the window land behind the
  // remaining topmost ones, not among them.
  if (after == HWND_NOTOPMOST) {
    w->exStyle &= ~WS_EX_TOPMOST;
    after = HWND_TOP;
  }
  if (after == HWND_BOTTOM) {
    sib.push_back(w);
    return;
  }
  if (after == HWND_TOP) {
    auto pos = sib.begin();
    // An ordinary top-level window goes in front of the first non-topmost one. With the order T1,
    // T2, A, B, where T1 and T2 are topmost, raising B gives T1, T2, B, A. Children and topmost
    // windows go straight to the front.
    if (!w->parent && !(w->exStyle & WS_EX_TOPMOST))
      pos = std::find_if(sib.begin(), sib.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
    sib.insert(pos, w);
    return;
  }
  Window* a = Get(after);
  auto it = a ? std::find(sib.begin(), sib.end(), a) : sib.end();
  // An unknown handle, a window with another parent, or the window itself (already removed above)
  // is not found among the siblings, and the window then goes to the front.
  if (it == sib.end()) sib.insert(sib.begin(), w);
  else sib.insert(it + 1, w);
}

// Picks the window that becomes active when a top-level window is hidden or minimised: the owner
// if it is visible and enabled, otherwise the frontmost visible, enabled window of the same thread
// that accepts activation. If none qualifies, the active window is set to null. Children are
// ignored.
void ActivateAfterHide(HWND hidden) {
  HWND next = nullptr;
  {
    Guard g(Lock());
    Window* w = Get(hidden);
    if (!w || w->parent) return;
    if (w->owner && Get(w->owner) && EffectivelyVisible(Get(w->owner)) && !(Get(w->owner)->style & WS_DISABLED))
      next = w->owner;
    else
      for (Window* o : TopLevels())
        if (o != w && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) && o->tid == w->tid &&
            !(o->exStyle & WS_EX_NOACTIVATE)) {
          next = o->hwnd;
          break;
        }
  }
  // The choice is made under the lock, but activation happens after that block ends, with only a
  // handle carried over.
  SetActiveWindow(next);
}

}  // namespace

extern "C" {

BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD ex) {
  if (!r) return FALSE;
  int f = 0;
  // The frame styles exclude one another in this order, so a sizing frame wins over a dialog
  // frame, and that over a thin border. The edge styles below add to whichever was chosen.
  if (style & WS_THICKFRAME) f = kSizeFrame;
  else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) f = kFixedFrame;
  else if (style & WS_BORDER) f = kBorder;
  if (ex & WS_EX_CLIENTEDGE) f += kEdge;
  if (ex & WS_EX_STATICEDGE) f += kBorder;
  InflateRect(r, f, f);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a plain
  // bit test would give a caption to a window that only has a border. Caption and menu extend the
  // top alone.
  if ((style & WS_CAPTION) == WS_CAPTION) r->top -= (ex & WS_EX_TOOLWINDOW) ? kCaption - 5 : kCaption;
  if (menu) r->top -= kMenu;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT r, DWORD style, BOOL menu) { return AdjustWindowRectEx(r, style, menu, 0); }

BOOL GetWindowRect(HWND hwnd, LPRECT r) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !r) {
    // The desktop handle is answered here with the whole screen, starting at (0,0), when the
    // lookup finds no window for it.
    if (hwnd == DesktopHwnd() && r) {
      SIZE s = tav::Display().ScreenSize();
      *r = {0, 0, s.cx, s.cy};
      return TRUE;
    }
    return FALSE;
  }
  *r = WindowRectOnScreen(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT r) {
  Guard g(Lock());
  if (hwnd == DesktopHwnd() && r) {
    SIZE s = tav::Display().ScreenSize();
    *r = {0, 0, s.cx, s.cy};
    return TRUE;
  }
  Window* w = GetOrFail(hwnd);
  if (!w || !r) return FALSE;
  *r = {0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
  return TRUE;
}

BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO info) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !info) return FALSE;
  info->rcWindow = WindowRectOnScreen(w);
  info->rcClient = ClientRectOnScreen(w);
  info->dwStyle = w->style;
  info->dwExStyle = w->exStyle;
  info->dwWindowStatus = GetActiveWindow() == hwnd ? 1 : 0;
  // The side border is measured on the left and the horizontal one at the bottom, because the top
  // also holds the caption and menu. Both rectangles share one coordinate space, so plain
  // differences are enough.
  info->cxWindowBorders = static_cast<UINT>(w->rcClient.left - w->rcWindow.left);
  info->cyWindowBorders = static_cast<UINT>(w->rcWindow.bottom - w->rcClient.bottom);
  info->atomWindowType = w->cls->atom;
  info->wCreatorVersion = 0x0600;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT p) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !p) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT p) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !p) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

// Converts through the screen: the shift is the source's client origin minus the target's. From a
// client area at (100,50) to one at (30,20), each point moves by (70,30). A null or desktop handle
// means screen coordinates, with origin (0,0).
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  Guard g(Lock());
  POINT a{0, 0}, b{0, 0};
  if (from && from != DesktopHwnd()) {
    Window* w = GetOrFail(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(w);
  }
  if (to && to != DesktopHwnd()) {
    Window* w = GetOrFail(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < n; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  // The return value packs the shift, dx in the low word and dy in the high word, so 0 is also a
  // valid answer for two equal origins. Clearing the last error lets a caller tell that from a
  // failed lookup.
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The common path for moving, sizing, restacking, showing and hiding. It reads the old state, lets
// the window adjust the request, works out the client area, stores the result under the lock, then
// repaints, moves activation and focus, and sends WM_WINDOWPOSCHANGED. The lock is not held by
// this function across its messages, so the window is looked up again by handle afterwards.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS wp{};
  bool wasVisible, child;
  RECT oldWindow, oldScreen;
  HWND parent = nullptr;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    if (w->tid != ThreadId()) {
      // Positions change on the window's own thread.
      SetLastError(0);
    }
    wasVisible = w->style & WS_VISIBLE;
    child = w->style & WS_CHILD;
    oldWindow = w->rcWindow;
    oldScreen = WindowRectOnScreen(w);
    if (w->parent) parent = w->parent->hwnd;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = after;
    // Suppressed moves and sizes are filled in with the current values, so the structure describes
    // a complete rectangle for the handler and for the code below.
    wp.x = (flags & SWP_NOMOVE) ? w->rcWindow.left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rcWindow.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rcWindow.right - w->rcWindow.left : cx;
    wp.cy = (flags & SWP_NOSIZE) ? w->rcWindow.bottom - w->rcWindow.top : cy;
    wp.flags = flags;
    // Showing a visible window or hiding a hidden one is dropped from the flags, so the later
    // steps for a change of visibility run only when there is one.
    if ((flags & SWP_SHOWWINDOW) && wasVisible) wp.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !wasVisible) wp.flags &= ~SWP_HIDEWINDOW;
  }
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;
  // The handler may rewrite position, size and flags in wp. From here on wp.flags counts, not the
  // flags argument.
  if (!(flags & SWP_NOSENDCHANGING)) SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  // The handler may have destroyed the window.
  if (!IsWindow(hwnd)) return FALSE;
  // SWP_FRAMECHANGED forces a new client calculation even at the same size, as after a change of
  // style that alters the frame.
  bool sized = !(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_FRAMECHANGED);
  RECT newWindow{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  RECT newClient;
  if (sized) {
    NCCALCSIZE_PARAMS p{};
    // On entry the first rectangle is the proposed window, the other two the old window and old
    // client area; the handler replaces the first with the new client area, which is read back
    // below.
    p.rgrc[0] = newWindow;
    {
      Guard g(Lock());
      Window* w = Get(hwnd);
      p.rgrc[1] = w->rcWindow;
      p.rgrc[2] = w->rcClient;
    }
    p.lppos = &wp;
    SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    newClient = p.rgrc[0];
  } else {
    Guard g(Lock());
    Window* w = Get(hwnd);
    newClient = w->rcClient;
    // A pure move keeps the client area's place inside the frame. Moving the window from (10,10)
    // to (30,15) shifts the client rectangle by (20,5).
    OffsetRect(&newClient, newWindow.left - w->rcWindow.left, newWindow.top - w->rcWindow.top);
  }
  bool nowVisible;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    w->rcWindow = newWindow;
    w->rcClient = newClient;
    // The restore rectangle follows the window only in its normal state. ShowWindow sets the
    // minimise or maximise bit before it calls here, which keeps the iconic or maximised rectangle
    // from overwriting the one to return to.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restoreRect = newWindow;
    if (!(wp.flags & SWP_NOZORDER)) InsertZ(w, wp.hwndInsertAfter);
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    nowVisible = w->style & WS_VISIBLE;
  }
  bool geometry = !EqualRect(&oldWindow, &newWindow);
  if (!(wp.flags & SWP_NOREDRAW)) {
    if (nowVisible && (sized || (wp.flags & SWP_SHOWWINDOW) || geometry)) {
      Guard g(Lock());
      if (Window* w = Get(hwnd)) InvalidateWhole(w, true, true);
    }
    // What the window uncovered in its parent.
    if (child && parent && (wasVisible || nowVisible) && (geometry || (wp.flags & (SWP_HIDEWINDOW | SWP_SHOWWINDOW)))) {
      // A child's old rectangle is already in the parent's client coordinates, so it can be passed
      // on unchanged.
      RECT r = oldWindow;
      RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  }
  if (wp.flags & SWP_HIDEWINDOW) {
    if (GetActiveWindow() == hwnd) ActivateAfterHide(hwnd);
    HWND f = GetFocus();
    // Focus must not stay in a hidden subtree. It passes to the parent, or to nothing for a window
    // without one.
    if (f && (f == hwnd || IsChild(hwnd, f))) SetFocus(parent);
  }
  if ((wp.flags & SWP_SHOWWINDOW) && !child && !(wp.flags & SWP_NOACTIVATE)) SetActiveWindow(hwnd);
  SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // The display back end hears of the change last, once the new state is stored and the window's
  // own handler has run. Children are not reported from here.
  if (!child) NotifyTopLevelChanged(hwnd);
  (void)oldScreen;
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

HDWP BeginDeferWindowPos(int) { return new DeferList; }

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  if (!dwp || !IsWindow(hwnd)) return nullptr;
  static_cast<DeferList*>(dwp)->items.push_back(WINDOWPOS{hwnd, after, x, y, cx, cy, flags});
  return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp) {
  if (!dwp) return FALSE;
  auto* d = static_cast<DeferList*>(dwp);
  // Each entry is a full SetWindowPos with its own messages, carried out one after another, so
  // handlers can see some windows moved and others not yet.
  for (auto& p : d->items) SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
  delete d;
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before the call, not whether the call worked. State bits
// and the restore rectangle are read once at the start; every case then changes the style where
// needed and leaves the geometry to SetWindowPos.
BOOL ShowWindow(HWND hwnd, int cmd) {
  bool wasVisible, child, minimized, maximized;
  RECT restore;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    wasVisible = w->style & WS_VISIBLE;
    child = w->style & WS_CHILD;
    minimized = w->style & WS_MINIMIZE;
    maximized = w->style & WS_MAXIMIZE;
    restore = w->restoreRect;
  }
  // Showing a child must not make it the active window.
  UINT act = child ? SWP_NOACTIVATE : 0;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
      if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
      {
        Guard g(Lock());
        Window* w = Get(hwnd);
        // Saved only from the normal state. Minimising a maximised window therefore keeps the
        // earlier normal rectangle and does not record the maximised one.
        if (!minimized && !maximized) w->restoreRect = w->rcWindow;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        w->showState = SW_SHOWMINIMIZED;
      }
      UINT show = cmd == SW_MINIMIZE || cmd == SW_FORCEMINIMIZE ? 0 : SWP_SHOWWINDOW;
      if (cmd == SW_SHOWMINIMIZED) show = SWP_SHOWWINDOW;
      // An iconic window stays a real window, parked far off the screen at (-32000,-32000) with a
      // small size. A hidden window becomes visible here whichever of the four commands was given.
      SetWindowPos(hwnd, nullptr, -32000, -32000, 160, 28,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | show |
                       (wasVisible || show ? 0 : SWP_SHOWWINDOW));
      if (GetActiveWindow() == hwnd) ActivateAfterHide(hwnd);
      return wasVisible;
    }
    case SW_MAXIMIZE: {
      if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
      {
        Guard g(Lock());
        Window* w = Get(hwnd);
        if (!minimized && !maximized) w->restoreRect = w->rcWindow;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        w->showState = SW_SHOWMAXIMIZED;
      }
      MINMAXINFO mmi{};
      RECT work;
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      // The proposed size exceeds the work area by one sizing frame on every side, and the
      // position starts one frame up and left, so the borders fall outside. With a frame of 4 and
      // a work area of 800 by 600 at (0,0), that is 808 by 608 at (-4,-4).
      mmi.ptMaxSize = {work.right - work.left + 2 * kSizeFrame, work.bottom - work.top + 2 * kSizeFrame};
      mmi.ptMaxPosition = {work.left - kSizeFrame, work.top - kSizeFrame};
      mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
      mmi.ptMaxTrackSize = {mmi.ptMaxSize.x, mmi.ptMaxSize.y};
      // The window may change the proposal; the SetWindowPos below uses whatever position and size
      // the handler leaves.
      SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      SetWindowPos(hwnd, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED | act);
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (minimized || maximized) {
        if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
        {
          Guard g(Lock());
          Window* w = Get(hwnd);
          // The bits must go before SetWindowPos runs, so that the frame is computed for a normal
          // window and the restore rectangle is tracked again.
          w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
          w->showState = SW_SHOWNORMAL;
        }
        SetWindowPos(hwnd, HWND_TOP, restore.left, restore.top, restore.right - restore.left,
                     restore.bottom - restore.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED | act);
        return wasVisible;
      }
      [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    default:
      if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
      // The WM_SHOWWINDOW handler may have destroyed the window.
      if (!IsWindow(hwnd)) return FALSE;
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE |
                       ((cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE || child) ? SWP_NOACTIVATE | SWP_NOZORDER : 0) |
                       (wasVisible && cmd != SW_SHOW ? SWP_NOZORDER : 0));
      return wasVisible;
  }
}

BOOL ShowWindowAsync(HWND hwnd, int cmd) { return ShowWindow(hwnd, cmd); }

BOOL CloseWindow(HWND hwnd) { return ShowWindow(hwnd, SW_MINIMIZE), TRUE; }
BOOL OpenIcon(HWND hwnd) { return ShowWindow(hwnd, SW_RESTORE), TRUE; }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !wp) return FALSE;
  wp->flags = 0;
  // The minimise bit is tested ahead of visibility, so an iconic window reports SW_SHOWMINIMIZED
  // even when hidden.
  wp->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                           : SW_HIDE;
  wp->ptMinPosition = {-1, -1};
  wp->ptMaxPosition = {-1, -1};
  wp->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->restoreRect : w->rcWindow;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  if (!wp) return FALSE;
  const RECT& r = wp->rcNormalPosition;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    w->restoreRect = r;
  }
  // A minimised or maximised window is not moved now. The rectangle stored above takes effect when
  // ShowWindow restores it, either through the call below or later.
  if (!IsIconic(hwnd) && !IsZoomed(hwnd))
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, static_cast<int>(wp->showCmd));
  return TRUE;
}

}  // extern "C"

namespace {

// The deepest visible, enabled window under a screen point, honouring
// HTTRANSPARENT answers and click-through layered windows.
HWND HitWindow(const std::vector<HWND>& candidates, POINT pt, bool topLevel) {
  // Candidates come front to back, so the first one accepted hides those behind it. Handles are
  // used instead of pointers because the windows are asked questions after the lock's block ends.
  for (HWND h : candidates) {
    std::vector<HWND> kids;
    bool disabled;
    {
      Guard g(Lock());
      Window* w = Get(h);
      if (!w || !(w->style & WS_VISIBLE) || !PointInWindowShape(w, pt)) continue;
      if (topLevel && (w->exStyle & WS_EX_TRANSPARENT) && (w->exStyle & WS_EX_LAYERED)) continue;
      disabled = w->style & WS_DISABLED;
      RECT cl = ClientRectOnScreen(w);
      // Children are collected only if the point lies in the client area; over the frame the list
      // stays empty and the window itself is the answer.
      if (PtInRect(&cl, pt))
        for (Window* c : w->children) kids.push_back(c->hwnd);
    }
    if (!disabled && IsWindow(h)) {
      DWORD tid = GetWindowThreadProcessId(h, nullptr);
      // Only windows of the calling thread are asked WM_NCHITTEST. Those of other threads are
      // taken by shape alone, which avoids waiting for another thread to reply.
      if (tid == ThreadId()) {
        LRESULT ht = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (ht == HTTRANSPARENT) continue;
      }
    }
    // A disabled top-level window is still searched, so an enabled child inside it can be found.
    if (disabled && !topLevel) return h;  // a disabled child hides its own children
    if (HWND inner = HitWindow(kids, pt, false)) return inner;
    return h;
  }
  return nullptr;
}

}  // namespace

extern "C" {

HWND WindowFromPoint(POINT pt) {
  std::vector<HWND> tops;
  {
    Guard g(Lock());
    for (Window* w : TopLevels()) tops.push_back(w->hwnd);
  }
  return HitWindow(tops, pt, true);
}

// Looks at direct children only, with the point in the parent's client coordinates, the same space
// as the children's window rectangles. Returns null outside the client area, and the parent itself
// when no child matches. Window regions are not consulted.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  Guard g(Lock());
  Window* p = GetOrFail(parent);
  if (!p) return nullptr;
  RECT cl{0, 0, p->rcClient.right - p->rcClient.left, p->rcClient.bottom - p->rcClient.top};
  if (!PtInRect(&cl, pt)) return nullptr;
  for (Window* c : p->children) {
    if ((flags & 1 /* CWP_SKIPINVISIBLE */) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & 2 /* CWP_SKIPDISABLED */) && (c->style & WS_DISABLED)) continue;
    if ((flags & 4 /* CWP_SKIPTRANSPARENT */) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(&c->rcWindow, pt)) return c->hwnd;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, 0); }

HWND RealChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, 1); }

int GetSystemMetrics(int i) {
  SIZE s = tav::Display().ScreenSize();
  RECT work = tav::Display().WorkArea();
  switch (i) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return s.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return s.cy;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScroll;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizeFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return kEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return kMenu;
    case SM_CXFULLSCREEN: return work.right - work.left;
    case SM_CYFULLSCREEN: return work.bottom - work.top - kCaption;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return kCaption - 2;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * kSizeFrame;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * kSizeFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CMONITORS: return 1;
    case SM_CXPADDEDBORDER: return 0;
    case SM_REMOTESESSION: return 0;
  }
  return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID pv, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pv) return FALSE;
      *static_cast<RECT*>(pv) = tav::Display().WorkArea();
      return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETSCREENREADER:
      if (pv) *static_cast<BOOL*>(pv) = action == SPI_GETDRAGFULLWINDOWS;
      return TRUE;
    case SPI_GETMOUSEHOVERTIME:
      if (pv) *static_cast<UINT*>(pv) = 400;
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICSW*>(pv);
      // Callers built for older systems pass the size without the padded border.
      if (!m || (m->cbSize != sizeof(*m) && m->cbSize != offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth)))
        return FALSE;
      const UINT size = m->cbSize;
      NONCLIENTMETRICSW out{};
      out.cbSize = size;
      out.iBorderWidth = kBorder;
      out.iScrollWidth = out.iScrollHeight = kScroll;
      out.iCaptionWidth = out.iCaptionHeight = kCaption - 2;
      out.iSmCaptionWidth = out.iSmCaptionHeight = kCaption - 7;
      out.iMenuWidth = out.iMenuHeight = kMenu - 1;
      auto font = [](LOGFONTW& lf, LONG weight) {
        // A negative height asks for character height rather than cell height; 12 pixels are 9
        // points at 96 pixels per inch.
        lf.lfHeight = -12;
        lf.lfWeight = weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        const char16_t face[] = u"Segoe UI";
        // std::end of the array lies past the terminating null, so the terminator is copied too.
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
      };
      font(out.lfCaptionFont, FW_NORMAL);
      font(out.lfSmCaptionFont, FW_NORMAL);
      font(out.lfMenuFont, FW_NORMAL);
      font(out.lfStatusFont, FW_NORMAL);
      font(out.lfMessageFont, FW_NORMAL);
      // The full structure is built locally and only the caller's size is copied, so a shorter
      // buffer is not overrun.
      std::memcpy(m, &out, size);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
      // The desktop's icon-title font: the message font of the metrics.
      if (!pv) return FALSE;
      NONCLIENTMETRICSW m{};
      m.cbSize = sizeof m;
      SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
      *static_cast<LOGFONTW*>(pv) = m.lfMessageFont;
      return TRUE;
    }
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (pv) *static_cast<UINT*>(pv) = 4;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (pv) *static_cast<UINT*>(pv) = 3;
      return TRUE;
  }
  return FALSE;
}

DWORD GetSysColor(int i) {
  static const COLORREF colors[] = {
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(181, 181, 181), RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242)};
  // The table holds 29 colours, indices 0 to 28. Anything else gives 0, which is also the value of
  // black.
  if (i < 0 || i >= static_cast<int>(_countof(colors))) return 0;
  return colors[i];
}

HBRUSH GetSysColorBrush(int i) {
  static HBRUSH brushes[32] = {};
  if (i < 0 || i >= 32) return nullptr;
  Guard g(Lock());
  // Brushes are made on first use and shared by later callers, who must not delete them. Without
  // the GDI the slot stays null and is tried again next time. Indices 29 to 31 have a slot but no
  // colour, so they get a black brush.
  if (!brushes[i]) brushes[i] = tav::user::gdi::SolidBrush(GetSysColor(i));
  return brushes[i];
}

// There is a single monitor, and its handle is just a marker value to compare with; it points to
// nothing.
static HMONITOR PrimaryMonitor() { return reinterpret_cast<HMONITOR>(uintptr_t(0x1)); }

HMONITOR MonitorFromWindow(HWND, DWORD) { return PrimaryMonitor(); }
HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  SIZE s = tav::Display().ScreenSize();
  RECT r{0, 0, s.cx, s.cy};
  // Only MONITOR_DEFAULTTONULL lets a point off the screen yield null; with the other flags the
  // primary monitor is also the nearest.
  if (!PtInRect(&r, pt) && flags == MONITOR_DEFAULTTONULL) return nullptr;
  return PrimaryMonitor();
}
HMONITOR MonitorFromRect(LPCRECT rc, DWORD flags) {
  SIZE s = tav::Display().ScreenSize();
  RECT r{0, 0, s.cx, s.cy}, x;
  if (rc && !IntersectRect(&x, &r, rc) && flags == MONITOR_DEFAULTTONULL) return nullptr;
  return PrimaryMonitor();
}

BOOL GetMonitorInfoW(HMONITOR mon, LPMONITORINFO info) {
  if (mon != PrimaryMonitor() || !info) return FALSE;
  SIZE s = tav::Display().ScreenSize();
  info->rcMonitor = {0, 0, s.cx, s.cy};
  info->rcWork = tav::Display().WorkArea();
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC, LPCRECT, MONITORENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  SIZE s = tav::Display().ScreenSize();
  RECT r{0, 0, s.cx, s.cy};
  proc(PrimaryMonitor(), nullptr, &r, data);
  return TRUE;
}

// ---- regions and layered windows ----

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  HRGN old;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return 0;
    old = w->rgn;
    w->rgn = rgn;  // the window owns it from now on
  }
  // The replaced region belonged to the window and is freed here. Setting the same handle again
  // must not delete it, as the window still uses it.
  if (old && old != rgn) tav::user::gdi::Delete(old);
  if (redraw) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  // The back end deals in top-level windows, so a change on a child is reported for its root.
  NotifyTopLevelChanged(GetAncestor(hwnd, GA_ROOT));
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !w->rgn) return 0;  // ERROR
  if (!tav::user::gdi::CopyRgn(rgn, w->rgn)) return 0;
  RECT box;
  if (!tav::user::gdi::RgnBox(rgn, &box)) return 0;
  return IsRectEmpty(&box) ? 1 /* NULLREGION */ : 2 /* SIMPLEREGION or more */;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    // A window with per-pixel alpha cannot also take a constant alpha or colour key; the getter
    // below refuses it in the same way.
    if (!(w->exStyle & WS_EX_LAYERED) || w->perPixelAlpha) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // A value whose flag is missing keeps its earlier setting, but layeredFlags is replaced as a
    // whole and so tells which of the two applies.
    if (flags & LWA_ALPHA) w->alpha = alpha;
    if (flags & LWA_COLORKEY) w->colorKey = key;
    w->layeredFlags = flags;
  }
  NotifyTopLevelChanged(GetAncestor(hwnd, GA_ROOT));
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !(w->exStyle & WS_EX_LAYERED) || w->perPixelAlpha) return FALSE;
  if (key) *key = w->colorKey;
  if (alpha) *alpha = w->alpha;
  if (flags) *flags = w->layeredFlags;
  return TRUE;
}

}  // extern "C"
