// Menus: menu objects and their items, menus from templates, and pop-up
// menus tracked in a real pop-up window ("#32768") with mouse and keyboard.
#include "ControlsInternal.h"
#include "tav/controls.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace tav::controls {
namespace {

struct MItem {
  UINT type = MFT_STRING;  // MFT_* bits
  UINT state = 0;          // MFS_* bits
  UINT id = 0;
  HMENU sub = nullptr;
  u16 text;
  ULONG_PTR data = 0;
  HBITMAP checked = nullptr, unchecked = nullptr, bitmap = nullptr;
};

struct Menu {
  std::vector<MItem> items;
  bool popup = false;
};

struct Table {
  std::recursive_mutex m;
  std::map<HMENU, std::unique_ptr<Menu>> menus;
  uintptr_t next = 0x6D000000;
};

Table& Menus() {
  static Table* t = new Table;
  return *t;
}

Menu* Get(HMENU h) {
  auto& t = Menus();
  auto it = t.menus.find(h);
  return it == t.menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup) {
  auto& t = Menus();
  std::lock_guard<std::recursive_mutex> l(t.m);
  t.next += 4;
  HMENU h = reinterpret_cast<HMENU>(t.next);
  auto m = std::make_unique<Menu>();
  m->popup = popup;
  t.menus[h] = std::move(m);
  return h;
}

// The item named by pos (MF_BYPOSITION) or by command id, searching sub-menus.
MItem* Find(HMENU h, UINT pos, UINT flags, Menu** owner = nullptr, int* index = nullptr) {
  Menu* m = Get(h);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (pos >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    if (index) *index = static_cast<int>(pos);
    return &m->items[pos];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MItem& it = m->items[i];
    if (!it.sub && it.id == pos) {
      if (owner) *owner = m;
      if (index) *index = static_cast<int>(i);
      return &it;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MItem& it = m->items[i];
    if (it.sub)
      if (MItem* f = Find(it.sub, pos, flags, owner, index)) return f;
    // A pop-up item also answers to its own id (its menu handle).
    if (it.sub && reinterpret_cast<UINT_PTR>(it.sub) == pos) {
      if (owner) *owner = m;
      if (index) *index = static_cast<int>(i);
      return &it;
    }
  }
  return nullptr;
}

MItem FromFlags(UINT flags, UINT_PTR id, LPCWSTR text) {
  MItem it;
  if (flags & MF_SEPARATOR) it.type |= MFT_SEPARATOR;
  if (flags & MF_BITMAP) {
    it.type |= MFT_BITMAP;
    it.bitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(text));
  }
  if (flags & MF_OWNERDRAW) {
    it.type |= MFT_OWNERDRAW;
    it.data = reinterpret_cast<ULONG_PTR>(text);
  }
  if (flags & MF_MENUBREAK) it.type |= MFT_MENUBREAK;
  if (flags & MF_MENUBARBREAK) it.type |= MFT_MENUBARBREAK;
  if (flags & MF_RIGHTJUSTIFY) it.type |= MFT_RIGHTJUSTIFY;
  if (flags & MF_GRAYED) it.state |= MFS_GRAYED;
  if (flags & MF_DISABLED) it.state |= MFS_GRAYED;
  if (flags & MF_CHECKED) it.state |= MFS_CHECKED;
  if (flags & MF_POPUP) it.sub = reinterpret_cast<HMENU>(id);
  else it.id = static_cast<UINT>(id);
  if (!(flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) && text) it.text = text;
  return it;
}

HMENU Build(const std::vector<MenuItemTemplate>& items, bool popup) {
  HMENU h = NewMenu(popup);
  for (auto& t : items) {
    if (t.IsPopup()) {
      HMENU sub = Build(t.items, true);
      AppendMenuW(h, MF_POPUP | (t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP)),
                  reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
    } else if (t.IsSeparator()) {
      AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(h, t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP), t.id,
                  t.text.c_str());
    }
  }
  return h;
}

// ---- tracking ----

constexpr int kItemHeight = 22, kSeparatorHeight = 7, kTextLeft = 24, kArrowRoom = 20;

std::mutex g_hookMutex;
PopupMenuHook g_hook;

struct Popup;

