// The default window procedure: text, the non-client protocol, system
// commands, the move and size loop, activation and cursor defaults.
#include "Internal.h"
#include "tav/controls.h"
#include "tav/user.h"

#include <algorithm>
#include <cstdlib>

namespace tav::user {

LRESULT DefaultHitTest(HWND hwnd, POINT s) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr = WindowRectOnScreen(w);
  if (!PtInRect(&wr, s)) return HTNOWHERE;
  RECT cr = ClientRectOnScreen(w);
  if (PtInRect(&cr, s)) return HTCLIENT;
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  DWORD st = w->style;
  // Sizing borders.
  if (st & WS_THICKFRAME) {
    int f = kSizeFrame;
    bool l = s.x < wr.left + f, r = s.x >= wr.right - f, t = s.y < wr.top + f, b = s.y >= wr.bottom - f;
    int corner = kCaption;
    if (t || b || l || r) {
      if (t) return s.x < wr.left + corner ? HTTOPLEFT : s.x >= wr.right - corner ? HTTOPRIGHT : HTTOP;
      if (b) return s.x < wr.left + corner ? HTBOTTOMLEFT : s.x >= wr.right - corner ? HTBOTTOMRIGHT : HTBOTTOM;
      if (l) return s.y < wr.top + corner ? HTTOPLEFT : s.y >= wr.bottom - corner ? HTBOTTOMLEFT : HTLEFT;
      return s.y < wr.top + corner ? HTTOPRIGHT : s.y >= wr.bottom - corner ? HTBOTTOMRIGHT : HTRIGHT;
    }
  }
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, st & ~WS_CAPTION & ~WS_THICKFRAME, FALSE, w->exStyle);
  int fx = -frame.left + ((st & WS_THICKFRAME) ? kSizeFrame : ((st & WS_CAPTION) == WS_CAPTION ? kFixedFrame : 0));
  if ((st & WS_CAPTION) == WS_CAPTION) {
    RECT cap{wr.left + fx, wr.top + fx, wr.right - fx, wr.top + fx + kCaption};
    if (PtInRect(&cap, s)) {
      int bw = kCaption - 2;
      if (st & WS_SYSMENU) {
        if (s.x >= cap.right - bw) return HTCLOSE;
        int x = cap.right - bw;
        if (st & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
          if (s.x >= x - bw) return HTMAXBUTTON;
          if (s.x >= x - 2 * bw) return HTMINBUTTON;
        }
        if (s.x < cap.left + bw && !(w->exStyle & WS_EX_TOOLWINDOW)) return HTSYSMENU;
      }
      return HTCAPTION;
    }
    if (w->menu && !(st & WS_CHILD)) {
      RECT mr{cap.left, cap.bottom, cap.right, cap.bottom + kMenu};
      if (PtInRect(&mr, s)) return HTMENU;
    }
  }
  if ((st & WS_VSCROLL) && s.x >= cr.right && s.x < cr.right + kScroll && s.y >= cr.top && s.y < cr.bottom)
    return HTVSCROLL;
  if ((st & WS_HSCROLL) && s.y >= cr.bottom && s.y < cr.bottom + kScroll && s.x >= cr.left && s.x < cr.right)
    return HTHSCROLL;
  if ((st & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) || (w->exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) {
    // On a frame or edge proper.
    RECT inner = wr;
    InflateRect(&inner, frame.left, frame.top);
    if (!PtInRect(&inner, s)) return HTBORDER;
  }
  return HTNOWHERE;
}

