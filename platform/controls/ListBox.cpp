// The "ListBox" class (and "ComboLBox", the drop-down list of combo boxes):
// strings with item data, single, multiple and extended selection, sorting,
// owner draw, scrolling, keyboard and mouse selection.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

struct Item {
  u16 text;
  ULONG_PTR data = 0;
  bool selected = false;
};

struct ListBox {
  std::vector<Item> items;
  int cur = -1;     // single selection: the selected item; multiple: the caret
  int anchor = -1;
  int top = 0;
  int itemHeight = 0;
  bool tracking = false;
  bool comboList = false;
  HWND combo = nullptr;
};

ListBox* L(HWND h) { return StateOf<ListBox>(h); }
DWORD St(HWND h) { return StyleOf(h); }
bool MultiSel(HWND h) { return St(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool OwnerDraw(HWND h) { return St(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
bool HasStrings(HWND h) { return !OwnerDraw(h) || (St(h) & LBS_HASSTRINGS); }
int Count(ListBox* l) { return static_cast<int>(l->items.size()); }

void Notify(HWND h, ListBox* l, UINT code) {
  if (l->comboList) return;
  if (!(St(h) & LBS_NOTIFY)) return;
  NotifyCommand(h, code);
}

int ItemHeight(HWND h, ListBox* l) {
  if (l->itemHeight > 0) return l->itemHeight;
  int lh = LineHeight(MeasureDC(h).dc());
  if (OwnerDraw(h)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = l->comboList ? ODT_COMBOBOX : ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(l->comboList ? l->combo : h));
    mis.itemHeight = static_cast<UINT>(lh);
    HWND target = l->comboList ? GetParent(l->combo) : GetParent(h);
    if (target) SendMessageW(target, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    lh = static_cast<int>(mis.itemHeight);
  }
  l->itemHeight = std::max(1, lh);
  return l->itemHeight;
}

int PageSize(HWND h, ListBox* l) {
  RECT rc;
  GetClientRect(h, &rc);
  return std::max(1, static_cast<int>(rc.bottom / ItemHeight(h, l)));
}

void UpdateScroll(HWND h, ListBox* l) {
  int page = PageSize(h, l);
  l->top = std::clamp(l->top, 0, std::max(0, Count(l) - page));
  if (St(h) & WS_VSCROLL) SetBar(h, SB_VERT, 0, std::max(0, Count(l) - 1), page, l->top);
}

void EnsureVisible(HWND h, ListBox* l, int i) {
  if (i < 0) return;
  int page = PageSize(h, l);
  if (i < l->top) l->top = i;
  else if (i >= l->top + page) l->top = i - page + 1;
  UpdateScroll(h, l);
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

bool Selected(HWND h, ListBox* l, int i) { return MultiSel(h) ? l->items[static_cast<size_t>(i)].selected : i == l->cur; }

void PaintItem(HWND h, ListBox* l, HDC dc, int i, const RECT& r, bool focus) {
  bool sel = Selected(h, l, i);
  if (OwnerDraw(h)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = l->comboList ? ODT_COMBOBOX : ODT_LISTBOX;
    HWND ctl = l->comboList ? l->combo : h;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(ctl));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    if (sel) dis.itemState |= ODS_SELECTED;
    if (focus && i == l->cur) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = ctl;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = l->items[static_cast<size_t>(i)].data;
    HWND target = GetParent(ctl);
    if (target) SendMessageW(target, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (sel) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
  RECT tr = r;
  tr.left += 2;
  COLORREF c = !IsWindowEnabled(h) ? GetSysColor(COLOR_GRAYTEXT)
                                   : sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(dc);
  UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (St(h) & LBS_USETABSTOPS) fmt |= DT_EXPANDTABS;
  DrawTextIn(dc, l->items[static_cast<size_t>(i)].text, tr, fmt, c);
  if (focus && i == l->cur && MultiSel(h)) DrawFocusRect(dc, &r);
}

void Paint(HWND h, HDC dc) {
  ListBox* l = L(h);
  RECT rc;
  GetClientRect(h, &rc);
  HBRUSH br = CtlColor(l->comboList ? l->combo : h, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &rc, br ? br : GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  int ih = ItemHeight(h, l);
  bool focus = GetFocus() == h || l->comboList;
  for (int i = l->top, y = 0; i < Count(l) && y < rc.bottom; ++i, y += ih) PaintItem(h, l, dc, i, RECT{0, y, rc.right, y + ih}, focus);
  SelectObject(dc, oldFont);
}

int Insert(HWND h, ListBox* l, int at, LPCWSTR s, LPARAM raw, bool sorted) {
  Item it;
  if (HasStrings(h)) it.text = s ? s : u"";
  else it.data = static_cast<ULONG_PTR>(raw);
  if (sorted && HasStrings(h)) {
    at = 0;
    while (at < Count(l) && CompareText(l->items[static_cast<size_t>(at)].text, it.text) <= 0) ++at;
  }
  if (at < 0 || at > Count(l)) at = Count(l);
  l->items.insert(l->items.begin() + at, it);
  if (l->cur >= at) ++l->cur;
  if (l->anchor >= at) ++l->anchor;
  UpdateScroll(h, l);
  Redraw(h);
  return at;
}

void SendDeleteItem(HWND h, ListBox* l, int i) {
  if (!OwnerDraw(h) && !(l->items[static_cast<size_t>(i)].data)) return;
  if (!OwnerDraw(h)) return;
  DELETEITEMSTRUCT d{};
  HWND ctl = l->comboList ? l->combo : h;
  d.CtlType = l->comboList ? ODT_COMBOBOX : ODT_LISTBOX;
  d.CtlID = static_cast<UINT>(GetDlgCtrlID(ctl));
  d.itemID = static_cast<UINT>(i);
  d.hwndItem = ctl;
  d.itemData = l->items[static_cast<size_t>(i)].data;
  if (HWND p = GetParent(ctl)) SendMessageW(p, WM_DELETEITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

int Find(ListBox* l, int start, LPCWSTR s, bool exact) {
  if (!s) return LB_ERR;
  u16 key(s);
  int n = Count(l);
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (start < 0) i = k - 1;
    const u16& t = l->items[static_cast<size_t>(i)].text;
    if (exact ? CompareText(t, key) == 0 : (t.size() >= key.size() && CompareText(t.substr(0, key.size()), key) == 0))
      return i;
  }
  return LB_ERR;
}

// Makes i the current item as the user does: selects it (single) or moves the
// caret and selects the range from the anchor (extended).
void UserSelect(HWND h, ListBox* l, int i, bool shift, bool ctrl, bool toggle) {
  if (i < 0 || i >= Count(l)) return;
  if (!MultiSel(h)) {
    if (l->cur == i) {
      EnsureVisible(h, l, i);
      return;
    }
    l->cur = i;
    EnsureVisible(h, l, i);
    Redraw(h);
    Notify(h, l, LBN_SELCHANGE);
    return;
  }
  bool extended = St(h) & LBS_EXTENDEDSEL;
  if (!extended || toggle) {
    if (toggle || !extended) l->items[static_cast<size_t>(i)].selected = !l->items[static_cast<size_t>(i)].selected;
    l->anchor = i;
  } else if (shift) {
    if (l->anchor < 0) l->anchor = i;
    if (!ctrl)
      for (auto& it : l->items) it.selected = false;
    for (int k = std::min(l->anchor, i); k <= std::max(l->anchor, i); ++k) l->items[static_cast<size_t>(k)].selected = true;
  } else {
    for (auto& it : l->items) it.selected = false;
    l->items[static_cast<size_t>(i)].selected = true;
    l->anchor = i;
  }
  l->cur = i;
  EnsureVisible(h, l, i);
  Redraw(h);
  Notify(h, l, LBN_SELCHANGE);
}

int ItemFromPoint(HWND h, ListBox* l, POINT p) {
  int i = l->top + p.y / ItemHeight(h, l);
  return (p.y >= 0 && i < Count(l)) ? i : -1;
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l_) {
  ListBox* l = L(h);
  if (!l && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l_);
  switch (msg) {
    case WM_NCCREATE: {
      l = Attach<ListBox>(h);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(l_);
      if (cs->style & LBS_COMBOBOX) {
        l->comboList = true;
        l->combo = reinterpret_cast<HWND>(cs->lpCreateParams);
      }
      break;
    }
    case WM_NCDESTROY:
      FreeWindowScrollBars(h);
      Detach<ListBox>(h);
      break;
    case WM_NCCALCSIZE: return FlatNcCalcSize(h, w, l_);
    case WM_NCPAINT: PaintFlatBorder(h); return 0;
    case WM_NCLBUTTONDOWN:
      if (TrackWindowScrollBar(h, static_cast<int>(w), POINT{GET_X_LPARAM(l_), GET_Y_LPARAM(l_)})) return 0;
      break;
    case WM_NCHITTEST: {
      // The drop-down list holds the capture: everything outside is "elsewhere".
      break;
    }
    case WM_VSCROLL: {
      int page = PageSize(h, l), top = l->top;
      switch (LOWORD(w)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          GetScrollInfo(h, SB_VERT, &si);
          top = si.nTrackPos;
          break;
        }
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = Count(l); break;
      }
      l->top = top;
      UpdateScroll(h, l);
      Redraw(h);
      return 0;
    }
    case WM_MOUSEWHEEL:
      l->top -= GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3;
      UpdateScroll(h, l);
      Redraw(h);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE: UpdateScroll(h, l); break;
    case WM_SETFONT:
      DefWindowProcW(h, msg, w, l_);
      if (!OwnerDraw(h)) l->itemHeight = 0;
      UpdateScroll(h, l);
      if (l_) Redraw(h);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ENABLE: Redraw(h); return 0;
    case WM_SETFOCUS: Redraw(h); Notify(h, l, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: Redraw(h); Notify(h, l, LBN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(l_), GET_Y_LPARAM(l_)};
      if (l->comboList) {
        RECT rc;
        GetClientRect(h, &rc);
        if (!PtInRect(&rc, p)) {
          SendMessageW(l->combo, kMsgComboListDone, FALSE, 0);
          return 0;
        }
        l->tracking = true;
        int i = ItemFromPoint(h, l, p);
        if (i >= 0) {
          l->cur = i;
          Redraw(h);
        }
        return 0;
      }
      if (GetFocus() != h) SetFocus(h);
      if (!IsWindow(h)) return 0;
      int i = ItemFromPoint(h, l, p);
      if (i >= 0 && !(St(h) & LBS_NOSEL)) UserSelect(h, l, i, w & MK_SHIFT, w & MK_CONTROL, (w & MK_CONTROL) && !(w & MK_SHIFT));
      l->tracking = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(l_), GET_Y_LPARAM(l_)};
      int i = ItemFromPoint(h, l, p);
      if (l->comboList) {
        RECT rc;
        GetClientRect(h, &rc);
        if (i >= 0 && PtInRect(&rc, p) && i != l->cur) {
          l->cur = i;
          Redraw(h);
        }
        return 0;
      }
      if (l->tracking && (w & MK_LBUTTON) && i >= 0 && i != l->cur && !MultiSel(h)) UserSelect(h, l, i, false, false, false);
      return 0;
    }
    case WM_LBUTTONUP:
      if (l->comboList) {
        RECT rc;
        GetClientRect(h, &rc);
        POINT p{GET_X_LPARAM(l_), GET_Y_LPARAM(l_)};
        if (l->tracking && PtInRect(&rc, p)) SendMessageW(l->combo, kMsgComboListDone, TRUE, 0);
        l->tracking = false;
        return 0;
      }
      if (l->tracking) {
        l->tracking = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED: l->tracking = false; return 0;
    case WM_LBUTTONDBLCLK: {
      if (l->comboList) return 0;
      int i = ItemFromPoint(h, l, POINT{GET_X_LPARAM(l_), GET_Y_LPARAM(l_)});
      if (i >= 0 && !MultiSel(h)) UserSelect(h, l, i, false, false, false);
      Notify(h, l, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: {
      if (l->comboList) {
        if (w == VK_RETURN) SendMessageW(l->combo, kMsgComboListDone, TRUE, 0);
        else if (w == VK_ESCAPE) SendMessageW(l->combo, kMsgComboListDone, FALSE, 0);
      }
      int n = Count(l);
      if (n == 0) return 0;
      int i = l->cur < 0 ? 0 : l->cur, page = PageSize(h, l);
      bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      switch (w) {
        case VK_UP: i = l->cur < 0 ? 0 : i - 1; break;
        case VK_DOWN: i = l->cur < 0 ? 0 : i + 1; break;
        case VK_PRIOR: i -= page - 1; break;
        case VK_NEXT: i += page - 1; break;
        case VK_HOME: i = 0; break;
        case VK_END: i = n - 1; break;
        case VK_SPACE:
          if (MultiSel(h)) UserSelect(h, l, l->cur < 0 ? 0 : l->cur, false, false, true);
          return 0;
        default: return 0;
      }
      i = std::clamp(i, 0, n - 1);
      if (l->comboList) {
        l->cur = i;
        EnsureVisible(h, l, i);
        Redraw(h);
      } else if (MultiSel(h) && ctrl && !shift) {
        l->cur = i;
        EnsureVisible(h, l, i);
        Redraw(h);
      } else {
        UserSelect(h, l, i, shift, false, false);
      }
      return 0;
    }
    case WM_CHAR: {
      if (w < 32 || !HasStrings(h)) return 0;
      WCHAR key[2] = {static_cast<WCHAR>(w), 0};
      int i = Find(l, l->cur, key, false);
      if (i >= 0) {
        if (l->comboList) {
          l->cur = i;
          EnsureVisible(h, l, i);
          Redraw(h);
        } else {
          UserSelect(h, l, i, false, false, false);
        }
      }
      return 0;
    }
    case LB_ADDSTRING:
      return Insert(h, l, -1, reinterpret_cast<LPCWSTR>(l_), l_, (St(h) & LBS_SORT) != 0);
    case LB_INSERTSTRING: return Insert(h, l, static_cast<int>(w), reinterpret_cast<LPCWSTR>(l_), l_, false);
    case LB_DELETESTRING: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(l)) return LB_ERR;
      SendDeleteItem(h, l, i);
      l->items.erase(l->items.begin() + i);
      if (l->cur == i) l->cur = MultiSel(h) ? std::min(i, Count(l) - 1) : -1;
      else if (l->cur > i) --l->cur;
      if (l->anchor >= Count(l)) l->anchor = Count(l) - 1;
      UpdateScroll(h, l);
      Redraw(h);
      return Count(l);
    }
    case LB_RESETCONTENT:
      for (int i = 0; i < Count(l); ++i) SendDeleteItem(h, l, i);
      l->items.clear();
      l->cur = l->anchor = -1;
      l->top = 0;
      UpdateScroll(h, l);
      Redraw(h);
      return 0;
    case LB_GETCOUNT: return Count(l);
    case LB_GETTEXT: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(l)) return LB_ERR;
      auto* buf = reinterpret_cast<LPWSTR>(l_);
      if (!HasStrings(h)) {
        if (buf) std::memcpy(buf, &l->items[static_cast<size_t>(i)].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
      }
      const u16& t = l->items[static_cast<size_t>(i)].text;
      if (buf) {
        std::copy(t.begin(), t.end(), buf);
        buf[t.size()] = 0;
      }
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(l)) return LB_ERR;
      return HasStrings(h) ? static_cast<LRESULT>(l->items[static_cast<size_t>(i)].text.size()) : sizeof(ULONG_PTR);
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(l)) return LB_ERR;
      return static_cast<LRESULT>(l->items[static_cast<size_t>(i)].data);
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(l)) return LB_ERR;
      l->items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(l_);
      return TRUE;
    }
    case LB_GETCURSEL:
      if (MultiSel(h)) return l->cur;
      return l->cur;
    case LB_SETCURSEL: {
      if (MultiSel(h)) return LB_ERR;
      int i = static_cast<int>(w);
      if (i < -1 || i >= Count(l)) {
        l->cur = -1;
        Redraw(h);
        return LB_ERR;
      }
      l->cur = i;
      EnsureVisible(h, l, i);
      Redraw(h);
      return i < 0 ? LB_ERR : i;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(l)) return LB_ERR;
      return Selected(h, l, i) ? 1 : 0;
    }
    case LB_SETSEL: {
      if (!MultiSel(h)) return LB_ERR;
      int i = static_cast<int>(l_);
      if (i == -1) {
        for (auto& it : l->items) it.selected = w != 0;
      } else {
        if (i < 0 || i >= Count(l)) return LB_ERR;
        l->items[static_cast<size_t>(i)].selected = w != 0;
        l->cur = l->anchor = i;
      }
      Redraw(h);
      return 0;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!MultiSel(h)) return LB_ERR;
      int a = msg == LB_SELITEMRANGE ? LOWORD(l_) : static_cast<int>(w);
      int b = msg == LB_SELITEMRANGE ? HIWORD(l_) : static_cast<int>(l_);
      bool on = msg == LB_SELITEMRANGE ? w != 0 : a <= b;
      for (int i = std::max(0, std::min(a, b)); i <= std::min(Count(l) - 1, std::max(a, b)); ++i)
        l->items[static_cast<size_t>(i)].selected = on;
      Redraw(h);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!MultiSel(h)) return LB_ERR;
      return std::count_if(l->items.begin(), l->items.end(), [](const Item& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
      if (!MultiSel(h)) return LB_ERR;
      auto* out = reinterpret_cast<LPINT>(l_);
      int n = 0;
      for (int i = 0; i < Count(l) && n < static_cast<int>(w); ++i)
        if (l->items[static_cast<size_t>(i)].selected) out[n++] = i;
      return n;
    }
    case LB_GETTOPINDEX: return l->top;
    case LB_SETTOPINDEX:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= std::max(1, Count(l))) return LB_ERR;
      l->top = static_cast<int>(w);
      UpdateScroll(h, l);
      Redraw(h);
      return 0;
    case LB_GETCARETINDEX: return l->cur;
    case LB_SETCARETINDEX:
      if (static_cast<int>(w) < 0 || static_cast<int>(w) >= Count(l)) return LB_ERR;
      l->cur = static_cast<int>(w);
      EnsureVisible(h, l, l->cur);
      Redraw(h);
      return 0;
    case LB_GETANCHORINDEX: return l->anchor;
    case LB_SETANCHORINDEX: l->anchor = static_cast<int>(w); return 0;
    case LB_FINDSTRING: return Find(l, static_cast<int>(w), reinterpret_cast<LPCWSTR>(l_), false);
    case LB_FINDSTRINGEXACT: return Find(l, static_cast<int>(w), reinterpret_cast<LPCWSTR>(l_), true);
    case LB_SELECTSTRING: {
      int i = Find(l, static_cast<int>(w), reinterpret_cast<LPCWSTR>(l_), false);
      if (i < 0) return LB_ERR;
      if (MultiSel(h)) return i;
      l->cur = i;
      EnsureVisible(h, l, i);
      Redraw(h);
      return i;
    }
    case LB_GETITEMHEIGHT: return ItemHeight(h, l);
    case LB_SETITEMHEIGHT:
      l->itemHeight = std::max(1, static_cast<int>(LOWORD(l_)));
      UpdateScroll(h, l);
      Redraw(h);
      return 0;
    case LB_GETITEMRECT: {
      int i = static_cast<int>(w);
      if (i < 0 || (i >= Count(l) && i != 0)) return LB_ERR;
      RECT rc;
      GetClientRect(h, &rc);
      int ih = ItemHeight(h, l);
      *reinterpret_cast<RECT*>(l_) = RECT{0, (i - l->top) * ih, rc.right, (i - l->top + 1) * ih};
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      POINT p{GET_X_LPARAM(l_), GET_Y_LPARAM(l_)};
      int i = l->top + std::max(0, static_cast<int>(p.y)) / ItemHeight(h, l);
      RECT rc;
      GetClientRect(h, &rc);
      bool outside = !PtInRect(&rc, p) || i >= Count(l);
      i = std::clamp(i, 0, std::max(0, Count(l) - 1));
      return MAKELRESULT(i, outside ? 1 : 0);
    }
    case LB_SETTABSTOPS:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH: return TRUE;
    case LB_GETHORIZONTALEXTENT: return 0;
  }
  return DefWindowProcW(h, msg, w, l_);
}

}  // namespace

void RegisterListBox() {
  RegisterControlClass(WC_LISTBOX, ListBoxProc, CS_DBLCLKS);
  RegisterControlClass(u"ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace tav::controls