struct Track {
  HWND owner = nullptr;
  UINT flags = 0;
  std::vector<Popup*> stack;  // open pop-ups, the first is the root
  bool done = false;
  UINT result = 0;
  bool system = false;  // the window menu: notifications say so
};

struct Popup {
  HMENU menu = nullptr;
  HWND hwnd = nullptr;
  int hot = -1;
  Track* track = nullptr;
  std::vector<RECT> rects;
};

thread_local Track* t_track = nullptr;

bool Selectable(const MItem& it) { return !(it.type & MFT_SEPARATOR) && !(it.state & MFS_GRAYED); }

// The text and its accelerator part (after a tab).
std::pair<u16, u16> Split(const u16& s) {
  size_t tab = s.find(u'\t');
  if (tab == u16::npos) return {s, u16()};
  return {s.substr(0, tab), s.substr(tab + 1)};
}

void Layout(Popup* p, SIZE* size) {
  Menu* m = Get(p->menu);
  p->rects.clear();
  MeasureDC dc(nullptr, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  int width = 80, accel = 0;
  for (auto& it : m->items) {
    auto [t, a] = Split(it.text);
    width = std::max(width, TextWidth(dc.dc(), t));
    accel = std::max(accel, TextWidth(dc.dc(), a));
  }
  int total = kTextLeft + width + (accel ? accel + 16 : 0) + kArrowRoom;
  int y = 2;
  for (auto& it : m->items) {
    int hgt = (it.type & MFT_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    p->rects.push_back(RECT{2, y, total - 2, y + hgt});
    y += hgt;
  }
  *size = SIZE{total, y + 2};
}

void PaintPopup(Popup* p, HDC dc) {
  Menu* m = Get(p->menu);
  if (!m) return;
  RECT rc;
  GetClientRect(p->hwnd, &rc);
  FillSolid(dc, rc, GetSysColor(COLOR_MENU));
  FrameSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  for (size_t i = 0; i < m->items.size() && i < p->rects.size(); ++i) {
    const MItem& it = m->items[i];
    RECT r = p->rects[i];
    if (it.type & MFT_SEPARATOR) {
      int y = (r.top + r.bottom) / 2;
      FillSolid(dc, RECT{r.left + 2, y, r.right - 2, y + 1}, GetSysColor(COLOR_BTNSHADOW));
      continue;
    }
    bool hot = static_cast<int>(i) == p->hot;
    bool grayed = it.state & MFS_GRAYED;
    if (hot) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF ink = grayed ? GetSysColor(COLOR_GRAYTEXT) : hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
    if (it.type & MFT_OWNERDRAW) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_MENU;
      dis.itemID = it.id;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (hot ? ODS_SELECTED : 0) | (grayed ? ODS_GRAYED : 0) | ((it.state & MFS_CHECKED) ? ODS_CHECKED : 0);
      dis.hwndItem = reinterpret_cast<HWND>(p->menu);
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = it.data;
      if (p->track->owner) SendMessageW(p->track->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (it.state & MFS_CHECKED) {
      int cx = r.left + 10, cy = (r.top + r.bottom) / 2;
      if (it.type & MFT_RADIOCHECK) FillSolid(dc, RECT{cx - 3, cy - 3, cx + 3, cy + 3}, ink);
      else
        for (int k = 0; k < 3; ++k) {
          FillSolid(dc, RECT{cx - 4 + k, cy - 1 + k, cx - 3 + k, cy + 1 + k}, ink);
          FillSolid(dc, RECT{cx - 1 + k, cy + 1 - k, cx + k, cy + 3 - k}, ink);
          FillSolid(dc, RECT{cx + 2 + k, cy - 2 - k, cx + 3 + k, cy - k}, ink);
        }
    }
    auto [t, a] = Split(it.text);
    RECT tr{r.left + kTextLeft, r.top, r.right - kArrowRoom, r.bottom};
    UINT fmt = DT_SINGLELINE | DT_VCENTER;
    if (it.state & MFS_DEFAULT) {
      LOGFONTW lf{};
      GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
      lf.lfWeight = FW_BOLD;
      HFONT bold = CreateFontIndirectW(&lf);
      HGDIOBJ prev = SelectObject(dc, bold);
      DrawTextIn(dc, t, tr, fmt | DT_LEFT, ink);
      SelectObject(dc, prev);
      DeleteObject(bold);
    } else {
      DrawTextIn(dc, t, tr, fmt | DT_LEFT, ink);
    }
    if (!a.empty()) DrawTextIn(dc, a, tr, fmt | DT_RIGHT, ink);
    if (it.sub) {
      int cx = r.right - 10, cy = (r.top + r.bottom) / 2;
      for (int k = 0; k < 4; ++k) FillSolid(dc, RECT{cx - 2 + k, cy - 3 + k, cx - 1 + k, cy + 4 - k}, ink);
    }
  }
  SelectObject(dc, old);
}

LRESULT CALLBACK PopupProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto* p = reinterpret_cast<Popup*>(GetWindowLongPtrW(h, 0));
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
      break;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (p) PaintPopup(p, dc);
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

void RegisterPopupClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = PopupProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = u"#32768";
  RegisterClassExW(&wc);
}

Popup* Open(Track* tr, HMENU menu, POINT at, UINT flags, int index) {
  if (tr->owner && !(tr->flags & TPM_NONOTIFY))
    SendMessageW(tr->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(index, tr->system && tr->stack.empty() ? TRUE : FALSE));
  if (!Get(menu)) return nullptr;
  auto* p = new Popup;
  p->menu = menu;
  p->track = tr;
  SIZE size;
  Layout(p, &size);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = at.x, y = at.y;
  if (flags & TPM_RIGHTALIGN) x -= size.cx;
  else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
  // Kept on the screen's work area.
  if (x + size.cx > work.right) x = work.right - size.cx;
  if (y + size.cy > work.bottom) y = std::max(static_cast<int>(work.top), y - size.cy);
  x = std::max(x, static_cast<int>(work.left));
  y = std::max(y, static_cast<int>(work.top));
  p->hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"#32768", u"", WS_POPUP, x, y,
                            size.cx, size.cy, tr->owner, nullptr, nullptr, p);
  if (!p->hwnd) {
    delete p;
    return nullptr;
  }
  ShowWindow(p->hwnd, SW_SHOWNA);
  tr->stack.push_back(p);
  PopupMenuHook hook;
  {
    std::lock_guard<std::mutex> l(g_hookMutex);
    hook = g_hook;
  }
  if (hook) hook(p->hwnd, menu);
  return p;
}

void CloseFrom(Track* tr, size_t level) {
  while (tr->stack.size() > level) {
    Popup* p = tr->stack.back();
    tr->stack.pop_back();
    if (tr->owner && !(tr->flags & TPM_NONOTIFY) && IsWindow(tr->owner))
      SendMessageW(tr->owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(p->menu), 0);
    DestroyWindow(p->hwnd);
    delete p;
  }
}

void SetHot(Popup* p, int i) {
  if (p->hot == i) return;
  p->hot = i;
  InvalidateRect(p->hwnd, nullptr, FALSE);
  Menu* m = Get(p->menu);
  if (m && i >= 0 && p->track->owner && !(p->track->flags & TPM_NONOTIFY)) {
    const MItem& it = m->items[static_cast<size_t>(i)];
    UINT f = (it.sub ? MF_POPUP : 0) | ((it.state & MFS_GRAYED) ? MF_GRAYED : 0) | ((it.state & MFS_CHECKED) ? MF_CHECKED : 0) | MF_HILITE |
             (p->track->system ? MF_SYSMENU : 0);
    SendMessageW(p->track->owner, WM_MENUSELECT, MAKEWPARAM(it.sub ? static_cast<UINT>(i) : it.id, f),
                 reinterpret_cast<LPARAM>(p->menu));
  }
}

void OpenSub(Track* tr, size_t level, int i) {
  Popup* p = tr->stack[level];
  Menu* m = Get(p->menu);
  if (!m || i < 0 || !m->items[static_cast<size_t>(i)].sub || !Selectable(m->items[static_cast<size_t>(i)])) return;
  if (tr->stack.size() > level + 1 && tr->stack[level + 1]->menu == m->items[static_cast<size_t>(i)].sub) return;
  CloseFrom(tr, level + 1);
  RECT wr;
  GetWindowRect(p->hwnd, &wr);
  RECT r = p->rects[static_cast<size_t>(i)];
  Open(tr, m->items[static_cast<size_t>(i)].sub, POINT{wr.right - 2, wr.top + r.top - 2}, 0, i);
}

void Choose(Track* tr, Popup* p, int i) {
  Menu* m = Get(p->menu);
  if (!m || i < 0) return;
  const MItem& it = m->items[static_cast<size_t>(i)];
  if (!Selectable(it)) return;
  if (it.sub) {
    for (size_t k = 0; k < tr->stack.size(); ++k)
      if (tr->stack[k] == p) OpenSub(tr, k, i);
    if (tr->stack.back() != p && Get(tr->stack.back()->menu)) {
      Popup* sub = tr->stack.back();
      for (size_t k = 0; k < Get(sub->menu)->items.size(); ++k)
        if (Selectable(Get(sub->menu)->items[k])) {
          SetHot(sub, static_cast<int>(k));
          break;
        }
    }
    return;
  }
  tr->done = true;
  tr->result = it.id;
}

// The pop-up and item under a screen point.
bool ItemAt(Track* tr, POINT s, size_t* level, int* item) {
  for (size_t k = tr->stack.size(); k-- > 0;) {
    Popup* p = tr->stack[k];
    RECT wr;
    GetWindowRect(p->hwnd, &wr);
    if (!PtInRect(&wr, s)) continue;
    *level = k;
    *item = -1;
    POINT c{s.x - wr.left, s.y - wr.top};
    for (size_t i = 0; i < p->rects.size(); ++i)
      if (PtInRect(&p->rects[i], c)) *item = static_cast<int>(i);
    return true;
  }
  return false;
}

int NextSelectable(Menu* m, int from, int dir) {
  int n = static_cast<int>(m->items.size());
  if (n == 0) return -1;
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = (i + dir + n) % n;
    if (i < 0) i = n - 1;
    if (!(m->items[static_cast<size_t>(i)].type & MFT_SEPARATOR)) return i;
  }
  return -1;
}

