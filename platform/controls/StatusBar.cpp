// The "msctls_statusbar32" class: a bar along the bottom of its parent with
// panes of text (or owner-drawn panes) and an optional size grip.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

struct Pane {
  u16 text;
  UINT type = 0;      // SBT_* flags
  LPARAM data = 0;    // owner-drawn panes
  HICON icon = nullptr;
  u16 tip;
};

struct Status {
  std::vector<int> edges{-1};  // right edge of each pane, -1 to the end
  std::vector<Pane> panes{Pane{}};
  bool simple = false;
  Pane simplePane;
  int minHeight = 0;
  COLORREF bk = CLR_DEFAULT;
  bool placing = false;
};

Status* S(HWND h) { return StateOf<Status>(h); }

int BarHeight(HWND h, Status* s) { return std::max(s->minHeight, LineHeight(MeasureDC(h).dc()) + 9); }

void Place(HWND h, Status* s) {
  HWND parent = GetParent(h);
  if (!parent) return;
  RECT pr;
  GetClientRect(parent, &pr);
  int height = BarHeight(h, s);
  SetWindowPos(h, nullptr, 0, pr.bottom - height, pr.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT PaneRect(HWND h, Status* s, int i) {
  RECT rc;
  GetClientRect(h, &rc);
  if (s->simple) return rc;
  int left = i == 0 ? 0 : s->edges[static_cast<size_t>(i) - 1];
  int right = s->edges[static_cast<size_t>(i)];
  if (right < 0 || right > rc.right) right = rc.right;
  if (left < 0) left = rc.right;
  return RECT{left, rc.top + 2, right, rc.bottom};
}

void PaintPane(HWND h, Status* s, HDC dc, const Pane& p, RECT r, int index) {
  if (!(p.type & SBT_NOBORDERS)) FrameSolid(dc, r, GetSysColor(COLOR_BTNSHADOW));
  if (p.type & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = static_cast<ULONG_PTR>(p.data);
    if (HWND parent = GetParent(h)) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  RECT tr{r.left + 3, r.top, r.right - 3, r.bottom};
  if (p.icon) {
    DrawIconEx(dc, tr.left, (tr.top + tr.bottom - 16) / 2, p.icon, 16, 16, 0, nullptr, DI_NORMAL);
    tr.left += 18;
  }
  // Tabs split a pane's text into left, centred and right parts.
  u16 parts[3];
  int k = 0;
  for (char16_t c : p.text) {
    if (c == u'\t' && k < 2 && !(p.type & SBT_NOTABPARSING)) ++k;
    else parts[k] += c;
  }
  UINT base = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  DrawTextIn(dc, parts[0], tr, base | DT_LEFT, GetSysColor(COLOR_BTNTEXT));
  DrawTextIn(dc, parts[1], tr, base | DT_CENTER, GetSysColor(COLOR_BTNTEXT));
  DrawTextIn(dc, parts[2], tr, base | DT_RIGHT, GetSysColor(COLOR_BTNTEXT));
}

void Paint(HWND h, HDC dc) {
  Status* s = S(h);
  RECT rc;
  GetClientRect(h, &rc);
  FillSolid(dc, rc, s->bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : s->bk);
  HGDIOBJ old = SelectObject(dc, ControlFont(h));
  if (s->simple) {
    PaintPane(h, s, dc, s->simplePane, rc, 255);
  } else {
    for (size_t i = 0; i < s->panes.size(); ++i) PaintPane(h, s, dc, s->panes[i], PaneRect(h, s, static_cast<int>(i)), static_cast<int>(i));
  }
  if (StyleOf(h) & SBARS_SIZEGRIP)
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j <= k; ++j)
        FillSolid(dc, RECT{rc.right - 4 - 4 * j, rc.bottom - 4 - 4 * (k - j), rc.right - 2 - 4 * j, rc.bottom - 2 - 4 * (k - j)},
                  GetSysColor(COLOR_BTNSHADOW));
  SelectObject(dc, old);
}

Pane* PaneOf(Status* s, int i) {
  if (i == 255 || s->simple) return &s->simplePane;
  if (i < 0 || i >= static_cast<int>(s->panes.size())) return nullptr;
  return &s->panes[static_cast<size_t>(i)];
}

LRESULT CALLBACK StatusProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Status* s = S(h);
  if (!s && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: Attach<Status>(h); break;
    case WM_CREATE: Place(h, s); return 0;
    case WM_NCDESTROY: Detach<Status>(h); break;
    case WM_SIZE:
      // The parent passes its WM_SIZE on; the bar follows the parent's width.
      if (!s->placing) {
        s->placing = true;
        Place(h, s);
        s->placing = false;
        InvalidateRect(h, nullptr, FALSE);
      }
      break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case WM_NCHITTEST:
      if (StyleOf(h) & SBARS_SIZEGRIP) {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ScreenToClient(h, &p);
        RECT rc;
        GetClientRect(h, &rc);
        if (p.x >= rc.right - 14 && p.y >= rc.bottom - 14) return HTBOTTOMRIGHT;
      }
      break;
    case WM_SETTEXT: {
      s->panes[0].text = reinterpret_cast<LPCWSTR>(l) ? reinterpret_cast<LPCWSTR>(l) : u"";
      InvalidateRect(h, nullptr, FALSE);
      return DefWindowProcW(h, msg, w, l);
    }
    case WM_LBUTTONUP: NotifyParent(h, NM_CLICK); return 0;
    case WM_LBUTTONDBLCLK: NotifyParent(h, NM_DBLCLK); return 0;
    case WM_RBUTTONUP: NotifyParent(h, NM_RCLICK); return 0;
    case SB_SETPARTS: {
      int n = static_cast<int>(w);
      auto* edges = reinterpret_cast<const int*>(l);
      if (n <= 0 || n > 256 || !edges) return FALSE;
      s->edges.assign(edges, edges + n);
      s->panes.resize(static_cast<size_t>(n));
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case SB_GETPARTS: {
      if (auto* out = reinterpret_cast<int*>(l))
        for (size_t i = 0; i < std::min<size_t>(w, s->edges.size()); ++i) out[i] = s->edges[i];
      return static_cast<LRESULT>(s->edges.size());
    }
    case SB_SETTEXTW: {
      Pane* p = PaneOf(s, LOBYTE(w));
      if (!p) return FALSE;
      p->type = static_cast<UINT>(w) & 0xFF00;
      if (p->type & SBT_OWNERDRAW) {
        p->data = l;
        p->text.clear();
      } else {
        p->text = reinterpret_cast<LPCWSTR>(l) ? reinterpret_cast<LPCWSTR>(l) : u"";
      }
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      Pane* p = PaneOf(s, static_cast<int>(w));
      if (!p) return 0;
      if (p->type & SBT_OWNERDRAW) return p->data;
      if (msg == SB_GETTEXTW)
        if (auto* out = reinterpret_cast<LPWSTR>(l)) {
          std::copy(p->text.begin(), p->text.end(), out);
          out[p->text.size()] = 0;
        }
      return MAKELRESULT(static_cast<WORD>(p->text.size()), static_cast<WORD>(p->type));
    }
    case SB_GETRECT: {
      int i = static_cast<int>(w);
      if (!l || (!s->simple && (i < 0 || i >= static_cast<int>(s->panes.size())))) return FALSE;
      *reinterpret_cast<RECT*>(l) = PaneRect(h, s, i);
      return TRUE;
    }
    case SB_GETBORDERS: {
      if (auto* out = reinterpret_cast<int*>(l)) {
        out[0] = 0;
        out[1] = 2;
        out[2] = 2;
      }
      return TRUE;
    }
    case SB_SETMINHEIGHT: s->minHeight = static_cast<int>(w); return 0;
    case SB_SIMPLE:
      if (s->simple != (w != 0)) {
        s->simple = w != 0;
        InvalidateRect(h, nullptr, FALSE);
        NotifyParent(h, SBN_SIMPLEMODECHANGE);
      }
      return 0;
    case SB_ISSIMPLE: return s->simple;
    case SB_SETICON: {
      Pane* p = PaneOf(s, static_cast<int>(w));
      if (!p) return FALSE;
      p->icon = reinterpret_cast<HICON>(l);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case SB_GETICON: {
      Pane* p = PaneOf(s, static_cast<int>(w));
      return p ? reinterpret_cast<LRESULT>(p->icon) : 0;
    }
    case SB_SETTIPTEXTW: {
      Pane* p = PaneOf(s, static_cast<int>(w));
      if (p) p->tip = reinterpret_cast<LPCWSTR>(l) ? reinterpret_cast<LPCWSTR>(l) : u"";
      return 0;
    }
    case SB_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterStatusBar() { RegisterControlClass(STATUSCLASSNAME, StatusProc, CS_DBLCLKS); }

}  // namespace tav::controls
