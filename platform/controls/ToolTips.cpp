// The "tooltips_class32" class: a pop-up that shows the text of the tool
// under the mouse after a delay. Tools are rectangles of windows or whole
// windows; the mouse reaches the tool tip through TTM_RELAYEVENT or, with
// TTF_SUBCLASS, from the tool windows themselves.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kCheckTimer = 3;
constexpr LPCWSTR kToolTipProp = u"TavToolTip";
constexpr LPCWSTR kOldProcProp = u"TavToolTipOldProc";

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE inst = nullptr;
  u16 text;
  bool callback = false;
  LPARAM lParam = 0;
};

struct Tip {
  std::vector<Tool> tools;
  bool active = true;
  int current = -1;  // tool under the mouse
  int shown = -1;    // tool whose text shows
  int maxWidth = -1;
  UINT initial = 500, autopop = 5000, reshow = 100;
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  bool tracking = false;
  POINT trackPos{};
  u16 shownText;
};

Tip* TT(HWND h) { return StateOf<Tip>(h); }

int Find(Tip* t, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < t->tools.size(); ++i)
    if (t->tools[i].hwnd == hwnd && t->tools[i].id == id) return static_cast<int>(i);
  return -1;
}

int FindInfo(Tip* t, const TTTOOLINFOW* ti) { return ti ? Find(t, ti->hwnd, ti->uId) : -1; }

// The tool under a screen point.
int ToolAt(Tip* t, POINT screen) {
  for (size_t i = 0; i < t->tools.size(); ++i) {
    Tool& tool = t->tools[i];
    if (tool.flags & TTF_IDISHWND) {
      HWND w = reinterpret_cast<HWND>(tool.id);
      RECT r;
      if (IsWindow(w) && IsWindowVisible(w) && GetWindowRect(w, &r) && PtInRect(&r, screen)) return static_cast<int>(i);
    } else if (IsWindow(tool.hwnd)) {
      POINT p = screen;
      ScreenToClient(tool.hwnd, &p);
      if (PtInRect(&tool.rect, p)) return static_cast<int>(i);
    }
  }
  return -1;
}

u16 TextOf(HWND h, Tip* t, int i) {
  Tool& tool = t->tools[static_cast<size_t>(i)];
  if (!tool.callback) return tool.text;
  NMTTDISPINFOW di{};
  di.hdr.hwndFrom = h;
  di.hdr.idFrom = tool.id;
  di.hdr.code = TTN_GETDISPINFOW;
  di.uFlags = tool.flags;
  di.lParam = tool.lParam;
  di.hinst = tool.inst;
  HWND target = tool.hwnd;
  if (target) SendMessageW(target, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&di));
  if (di.lpszText && IS_INTRESOURCE(di.lpszText)) {
    WCHAR buf[512];
    int n = LoadStringW(di.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText)), buf, 512);
    return u16(buf, static_cast<size_t>(n));
  }
  if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKW) return u16(di.lpszText);
  return u16(di.szText);
}

SIZE TipSize(HWND h, Tip* t, const u16& text) {
  MeasureDC m(h);
  RECT r{0, 0, t->maxWidth > 0 ? t->maxWidth : 10000, 0};
  UINT fmt = DT_CALCRECT | DT_NOPREFIX | (t->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(m.dc(), text.data(), static_cast<int>(text.size()), &r, fmt);
  return SIZE{r.right - r.left + 8, r.bottom - r.top + 6};
}

void Hide(HWND h, Tip* t) {
  KillTimer(h, kPopTimer);
  KillTimer(h, kCheckTimer);
  if (t->shown < 0) return;
  Tool tool = t->tools[static_cast<size_t>(t->shown)];
  t->shown = -1;
  ShowWindow(h, SW_HIDE);
  NMHDR hdr{h, tool.id, TTN_POP};
  if (tool.hwnd && IsWindow(tool.hwnd)) SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&hdr));
}