void Key(Track* tr, WPARAM vk) {
  Popup* p = tr->stack.back();
  Menu* m = Get(p->menu);
  if (!m) {
    tr->done = true;
    return;
  }
  switch (vk) {
    case VK_ESCAPE:
      if (tr->stack.size() > 1) CloseFrom(tr, tr->stack.size() - 1);
      else tr->done = true;
      break;
    case VK_UP: SetHot(p, NextSelectable(m, p->hot < 0 ? 0 : p->hot, -1)); break;
    case VK_DOWN: SetHot(p, NextSelectable(m, p->hot < 0 ? -1 : p->hot, 1)); break;
    case VK_RIGHT:
      if (p->hot >= 0 && m->items[static_cast<size_t>(p->hot)].sub) Choose(tr, p, p->hot);
      break;
    case VK_LEFT:
      if (tr->stack.size() > 1) CloseFrom(tr, tr->stack.size() - 1);
      break;
    case VK_RETURN:
    case VK_SPACE:
      if (p->hot >= 0) Choose(tr, p, p->hot);
      break;
  }
}

void Char(Track* tr, WCHAR c) {
  Popup* p = tr->stack.back();
  Menu* m = Get(p->menu);
  if (!m) return;
  auto up = [](WCHAR x) { return (x >= u'a' && x <= u'z') ? static_cast<WCHAR>(x - 32) : x; };
  std::vector<int> hits;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const u16& t = m->items[i].text;
    size_t amp = t.find(u'&');
    while (amp != u16::npos && amp + 1 < t.size() && t[amp + 1] == u'&') amp = t.find(u'&', amp + 2);
    if (amp != u16::npos && amp + 1 < t.size() && up(t[amp + 1]) == up(c) && Selectable(m->items[i]))
      hits.push_back(static_cast<int>(i));
  }
  if (hits.size() == 1) {
    SetHot(p, hits[0]);
    Choose(tr, p, hits[0]);
  } else if (!hits.empty()) {
    auto it = std::upper_bound(hits.begin(), hits.end(), p->hot);
    SetHot(p, it == hits.end() ? hits[0] : *it);
  }
}