// The modal move or size loop of a caption or border drag: follows the mouse
// until the button goes up (or Esc restores the old rectangle).
void RunMoveSizeLoop(HWND hwnd, UINT cmd, POINT start) {
  UINT hit = cmd & 0x0F;
  bool moving = (cmd & 0xFFF0) == SC_MOVE;
  RECT orig;
  GetWindowRect(hwnd, &orig);
  HWND parent = GetParent(hwnd);
  bool child = GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD;
  if (child && parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&orig), 2);
  // A press that is released before the mouse moves is a click, not a drag:
  // the release stays queued for the window (skinned captions act on it), and
  // a capture the window took for itself stays.
  bool hadCapture = GetCapture() == hwnd;
  SetCapture(hwnd);
  int dragX = GetSystemMetrics(SM_CXDRAG), dragY = GetSystemMetrics(SM_CYDRAG);
  for (;;) {
    MSG m;
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (GetCapture() != hwnd || !IsWindow(hwnd)) return;
      WaitMessage();
      continue;
    }
    if (m.message == WM_QUIT) return;
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
      if (!hadCapture && GetCapture() == hwnd) ReleaseCapture();
      return;
    }
    if ((m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) &&
        (std::abs(m.pt.x - start.x) > dragX || std::abs(m.pt.y - start.y) > dragY))
      break;  // a drag: the move loop below takes this move
    PeekMessageW(&m, nullptr, m.message, m.message, PM_REMOVE);
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      if (GetCapture() == hwnd) ReleaseCapture();
      return;
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
    if (m.message == WM_NCMOUSEMOVE) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
    if (GetCapture() != hwnd || !IsWindow(hwnd)) return;
  }
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  MINMAXINFO mmi{};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXIMIZED) + 24, GetSystemMetrics(SM_CYMAXIMIZED) + 24};
  if (!moving) SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  for (;;) {
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (GetCapture() != hwnd || !IsWindow(hwnd)) break;
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      MoveWindow(hwnd, orig.left, orig.top, orig.right - orig.left, orig.bottom - orig.top, TRUE);
      break;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      POINT p = m.pt;  // where this move went, even when later moves are queued
      int dx = p.x - start.x, dy = p.y - start.y;
      RECT r = orig;
      if (moving) {
        OffsetRect(&r, dx, dy);
        SendMessageW(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
      } else {
        // The low nibble of SC_SIZE carries WMSZ_* edges: 1 left, 2 right, 3 top, 6 bottom...
        switch (hit) {
          case 1: r.left += dx; break;
          case 2: r.right += dx; break;
          case 3: r.top += dy; break;
          case 4: r.left += dx; r.top += dy; break;
          case 5: r.right += dx; r.top += dy; break;
          case 6: r.bottom += dy; break;
          case 7: r.left += dx; r.bottom += dy; break;
          case 8: r.right += dx; r.bottom += dy; break;
        }
        int cx = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
        int cy = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
        if (r.left != orig.left) r.left = r.right - cx; else r.right = r.left + cx;
        if (r.top != orig.top) r.top = r.bottom - cy; else r.bottom = r.top + cy;
        SendMessageW(hwnd, WM_SIZING, hit, reinterpret_cast<LPARAM>(&r));
      }
      SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
      continue;
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace tav::user

using namespace tav::user;

namespace {

// The default frame: the non-client area in the face colour, a dark outline,
// the caption bar with the window's text and its buttons, and a sunken edge
// for WS_EX_CLIENTEDGE. Drawn through a window DC with the client excluded.
void DefaultNcPaint(HWND hwnd) {
  RECT wr, cr;
  DWORD style, ex;
  bool active;
  std::u16string text;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return;
    wr = {0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
    cr = w->rcClient;
    OffsetRect(&cr, -w->rcWindow.left, -w->rcWindow.top);
    style = w->style;
    ex = w->exStyle;
    text = w->text;
    active = Input().active == GetAncestor(hwnd, GA_ROOT);
  }
  if (EqualRect(&wr, &cr)) return;  // no frame
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
  FillRect(dc, &wr, GetSysColorBrush(COLOR_BTNFACE));
  if (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME) || (ex & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE)))
    FrameRect(dc, &wr, GetSysColorBrush(COLOR_WINDOWFRAME));
  if ((style & WS_CAPTION) == WS_CAPTION) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style & ~WS_CAPTION & ~WS_THICKFRAME, FALSE, ex);
    int fx = -frame.left + ((style & WS_THICKFRAME) ? kSizeFrame : kFixedFrame);
    RECT cap{fx, fx, wr.right - fx, fx + kCaption};
    FillRect(dc, &cap, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT tr = cap;
    tr.left += 4;
    int buttons = 0;
    if (style & WS_SYSMENU) {
      RECT b{cap.right - (kCaption - 2), cap.top + 1, cap.right - 1, cap.bottom - 1};
      DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
      ++buttons;
      if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        OffsetRect(&b, -(kCaption - 2), 0);
        DrawFrameControl(dc, &b, DFC_CAPTION, (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
        OffsetRect(&b, -(kCaption - 2), 0);
        DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONMIN);
        buttons += 2;
      }
    }
    tr.right -= buttons * (kCaption - 2) + 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, old);
  }
  if (ex & WS_EX_CLIENTEDGE) {
    RECT e = cr;
    InflateRect(&e, kEdge, kEdge);
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
  ReleaseDC(hwnd, dc);
}