void Show(HWND h, Tip* t, int i, POINT at) {
  if (i < 0 || i >= static_cast<int>(t->tools.size()) || !t->active) return;
  u16 text = TextOf(h, t, i);
  if (text.empty()) return;
  t->shown = i;
  t->shownText = text;
  SIZE sz = TipSize(h, t, text);
  Tool& tool = t->tools[static_cast<size_t>(i)];
  NMHDR hdr{h, tool.id, TTN_SHOW};
  LRESULT placed = tool.hwnd ? SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&hdr)) : 0;
  UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
  if (placed) flags |= SWP_NOMOVE;
  SetWindowPos(h, HWND_TOPMOST, at.x, at.y, sz.cx, sz.cy, flags);
  InvalidateRect(h, nullptr, FALSE);
  if (!t->tracking && t->autopop) SetTimer(h, kPopTimer, t->autopop, nullptr);
  if (!t->tracking) SetTimer(h, kCheckTimer, 100, nullptr);
}

void MouseAt(HWND h, Tip* t, POINT screen) {
  if (!t->active || t->tracking) return;
  int i = ToolAt(t, screen);
  if (i == t->current) return;
  t->current = i;
  KillTimer(h, kShowTimer);
  if (t->shown >= 0) {
    Hide(h, t);
    if (i >= 0) Show(h, t, i, POINT{screen.x, screen.y + 20});
    return;
  }
  if (i < 0) return;
  if (t->initial == 0) Show(h, t, i, POINT{screen.x, screen.y + 20});
  else SetTimer(h, kShowTimer, t->initial, nullptr);
}

void Relay(HWND h, Tip* t, const MSG* m) {
  if (!m) return;
  switch (m->message) {
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
      ClientToScreen(m->hwnd, &p);
      MouseAt(h, t, p);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCMOUSEMOVE:
      KillTimer(h, kShowTimer);
      Hide(h, t);
      break;
  }
}

LRESULT CALLBACK SubclassProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto old = reinterpret_cast<WNDPROC>(reinterpret_cast<LONG_PTR>(GetPropW(w, kOldProcProp)));
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    HWND tip = static_cast<HWND>(GetPropW(w, kToolTipProp));
    if (tip && IsWindow(tip)) {
      MSG m{w, msg, wp, lp, 0, {}};
      SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
  }
  if (msg == WM_NCDESTROY) {
    RemovePropW(w, kToolTipProp);
    RemovePropW(w, kOldProcProp);
    if (old) SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  }
  return old ? CallWindowProcW(old, w, msg, wp, lp) : DefWindowProcW(w, msg, wp, lp);
}

void Subclass(HWND tip, HWND w) {
  if (!IsWindow(w) || GetPropW(w, kOldProcProp)) return;
  SetPropW(w, kToolTipProp, tip);
  SetPropW(w, kOldProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtrW(w, GWLP_WNDPROC)));
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
}

void Fill(const Tool& tool, TTTOOLINFOW* out) {
  out->uFlags = tool.flags;
  out->hwnd = tool.hwnd;
  out->uId = tool.id;
  out->rect = tool.rect;
  out->hinst = tool.inst;
  out->lParam = tool.lParam;
  if (out->lpszText && !tool.callback) {
    std::copy(tool.text.begin(), tool.text.end(), out->lpszText);
    out->lpszText[tool.text.size()] = 0;
  } else if (tool.callback) {
    out->lpszText = LPSTR_TEXTCALLBACKW;
  }
}

void SetText(Tool& tool, const TTTOOLINFOW* in) {
  tool.callback = in->lpszText == LPSTR_TEXTCALLBACKW;
  if (tool.callback || !in->lpszText) {
    tool.text.clear();
  } else if (IS_INTRESOURCE(in->lpszText)) {
    WCHAR buf[512];
    int n = LoadStringW(in->hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(in->lpszText)), buf, 512);
    tool.text.assign(buf, static_cast<size_t>(n));
  } else {
    tool.text = in->lpszText;
  }
}

LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Tip* t = TT(h);
  if (!t && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: Attach<Tip>(h); break;
    case WM_NCDESTROY: Detach<Tip>(h); break;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      FillSolid(dc, rc, t->bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : t->bk);
      FrameSolid(dc, rc, GetSysColor(COLOR_INFOTEXT));
      HGDIOBJ old = SelectObject(dc, ControlFont(h));
      RECT tr{rc.left + 4, rc.top + 3, rc.right - 4, rc.bottom - 3};
      UINT fmt = DT_NOPREFIX | (t->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
      DrawTextIn(dc, t->shownText, tr, fmt, t->fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : t->fg);
      SelectObject(dc, old);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_TIMER:
      if (w == kShowTimer) {
        KillTimer(h, kShowTimer);
        POINT p;
        GetCursorPos(&p);
        if (t->current >= 0 && ToolAt(t, p) == t->current) Show(h, t, t->current, POINT{p.x, p.y + 20});
      } else if (w == kPopTimer) {
        Hide(h, t);
      } else if (w == kCheckTimer) {
        // The mouse left the tool without a relayed move (into another window).
        POINT p;
        GetCursorPos(&p);
        if (t->shown >= 0 && ToolAt(t, p) != t->shown) {
          t->current = -1;
          Hide(h, t);
        }
      }
      return 0;
    case TTM_ACTIVATE:
      t->active = w != 0;
      if (!t->active) {
        KillTimer(h, kShowTimer);
        Hide(h, t);
        t->current = -1;
      }
      return 0;
    case TTM_ADDTOOLW: {
      auto* in = reinterpret_cast<const TTTOOLINFOW*>(l);
      if (!in) return FALSE;
      Tool tool;
      tool.flags = in->uFlags;
      tool.hwnd = in->hwnd;
      tool.id = in->uId;
      tool.rect = in->rect;
      tool.inst = in->hinst;
      tool.lParam = in->cbSize >= sizeof(TTTOOLINFOW) - sizeof(void*) ? in->lParam : 0;
      SetText(tool, in);
      int existing = Find(t, tool.hwnd, tool.id);
      if (existing >= 0) t->tools[static_cast<size_t>(existing)] = tool;
      else t->tools.push_back(tool);
      if (tool.flags & TTF_SUBCLASS) Subclass(h, (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd);
      return TRUE;
    }
    case TTM_DELTOOLW: {
      int i = FindInfo(t, reinterpret_cast<const TTTOOLINFOW*>(l));
      if (i < 0) return 0;
      if (t->shown == i) Hide(h, t);
      t->tools.erase(t->tools.begin() + i);
      if (t->shown > i) --t->shown;
      t->current = -1;
      return 0;
    }
    case TTM_NEWTOOLRECTW: {
      auto* in = reinterpret_cast<const TTTOOLINFOW*>(l);
      int i = FindInfo(t, in);
      if (i >= 0) t->tools[static_cast<size_t>(i)].rect = in->rect;
      return 0;
    }
    case TTM_GETTOOLINFOW: {
      auto* out = reinterpret_cast<TTTOOLINFOW*>(l);
      int i = FindInfo(t, out);
      if (i < 0) return FALSE;
      Fill(t->tools[static_cast<size_t>(i)], out);
      return TRUE;
    }
    case TTM_SETTOOLINFOW: {
      auto* in = reinterpret_cast<const TTTOOLINFOW*>(l);
      int i = FindInfo(t, in);
      if (i < 0) return 0;
      Tool& tool = t->tools[static_cast<size_t>(i)];
      tool.flags = in->uFlags;
      tool.rect = in->rect;
      tool.inst = in->hinst;
      SetText(tool, in);
      return 0;
    }
    case TTM_UPDATETIPTEXTW: {
      auto* in = reinterpret_cast<const TTTOOLINFOW*>(l);
      int i = FindInfo(t, in);
      if (i < 0) return 0;
      SetText(t->tools[static_cast<size_t>(i)], in);
      if (t->shown == i) {
        t->shownText = TextOf(h, t, i);
        RECT wr;
        GetWindowRect(h, &wr);
        SIZE sz = TipSize(h, t, t->shownText);
        SetWindowPos(h, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    }
    case TTM_GETTEXTW: {
      auto* out = reinterpret_cast<TTTOOLINFOW*>(l);
      int i = FindInfo(t, out);
      if (i < 0 || !out->lpszText) return 0;
      u16 s = TextOf(h, t, i);
      size_t max = w ? static_cast<size_t>(w) : 80;
      size_t n = std::min(s.size(), max - 1);
      std::copy_n(s.data(), n, out->lpszText);
      out->lpszText[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(t->tools.size());
    case TTM_ENUMTOOLSW: {
      auto* out = reinterpret_cast<TTTOOLINFOW*>(l);
      if (!out || w >= t->tools.size()) return FALSE;
      Fill(t->tools[w], out);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLW: {
      if (t->shown < 0) return FALSE;
      if (auto* out = reinterpret_cast<TTTOOLINFOW*>(l)) Fill(t->tools[static_cast<size_t>(t->shown)], out);
      return TRUE;
    }
    case TTM_RELAYEVENT: Relay(h, t, reinterpret_cast<const MSG*>(l)); return 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = t->maxWidth;
      t->maxWidth = static_cast<int>(l);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return t->maxWidth;
    case TTM_SETDELAYTIME: {
      int v = static_cast<short>(LOWORD(l));
      switch (w) {
        case TTDT_INITIAL: t->initial = v < 0 ? 500 : static_cast<UINT>(v); break;
        case TTDT_AUTOPOP: t->autopop = v < 0 ? 5000 : static_cast<UINT>(v); break;
        case TTDT_RESHOW: t->reshow = v < 0 ? 100 : static_cast<UINT>(v); break;
        case TTDT_AUTOMATIC:
          t->initial = v < 0 ? 500 : static_cast<UINT>(v);
          t->autopop = t->initial * 10;
          t->reshow = t->initial / 5;
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      switch (w) {
        case TTDT_INITIAL: return t->initial;
        case TTDT_AUTOPOP: return t->autopop;
        case TTDT_RESHOW: return t->reshow;
      }
      return 0;
    case TTM_POP: KillTimer(h, kShowTimer); Hide(h, t); return 0;
    case TTM_POPUP: {
      POINT p;
      GetCursorPos(&p);
      int i = ToolAt(t, p);
      if (i >= 0) Show(h, t, i, POINT{p.x, p.y + 20});
      return 0;
    }
    case TTM_UPDATE:
      if (t->shown >= 0) {
        t->shownText = TextOf(h, t, t->shown);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case TTM_TRACKACTIVATE: {
      int i = FindInfo(t, reinterpret_cast<const TTTOOLINFOW*>(l));
      if (w && i >= 0) {
        t->tracking = true;
        Show(h, t, i, t->trackPos);
      } else {
        t->tracking = false;
        Hide(h, t);
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      t->trackPos = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (t->tracking && t->shown >= 0)
        SetWindowPos(h, nullptr, t->trackPos.x, t->trackPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    case TTM_WINDOWFROMPOINT: return reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<POINT*>(l)));
    case TTM_SETTIPBKCOLOR: t->bk = static_cast<COLORREF>(w); return 0;
    case TTM_SETTIPTEXTCOLOR: t->fg = static_cast<COLORREF>(w); return 0;
    case TTM_GETTIPBKCOLOR: return t->bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : t->bk;
    case TTM_GETTIPTEXTCOLOR: return t->fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : t->fg;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterToolTips() { RegisterControlClass(TOOLTIPS_CLASS, ToolTipProc, CS_SAVEBITS); }

}  // namespace tav::controls