UINT RunTrack(HMENU menu, UINT flags, int x, int y, HWND owner, bool system = false) {
  if (t_track) return 0;  // one menu at a time per thread
  static bool registered = (RegisterPopupClass(), true);
  (void)registered;
  Track tr;
  tr.owner = owner;
  tr.flags = flags;
  tr.system = system;
  t_track = &tr;
  if (owner && !(flags & TPM_NONOTIFY)) {
    SendMessageW(owner, WM_ENTERMENULOOP, system ? FALSE : TRUE, 0);
    if (system) SendMessageW(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  }
  Popup* root = Open(&tr, menu, POINT{x, y}, flags, 0);
  if (!root) {
    t_track = nullptr;
    return 0;
  }
  HWND capture = root->hwnd;
  SetCapture(capture);
  bool rightButton = flags & TPM_RIGHTBUTTON;
  MSG m;
  while (!tr.done) {
    if (tr.stack.empty() || !IsWindow(tr.stack.front()->hwnd)) break;
    if (GetCapture() != capture) {
      if (GetCapture() != nullptr) break;  // someone else took the mouse
      SetCapture(capture);
    }
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    bool mouse = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
    if (mouse) {
      POINT s;
      GetCursorPos(&s);
      size_t level = 0;
      int item = -1;
      bool inside = ItemAt(&tr, s, &level, &item);
      switch (m.message) {
        case WM_MOUSEMOVE:
          if (inside) {
            SetHot(tr.stack[level], item);
            if (item >= 0 && Get(tr.stack[level]->menu) && Get(tr.stack[level]->menu)->items[static_cast<size_t>(item)].sub)
              OpenSub(&tr, level, item);
            else if (item >= 0)
              CloseFrom(&tr, level + 1);
          }
          break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
          if (!inside) tr.done = true;  // a click elsewhere ends the menu without a command
          break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
          if (m.message == WM_RBUTTONUP && !rightButton) break;
          if (inside && item >= 0) Choose(&tr, tr.stack[level], item);
          break;
      }
      continue;
    }
    switch (m.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: Key(&tr, m.wParam); continue;
      case WM_CHAR:
      case WM_SYSCHAR: Char(&tr, static_cast<WCHAR>(m.wParam)); continue;
      case WM_KEYUP:
      case WM_SYSKEYUP: continue;
    }
    if (m.message == WM_NULL && m.hwnd == nullptr && m.wParam == 0x454E44) break;  // EndMenu
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (GetCapture() == capture) ReleaseCapture();
  CloseFrom(&tr, 0);
  t_track = nullptr;
  if (owner && !(flags & TPM_NONOTIFY) && IsWindow(owner)) SendMessageW(owner, WM_EXITMENULOOP, system ? FALSE : TRUE, 0);
  return tr.result;
}

}  // namespace

void RegisterMenuClass() { RegisterPopupClass(); }

}  // namespace tav::controls