UINT SizeEdgeFromHit(LRESULT ht) {
  switch (ht) {
    case HTLEFT: return 1;
    case HTRIGHT: return 2;
    case HTTOP: return 3;
    case HTTOPLEFT: return 4;
    case HTTOPRIGHT: return 5;
    case HTBOTTOM: return 6;
    case HTBOTTOMLEFT: return 7;
    case HTBOTTOMRIGHT: return 8;
  }
  return 0;
}

HMENU OwnWindowMenu(HWND hwnd) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  return w ? w->sysMenu : nullptr;
}

// Greys the window menu's items to the window's state before it opens. Only
// an item greyed here is enabled again here, so what the program greyed or
// deleted stays so.
void PrepareWindowMenu(HWND hwnd, HMENU menu) {
  DWORD st = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  bool minimized = st & WS_MINIMIZE, maximized = st & WS_MAXIMIZE;
  const struct {
    UINT id;
    bool allowed;
  } items[] = {
      {SC_RESTORE, minimized || maximized},
      {SC_MOVE, !maximized},
      {SC_SIZE, !maximized && !minimized && (st & WS_THICKFRAME)},
      {SC_MINIMIZE, (st & WS_MINIMIZEBOX) && !minimized},
      {SC_MAXIMIZE, (st & WS_MAXIMIZEBOX) && !maximized},
  };
  UINT ours;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return;
    ours = w->sysGrayed;
  }
  for (size_t i = 0; i < std::size(items); ++i) {
    UINT bit = 1u << i;
    UINT state = GetMenuState(menu, items[i].id, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1)) {
      ours &= ~bit;
      continue;
    }
    bool grayed = state & (MF_GRAYED | MF_DISABLED);
    if (!items[i].allowed && !grayed) {
      EnableMenuItem(menu, items[i].id, MF_BYCOMMAND | MF_GRAYED);
      ours |= bit;
    } else if (items[i].allowed && grayed && (ours & bit)) {
      EnableMenuItem(menu, items[i].id, MF_BYCOMMAND | MF_ENABLED);
      ours &= ~bit;
    }
  }
  Guard g(Lock());
  if (Window* w = Get(hwnd)) w->sysGrayed = ours;
}

// Opens the window menu at a screen point; the chosen item comes back to the
// window as WM_SYSCOMMAND with its id.
void ShowWindowMenu(HWND hwnd, POINT at) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  PrepareWindowMenu(hwnd, menu);
  UINT cmd = tav::TrackWindowMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, hwnd);
  if (cmd && IsWindow(hwnd)) PostMessageW(hwnd, WM_SYSCOMMAND, cmd, 0);
}

bool CloseGrayed(HWND hwnd) {
  HMENU menu = OwnWindowMenu(hwnd);
  if (!menu) return false;
  UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED));
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      // A greyed Close item of the window menu stops every way of closing.
      if (CloseGrayed(hwnd)) break;
      SendMessageW(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_KEYMENU: {
      if (lParam != u' ') break;  // no menu bar to enter
      // A child's Alt+Space opens its top-level window's menu.
      HWND top = GetAncestor(hwnd, GA_ROOT);
      if (top && top != hwnd) return SendMessageW(top, WM_SYSCOMMAND, wParam, lParam);
      POINT at{0, 0};
      ClientToScreen(hwnd, &at);
      ShowWindowMenu(hwnd, at);
      break;
    }
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOVE:
    case SC_SIZE:
      if (IsZoomed(hwnd)) break;
      // The drag starts where the button went down (the message's point), not
      // where the cursor is by now; without a point, at the cursor.
      if (!lParam) GetCursorPos(&p);
      RunMoveSizeLoop(hwnd, static_cast<UINT>(wParam), p);
      break;
  }
  return 0;
}

}  // namespace