UINT tav::TrackWindowMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
  if (!IsMenu(menu)) return 0;
  return tav::controls::RunTrack(menu, flags & ~TPM_RETURNCMD, x, y, owner, true);
}

void tav::SetPopupMenuHook(PopupMenuHook hook) {
  std::lock_guard<std::mutex> l(tav::controls::g_hookMutex);
  tav::controls::g_hook = std::move(hook);
}

using namespace tav::controls;

extern "C" {

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  auto& t = Menus();
  std::lock_guard<std::recursive_mutex> l(t.m);
  Menu* m = Get(menu);
  if (!m) {
    SetLastError(1401 /* ERROR_INVALID_MENU_HANDLE */);
    return FALSE;
  }
  std::vector<HMENU> subs;
  for (auto& it : m->items)
    if (it.sub) subs.push_back(it.sub);
  t.menus.erase(menu);
  for (HMENU s : subs) DestroyMenu(s);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  return Get(menu) != nullptr;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* m = Get(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* m = Get(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
  const MItem& it = m->items[static_cast<size_t>(pos)];
  return it.sub ? static_cast<UINT>(-1) : it.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* m = Get(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return nullptr;
  return m->items[static_cast<size_t>(pos)].sub;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  MItem* it = Find(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT s = 0;
  if (it->state & MFS_GRAYED) s |= MF_GRAYED;
  if (it->state & MFS_CHECKED) s |= MF_CHECKED;
  if (it->state & MFS_DEFAULT) s |= MF_DEFAULT;
  if (it->type & MFT_SEPARATOR) s |= MF_SEPARATOR;
  if (it->type & MFT_OWNERDRAW) s |= MF_OWNERDRAW;
  if (it->type & MFT_BITMAP) s |= MF_BITMAP;
  if (it->type & MFT_MENUBREAK) s |= MF_MENUBREAK;
  if (it->sub) s |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(it->sub)) << 8);
  return s;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buf, int max, UINT flags) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  MItem* it = Find(menu, item, flags);
  if (!it) return 0;
  if (!buf || max <= 0) return static_cast<int>(it->text.size());
  int n = std::min(max - 1, static_cast<int>(it->text.size()));
  std::copy_n(it->text.data(), n, buf);
  buf[n] = 0;
  return n;
}

BOOL InsertMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR text) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* m = Get(menu);
  if (!m) return FALSE;
  Menu* owner = m;
  size_t at = m->items.size();
  if (pos != static_cast<UINT>(-1)) {
    if (flags & MF_BYPOSITION) {
      at = std::min<size_t>(pos, m->items.size());
    } else {
      int index = -1;
      if (!Find(menu, pos, MF_BYCOMMAND, &owner, &index)) return FALSE;
      at = static_cast<size_t>(index);
    }
  }
  owner->items.insert(owner->items.begin() + static_cast<long>(at), FromFlags(flags, id, text));
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* m = Get(menu);
  if (!m) return FALSE;
  m->items.push_back(FromFlags(flags, id, text));
  return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR text) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  MItem* it = Find(menu, pos, flags);
  if (!it) return FALSE;
  HMENU oldSub = it->sub;
  MItem n = FromFlags(flags, id, text);
  n.data = (flags & MF_OWNERDRAW) ? n.data : it->data;
  *it = n;
  // A replaced pop-up is destroyed with its items, as the system does.
  if (oldSub && oldSub != it->sub) DestroyMenu(oldSub);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* owner = nullptr;
  int index = -1;
  if (!Find(menu, pos, flags, &owner, &index)) return FALSE;
  owner->items.erase(owner->items.begin() + index);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* owner = nullptr;
  int index = -1;
  MItem* it = Find(menu, pos, flags, &owner, &index);
  if (!it) return FALSE;
  HMENU sub = it->sub;
  owner->items.erase(owner->items.begin() + index);
  if (sub) DestroyMenu(sub);
  return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  MItem* it = Find(menu, item, enable);
  if (!it) return -1;
  UINT old = (it->state & MFS_GRAYED) ? MF_GRAYED : MF_ENABLED;
  if (enable & (MF_GRAYED | MF_DISABLED)) it->state |= MFS_GRAYED;
  else it->state &= ~MFS_GRAYED;
  return static_cast<BOOL>(old);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  MItem* it = Find(menu, item, check);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = (it->state & MFS_CHECKED) ? MF_CHECKED : MF_UNCHECKED;
  if (check & MF_CHECKED) it->state |= MFS_CHECKED;
  else it->state &= ~MFS_CHECKED;
  return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  bool found = false;
  if (flags & MF_BYPOSITION) {
    Menu* m = Get(menu);
    if (!m) return FALSE;
    for (UINT i = first; i <= last && i < m->items.size(); ++i) {
      MItem& it = m->items[i];
      if (i == check) {
        it.state |= MFS_CHECKED;
        it.type |= MFT_RADIOCHECK;
        found = true;
      } else {
        it.state &= ~MFS_CHECKED;
      }
    }
    return found;
  }
  for (UINT id = first; id <= last; ++id) {
    MItem* it = Find(menu, id, MF_BYCOMMAND);
    if (!it) continue;
    if (id == check) {
      it->state |= MFS_CHECKED;
      it->type |= MFT_RADIOCHECK;
      found = true;
    } else {
      it->state &= ~MFS_CHECKED;
    }
  }
  return found;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* m = Get(menu);
  if (!m) return FALSE;
  for (auto& it : m->items) it.state &= ~MFS_DEFAULT;
  if (item == static_cast<UINT>(-1)) return TRUE;
  MItem* it = Find(menu, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  it->state |= MFS_DEFAULT;
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPos, UINT) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  Menu* m = Get(menu);
  if (!m) return static_cast<UINT>(-1);
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].state & MFS_DEFAULT) return byPos ? static_cast<UINT>(i) : m->items[i].id;
  return static_cast<UINT>(-1);
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, LPMENUITEMINFOW info) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  if (!info) return FALSE;
  MItem* it = Find(menu, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it->type;
  if (info->fMask & MIIM_STATE) info->fState = it->state;
  if (info->fMask & MIIM_ID) info->wID = it->sub ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(it->sub)) : it->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->sub;
  if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it->checked;
    info->hbmpUnchecked = it->unchecked;
  }
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = it->bitmap;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    if (info->dwTypeData && info->cch > 0) {
      UINT n = std::min<UINT>(info->cch - 1, static_cast<UINT>(it->text.size()));
      std::copy_n(it->text.data(), n, info->dwTypeData);
      info->dwTypeData[n] = 0;
      info->cch = n;
    } else {
      info->cch = static_cast<UINT>(it->text.size());
    }
  }
  return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, LPCMENUITEMINFOW info) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  if (!info) return FALSE;
  MItem* it = Find(menu, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) it->type = info->fType;
  if (info->fMask & MIIM_STATE) it->state = info->fState;
  if (info->fMask & MIIM_ID) it->id = info->wID;
  if (info->fMask & MIIM_SUBMENU) it->sub = info->hSubMenu;
  if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
  if (info->fMask & MIIM_CHECKMARKS) {
    it->checked = info->hbmpChecked;
    it->unchecked = info->hbmpUnchecked;
  }
  if (info->fMask & MIIM_BITMAP) it->bitmap = info->hbmpItem;
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData && !(it->type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)))
    it->text = info->dwTypeData;
  return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPos, LPCMENUITEMINFOW info) {
  if (!info) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> l(Menus().m);
    Menu* m = Get(menu);
    if (!m) return FALSE;
    Menu* owner = m;
    size_t at = m->items.size();
    if (byPos) at = std::min<size_t>(item, m->items.size());
    else {
      int index = -1;
      if (Find(menu, item, MF_BYCOMMAND, &owner, &index)) at = static_cast<size_t>(index);
    }
    owner->items.insert(owner->items.begin() + static_cast<long>(at), MItem{});
    MENUITEMINFOW all = *info;
    LPCMENUITEMINFOW p = &all;
    MItem& it = owner->items[at];
    if (p->fMask & (MIIM_TYPE | MIIM_FTYPE)) it.type = p->fType;
    if (p->fMask & MIIM_STATE) it.state = p->fState;
    if (p->fMask & MIIM_ID) it.id = p->wID;
    if (p->fMask & MIIM_SUBMENU) it.sub = p->hSubMenu;
    if (p->fMask & MIIM_DATA) it.data = p->dwItemData;
    if ((p->fMask & (MIIM_STRING | MIIM_TYPE)) && p->dwTypeData && !(it.type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)))
      it.text = p->dwTypeData;
  }
  return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT pos, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  std::lock_guard<std::recursive_mutex> l(Menus().m);
  MItem* it = Find(menu, pos, flags);
  if (!it) return FALSE;
  it->unchecked = unchecked;
  it->checked = checked;
  return TRUE;
}

HMENU LoadMenuIndirectW(const void* menuTemplate) {
  if (!menuTemplate) return nullptr;
  tav::MenuTemplate t;
  // The template's own end marks tell where it stops.
  if (!tav::ParseMenuTemplate(menuTemplate, 1 << 20, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Build(t.items, false);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  if (!IsMenu(menu)) {
    SetLastError(1401 /* ERROR_INVALID_MENU_HANDLE */);
    return FALSE;
  }
  UINT cmd = RunTrack(menu, flags, x, y, owner);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
  if (cmd && owner && IsWindow(owner)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  if (!t_track) return FALSE;
  t_track->done = true;
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0x454E44, 0);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) { return IsWindow(hwnd); }

}  // extern "C"