extern "C" LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        Guard g(Lock());
        if (Window* w = Get(hwnd)) w->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      Guard g(Lock());
      Window* w = Get(hwnd);
      if (w && lParam) DefaultNcCalcSize(w, reinterpret_cast<RECT*>(lParam));
      return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETTEXT: {
      {
        Guard g(Lock());
        Window* w = Get(hwnd);
        if (!w) return FALSE;
        auto* t = reinterpret_cast<LPCWSTR>(lParam);
        w->text = t ? t : u"";
      }
      if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return TRUE;
    }
    case WM_GETTEXT: {
      Guard g(Lock());
      Window* w = Get(hwnd);
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      if (!w || !buf || wParam == 0) return 0;
      size_t n = std::min<size_t>(wParam - 1, w->text.size());
      std::copy_n(w->text.data(), n, buf);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      Guard g(Lock());
      Window* w = Get(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case kMsgDestroyOnOwner: return DestroyWindow(hwnd);
    case WM_SYSCOMMAND: return OnSysCommand(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      HWND top = GetAncestor(hwnd, GA_ROOT);
      if (GetActiveWindow() != top && !(GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) SetActiveWindow(top);
      switch (wParam) {
        case HTCAPTION: SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam); break;
        case HTCLOSE: SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam); break;
        case HTMINBUTTON: SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam); break;
        case HTMAXBUTTON:
          SendMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
          break;
        default:
          if (UINT e = SizeEdgeFromHit(static_cast<LRESULT>(wParam)))
            if (GetWindowLongW(hwnd, GWL_STYLE) & WS_THICKFRAME) SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + e, lParam);
      }
      (void)p;
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX))
        SendMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) || IsIconic(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_NCACTIVATE:
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        HWND f = GetFocus();
        if (!f || (f != hwnd && !IsChild(hwnd, f))) SetFocus(hwnd);
      }
      return 0;
    case WM_MOUSEACTIVATE: {
      HWND parent = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
      if (parent) {
        LRESULT r = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      HWND parent = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
      if (parent && SendMessageW(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      short ht = static_cast<short>(LOWORD(lParam));
      if (ht == HTCLIENT) {
        HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR));
        if (c) SetCursor(c);
        return FALSE;
      }
      switch (ht) {
        case HTLEFT: case HTRIGHT: SetCursor(LoadCursorW(nullptr, IDC_SIZEWE)); return TRUE;
        case HTTOP: case HTBOTTOM: SetCursor(LoadCursorW(nullptr, IDC_SIZENS)); return TRUE;
        case HTTOPLEFT: case HTBOTTOMRIGHT: SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE)); return TRUE;
        case HTTOPRIGHT: case HTBOTTOMLEFT: SetCursor(LoadCursorW(nullptr, IDC_SIZENESW)); return TRUE;
      }
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      return FALSE;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      RECT cr;
      bool minimized, maximized;
      {
        Guard g(Lock());
        Window* w = Get(hwnd);
        if (!w) return 0;
        cr = w->rcClient;
        minimized = w->style & WS_MINIMIZE;
        maximized = w->style & WS_MAXIMIZE;
      }
      if (!(wp->flags & SWP_NOMOVE)) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(cr.left, cr.top));
      if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED))
        SendMessageW(hwnd, WM_SIZE, minimized ? SIZE_MINIMIZED : maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(cr.right - cr.left, cr.bottom - cr.top));
      return 0;
    }
    case WM_GETMINMAXINFO: return 0;
    case WM_SHOWWINDOW: return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCPAINT: DefaultNcPaint(hwnd); return 0;
    case WM_ERASEBKGND: {
      HBRUSH br = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
      if (!br) return 0;
      return FillClientWithBrush(hwnd, reinterpret_cast<HDC>(wParam), br);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      DefaultCtlColors(reinterpret_cast<HDC>(wParam), msg);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(
          msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_SETREDRAW: {
      Guard g(Lock());
      if (Window* w = Get(hwnd)) {
        w->redrawOff = !wParam;
        if (wParam) w->style |= 0;  // redraw resumes; the caller invalidates
      }
      return 0;
    }
    case WM_SETFONT: {
      Guard g(Lock());
      if (Window* w = Get(hwnd)) w->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    }
    case WM_GETFONT: {
      Guard g(Lock());
      Window* w = Get(hwnd);
      return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_SETICON: {
      Guard g(Lock());
      Window* w = Get(hwnd);
      if (!w) return 0;
      HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: {
      Guard g(Lock());
      Window* w = Get(hwnd);
      if (!w) return 0;
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    }
    case WM_CONTEXTMENU: {
      HWND parent = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
      if (parent) {
        SendMessageW(parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
      }
      // On the caption, the window menu; -1 is the keyboard's request.
      if (static_cast<DWORD>(lParam) == 0xFFFFFFFFu) return 0;
      LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, lParam);
      if (hit == HTCAPTION || hit == HTSYSMENU) ShowWindowMenu(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      HWND parent = (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
      return parent ? SendMessageW(parent, msg, wParam, lParam) : 0;
    }
    case WM_QUERYENDSESSION: return TRUE;
    case WM_NOTIFY: return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return 0;
    case WM_SYSCHAR:
      if (wParam == u' ') SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, u' ');
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) < 0)) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT: return 0;
  }
  return 0;
}
