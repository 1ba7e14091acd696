// The "SysListView32" class in report mode (the other views show the same
// rows with one column): columns over a header child, items with sub-items,
// item data, images and states, single and multiple selection, check boxes,
// full-row select, owner data, custom draw per item and sub-item, sorting,
// hit tests, label editing and the begin-drag notifications.
#include "ControlsInternal.h"

#include <algorithm>
#include <numeric>

namespace tav::controls {
namespace {

constexpr int kHeaderId = 0;
constexpr int kEditId = 1;
constexpr int kStateImage = 16;  // width of the check-box column without a state image list

struct Column {
  int fmt = LVCFMT_LEFT;
  int width = 50;
  u16 text;
  int subItem = 0;
  int image = -1;
};

struct Cell {
  u16 text;
  bool callback = false;
  int image = I_IMAGENONE;
};

struct Item {
  std::vector<Cell> cells;  // cells[0] is the item itself
  int image = 0;
  LPARAM lParam = 0;
  UINT state = 0;
  int indent = 0;
};

struct ListView {
  std::vector<Column> columns;
  std::vector<Item> items;       // unused with LVS_OWNERDATA
  std::vector<UINT> odStates;    // states of owner-data items
  int odCount = 0;
  HWND header = nullptr;
  HWND edit = nullptr;
  int editItem = -1;
  bool editEnding = false;
  DWORD exStyle = 0;
  HIMAGELIST small = nullptr, normal = nullptr, stateList = nullptr;
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, textBk = CLR_DEFAULT;
  int top = 0;        // first visible row
  int xOffset = 0;    // pixels scrolled to the left
  int focus = -1;
  int mark = -1;      // selection mark (anchor of shift selection)
  int hot = -1;
  UINT callbackMask = 0;
  // Mouse.
  bool leftDown = false, rightDown = false;
  POINT downPt{};
  int downItem = -1;
  bool dragStarted = false;
  bool clickWasOnSelected = false;
  bool inSetScroll = false;
  DWORD style = 0;  // the window style, kept up to date by WM_STYLECHANGED
  // Kept until the font, the image lists or the check boxes change: measuring
  // needs a DC and the font's metrics.
  int rowHeight = 0;
  // WM_SETREDRAW FALSE: no painting and no scroll-bar updates until TRUE.
  bool redrawOff = false;
  bool scrollPending = false;
};

ListView* LV(HWND h) { return StateOf<ListView>(h); }
// The list's own style bits (LVS_*), as WM_STYLECHANGED last gave them: they
// are read for every item, and asking the window each time costs a lookup.
bool OwnerData(const ListView* v) { return v->style & LVS_OWNERDATA; }
bool SingleSel(const ListView* v) { return v->style & LVS_SINGLESEL; }
bool Report(const ListView* v) { return (v->style & LVS_TYPEMASK) == LVS_REPORT; }
int Count(HWND h, ListView* v) { return OwnerData(v) ? v->odCount : static_cast<int>(v->items.size()); }

UINT& StateRef(HWND h, ListView* v, int i) {
  return OwnerData(v) ? v->odStates[static_cast<size_t>(i)] : v->items[static_cast<size_t>(i)].state;
}

int HeaderHeight(HWND h, ListView* v) {
  if (!Report(v) || (v->style & LVS_NOCOLUMNHEADER) || !v->header) return 0;
  RECT r;
  GetWindowRect(v->header, &r);
  return r.bottom - r.top;
}

int SmallIconWidth(ListView* v, int* height = nullptr) {
  int cx = 0, cy = 0;
  if (v->small) ImageList_GetIconSize(v->small, &cx, &cy);
  if (height) *height = cy;
  return cx;
}

int StateIconWidth(ListView* v, int* height = nullptr) {
  int cx = 0, cy = 0;
  if (v->stateList) ImageList_GetIconSize(v->stateList, &cx, &cy);
  else if (v->exStyle & LVS_EX_CHECKBOXES) cx = cy = kStateImage;
  if (height) *height = cy;
  return cx;
}

int RowHeight(HWND h, ListView* v) {
  if (v->rowHeight > 0) return v->rowHeight;
  int lh = LineHeight(MeasureDC(h).dc());
  int icy = 0, scy = 0;
  SmallIconWidth(v, &icy);
  StateIconWidth(v, &scy);
  v->rowHeight = std::max({lh + 4, icy, scy});
  return v->rowHeight;
}

// InvalidateRect unless redrawing is off; WM_SETREDRAW TRUE repaints all.
void Invalidate(HWND h, ListView* v, const RECT* r) {
  if (!v->redrawOff) InvalidateRect(h, r, FALSE);
}

RECT ClientArea(HWND h, ListView* v) {
  RECT rc;
  GetClientRect(h, &rc);
  rc.top += HeaderHeight(h, v);
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

int PageRows(HWND h, ListView* v) {
  RECT rc = ClientArea(h, v);
  return std::max(1, static_cast<int>((rc.bottom - rc.top) / RowHeight(h, v)));
}

std::vector<int> Order(ListView* v) {
  std::vector<int> order(v->columns.size());
  std::iota(order.begin(), order.end(), 0);
  if (v->header && !order.empty()) SendMessageW(v->header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

int TotalWidth(ListView* v) {
  int w = 0;
  for (auto& c : v->columns) w += c.width;
  return w;
}

// Left and right of a column in client coordinates (scrolled).
std::pair<int, int> ColumnSpan(HWND h, ListView* v, int col) {
  if (!Report(v) || v->columns.empty()) {
    RECT rc;
    GetClientRect(h, &rc);
    return {-v->xOffset, rc.right - v->xOffset};
  }
  int x = -v->xOffset;
  for (int c : Order(v)) {
    int w = v->columns[static_cast<size_t>(c)].width;
    if (c == col) return {x, x + w};
    x += w;
  }
  return {x, x};
}

RECT RowRect(HWND h, ListView* v, int i) {
  RECT rc = ClientArea(h, v);
  int rh = RowHeight(h, v);
  int y = rc.top + (i - v->top) * rh;
  int right = Report(v) && !v->columns.empty() ? TotalWidth(v) - v->xOffset : rc.right;
  return RECT{-v->xOffset, y, right, y + rh};
}

// The parts of the first column of a row: state image, icon, label.
struct Parts {
  RECT state, icon, label;
};

Parts PartsOf(HWND h, ListView* v, int i) {
  RECT row = RowRect(h, v, i);
  auto [l, r] = ColumnSpan(h, v, 0);
  Parts p{};
  int x = l + 2;
  if (!OwnerData(v) && Count(h, v) > i && i >= 0) x += v->items[static_cast<size_t>(i)].indent * SmallIconWidth(v);
  int sw = StateIconWidth(v);
  p.state = RECT{x, row.top, x + sw, row.bottom};
  x += sw ? sw + 2 : 0;
  int iw = SmallIconWidth(v);
  p.icon = RECT{x, row.top, x + iw, row.bottom};
  x += iw ? iw + 2 : 0;
  p.label = RECT{x, row.top, std::max(x, r), row.bottom};
  return p;
}

LRESULT Notify(HWND h, UINT code, NMHDR* hdr) { return NotifyParent(h, code, hdr); }

LRESULT NotifyListView(HWND h, UINT code, int item, int sub = 0, UINT changed = 0, UINT oldState = 0,
                       UINT newState = 0, LPARAM lParam = 0, POINT pt = {}) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.uChanged = changed;
  nm.uOldState = oldState;
  nm.uNewState = newState;
  nm.lParam = lParam;
  nm.ptAction = pt;
  return Notify(h, code, &nm.hdr);
}

LPARAM ParamOf(HWND h, ListView* v, int i) {
  if (OwnerData(v) || i < 0 || i >= Count(h, v)) return 0;
  return v->items[static_cast<size_t>(i)].lParam;
}

// The text of a cell, asking the parent (LVN_GETDISPINFO) for callback
// texts and owner-data items.
u16 CellText(HWND h, ListView* v, int i, int sub) {
  bool ask = OwnerData(v);
  if (!ask) {
    auto& it = v->items[static_cast<size_t>(i)];
    if (sub >= static_cast<int>(it.cells.size())) return u16();
    const Cell& c = it.cells[static_cast<size_t>(sub)];
    if (!c.callback) return c.text;
    ask = true;
  }
  WCHAR buf[1024] = {};
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_TEXT;
  di.item.iItem = i;
  di.item.iSubItem = sub;
  di.item.pszText = buf;
  di.item.cchTextMax = 1024;
  di.item.lParam = ParamOf(h, v, i);
  Notify(h, LVN_GETDISPINFOW, &di.hdr);
  if (!di.item.pszText) return u16();
  u16 s(di.item.pszText);
  return s;
}

int CellImage(HWND h, ListView* v, int i, int sub) {
  int image = -1;
  bool ask = OwnerData(v);
  if (!ask) {
    auto& it = v->items[static_cast<size_t>(i)];
    image = sub == 0 ? it.image : (sub < static_cast<int>(it.cells.size()) ? it.cells[static_cast<size_t>(sub)].image : -1);
    ask = image == I_IMAGECALLBACK;
  }
  if (ask) {
    NMLVDISPINFOW di{};
    di.item.mask = LVIF_IMAGE;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    di.item.lParam = ParamOf(h, v, i);
    Notify(h, LVN_GETDISPINFOW, &di.hdr);
    image = di.item.iImage;
  }
  return image;
}

void InvalidateItem(HWND h, ListView* v, int i) {
  if (v->redrawOff) return;
  RECT r = RowRect(h, v, i);
  RECT rc;
  GetClientRect(h, &rc);
  r.left = rc.left;
  r.right = rc.right;
  Invalidate(h, v, &r);
}

void UpdateScrollBars(HWND h, ListView* v) {
  if (v->inSetScroll) return;
  int n = Count(h, v), page = PageRows(h, v);
  v->top = std::clamp(v->top, 0, std::max(0, n - page));
  if (v->redrawOff) {
    v->scrollPending = true;
    return;
  }
  v->scrollPending = false;
  v->inSetScroll = true;
  DWORD st = StyleOf(h);
  if (!(st & LVS_NOSCROLL)) {
    bool needV = n > page;
    RECT rc;
    GetClientRect(h, &rc);
    int total = Report(v) ? TotalWidth(v) : 0;
    bool needH = Report(v) && total > rc.right + ((st & WS_VSCROLL) ? 0 : 0);
    if (needV != static_cast<bool>(st & WS_VSCROLL)) ShowScrollBar(h, SB_VERT, needV);
    GetClientRect(h, &rc);
    needH = Report(v) && total > rc.right;
    if (needH != static_cast<bool>(StyleOf(h) & WS_HSCROLL)) ShowScrollBar(h, SB_HORZ, needH);
    page = PageRows(h, v);
    v->top = std::clamp(v->top, 0, std::max(0, n - page));
    if (needV) SetBar(h, SB_VERT, 0, n - 1, page, v->top);
    GetClientRect(h, &rc);
    v->xOffset = std::clamp(v->xOffset, 0, std::max(0, total - static_cast<int>(rc.right)));
    if (needH) SetBar(h, SB_HORZ, 0, total - 1, rc.right, v->xOffset);
    else v->xOffset = 0;
  }
  v->inSetScroll = false;
}

void LayoutHeader(HWND h, ListView* v) {
  if (!v->header) return;
  RECT rc;
  GetClientRect(h, &rc);
  if (!Report(v) || (v->style & LVS_NOCOLUMNHEADER)) {
    ShowWindow(v->header, SW_HIDE);
    return;
  }
  WINDOWPOS wp{};
  HDLAYOUT lay{&rc, &wp};
  SendMessageW(v->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lay));
  SetWindowPos(v->header, nullptr, wp.x - v->xOffset, wp.y, std::max(wp.cx + v->xOffset, TotalWidth(v) + 200), wp.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Refresh(HWND h, ListView* v) {
  UpdateScrollBars(h, v);
  Invalidate(h, v, nullptr);
}

void EnsureVisible(HWND h, ListView* v, int i, bool partialOk) {
  if (i < 0 || i >= Count(h, v)) return;
  int page = PageRows(h, v);
  int old = v->top;
  if (i < v->top) v->top = i;
  else if (i >= v->top + page) v->top = i - page + 1;
  if (v->top != old) Refresh(h, v);
}

// Changes the state bits of mask on item i through LVN_ITEMCHANGING and
// LVN_ITEMCHANGED. Returns false when the parent refused.
bool ChangeState(HWND h, ListView* v, int i, UINT state, UINT mask) {
  UINT old = StateRef(h, v, i);
  UINT now = (old & ~mask) | (state & mask);
  if (SingleSel(v) && (now & LVIS_SELECTED) && !(old & LVIS_SELECTED)) {
    for (int k = 0; k < Count(h, v); ++k)
      if (k != i && (StateRef(h, v, k) & LVIS_SELECTED)) ChangeState(h, v, k, 0, LVIS_SELECTED);
  }
  if (now & LVIS_FOCUSED && !(old & LVIS_FOCUSED) && v->focus >= 0 && v->focus != i && v->focus < Count(h, v))
    ChangeState(h, v, v->focus, 0, LVIS_FOCUSED);
  old = StateRef(h, v, i);
  now = (old & ~mask) | (state & mask);
  if (now == old) return true;
  LPARAM lp = ParamOf(h, v, i);
  if (!OwnerData(v) && NotifyListView(h, LVN_ITEMCHANGING, i, 0, LVIF_STATE, old, now, lp)) return false;
  if (!IsWindow(h)) return false;
  StateRef(h, v, i) = now;
  if (now & LVIS_FOCUSED) v->focus = i;
  else if (v->focus == i) v->focus = -1;
  InvalidateItem(h, v, i);
  NotifyListView(h, LVN_ITEMCHANGED, i, 0, LVIF_STATE, old, now, lp);
  return true;
}

void SetAllStates(HWND h, ListView* v, UINT state, UINT mask) {
  if (OwnerData(v)) {
    // One notice for all owner-data items, as the control sends.
    for (auto& s : v->odStates) s = (s & ~mask) | (state & mask);
    if (!(state & LVIS_FOCUSED) && (mask & LVIS_FOCUSED)) v->focus = -1;
    NotifyListView(h, LVN_ITEMCHANGED, -1, 0, LVIF_STATE, 0, state, 0);
    Invalidate(h, v, nullptr);
    return;
  }
  for (int k = 0; k < Count(h, v); ++k) ChangeState(h, v, k, state, mask);
}

void DeselectAllBut(HWND h, ListView* v, int keep) {
  for (int k = 0; k < Count(h, v); ++k)
    if (k != keep && (StateRef(h, v, k) & LVIS_SELECTED)) ChangeState(h, v, k, 0, LVIS_SELECTED);
}

bool CheckBoxes(ListView* v) { return v->exStyle & LVS_EX_CHECKBOXES; }

// ---- hit testing ----

struct Hit {
  int item = -1;
  int sub = 0;
  UINT flags = LVHT_NOWHERE;
};

Hit HitTest(HWND h, ListView* v, POINT p) {
  Hit hit;
  RECT rc = ClientArea(h, v);
  RECT cl;
  GetClientRect(h, &cl);
  if (p.y < rc.top) {
    hit.flags = LVHT_ABOVE;
    return hit;
  }
  if (p.y >= cl.bottom) hit.flags = LVHT_BELOW;
  if (p.x < 0) hit.flags |= LVHT_TOLEFT;
  if (p.x >= cl.right) hit.flags |= LVHT_TORIGHT;
  if (hit.flags != LVHT_NOWHERE) return hit;
  int rh = RowHeight(h, v);
  int i = v->top + (p.y - rc.top) / rh;
  if (i >= Count(h, v)) return hit;
  // Column.
  int sub = 0;
  if (Report(v))
    for (size_t c = 0; c < v->columns.size(); ++c) {
      auto [l, r] = ColumnSpan(h, v, static_cast<int>(c));
      if (p.x >= l && p.x < r) sub = static_cast<int>(c);
    }
  RECT row = RowRect(h, v, i);
  if (p.x >= row.right) return hit;
  Parts parts = PartsOf(h, v, i);
  hit.item = i;
  hit.sub = Report(v) && !v->columns.empty() ? v->columns[static_cast<size_t>(sub)].subItem : 0;
  if (PtInRect(&parts.state, p) && parts.state.right > parts.state.left) hit.flags = LVHT_ONITEMSTATEICON;
  else if (PtInRect(&parts.icon, p) && parts.icon.right > parts.icon.left) hit.flags = LVHT_ONITEMICON;
  else hit.flags = LVHT_ONITEMLABEL;
  // Outside the label of the first column counts only with full-row select.
  if (sub != 0 && !(v->exStyle & LVS_EX_FULLROWSELECT)) {
    hit.flags = LVHT_ONITEMLABEL;  // sub-item hits still name the row
  }
  return hit;
}

// ---- painting ----

COLORREF Resolve(COLORREF c, int sys) { return (c == CLR_DEFAULT || c == CLR_NONE) ? GetSysColor(sys) : c; }

void DrawImage(HIMAGELIST il, int i, HDC dc, const RECT& r, UINT style) {
  if (!il || i < 0) return;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(il, &cx, &cy);
  ImageList_Draw(il, i, dc, r.left, (r.top + r.bottom - cy) / 2, style);
}

void DrawStateImage(HWND h, ListView* v, HDC dc, int i, const RECT& r) {
  UINT st = (StateRef(h, v, i) & LVIS_STATEIMAGEMASK) >> 12;
  if (st == 0) return;
  if (v->stateList) {
    DrawImage(v->stateList, static_cast<int>(st) - 1, dc, r, ILD_NORMAL);
    return;
  }
  DrawCheckMark(dc, r.left + 1, (r.top + r.bottom - 13) / 2, false, st == 2 ? BST_CHECKED : BST_UNCHECKED, true);
}

LRESULT CustomDraw(HWND h, NMLVCUSTOMDRAW& cd) { return Notify(h, NM_CUSTOMDRAW, &cd.nmcd.hdr); }

void PaintRow(HWND h, ListView* v, HDC dc, int i, LRESULT controlWant, const std::vector<int>& order) {
  RECT row = RowRect(h, v, i);
  UINT state = StateRef(h, v, i);
  bool focusWnd = GetFocus() == h;
  bool selected = (state & LVIS_SELECTED) && (focusWnd || (v->style & LVS_SHOWSELALWAYS));
  bool dropHi = state & LVIS_DROPHILITED;
  bool full = v->exStyle & LVS_EX_FULLROWSELECT;
  COLORREF bk = Resolve(v->bk, COLOR_WINDOW);
  COLORREF defText = Resolve(v->text, COLOR_WINDOWTEXT);
  COLORREF defTextBk = v->textBk == CLR_DEFAULT || v->textBk == CLR_NONE ? bk : v->textBk;

  if (v->style & LVS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    if (state & LVIS_SELECTED) dis.itemState |= ODS_SELECTED;
    if ((state & LVIS_FOCUSED) && focusWnd) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = row;
    dis.itemData = static_cast<ULONG_PTR>(ParamOf(h, v, i));
    if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }

  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = row;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
  cd.nmcd.lItemlParam = ParamOf(h, v, i);
  cd.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) ? CDIS_FOCUS : 0) |
                       (i == v->hot ? CDIS_HOT : 0) | (dropHi ? CDIS_DROPHILITED : 0);
  cd.clrText = defText;
  cd.clrTextBk = defTextBk;
  LRESULT itemWant = CDRF_DODEFAULT;
  if (controlWant & CDRF_NOTIFYITEMDRAW) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    itemWant = CustomDraw(h, cd);
    if (itemWant & CDRF_SKIPDEFAULT) return;
  }
  COLORREF itemText = cd.clrText, itemTextBk = cd.clrTextBk;
  HGDIOBJ baseFont = GetCurrentObject(dc, OBJ_FONT);

  int columns = Report(v) ? std::max<int>(1, static_cast<int>(v->columns.size())) : 1;
  for (int k = 0; k < columns; ++k) {
    int col = Report(v) && !v->columns.empty() ? order[static_cast<size_t>(k)] : 0;
    int sub = Report(v) && !v->columns.empty() ? v->columns[static_cast<size_t>(col)].subItem : 0;
    auto [l, r] = ColumnSpan(h, v, col);
    RECT cell{l, row.top, r, row.bottom};
    if (cell.right <= cell.left) continue;
    COLORREF text = itemText, textBk = itemTextBk;
    if (itemWant & CDRF_NOTIFYSUBITEMDRAW) {
      cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      cd.nmcd.rc = cell;
      cd.iSubItem = sub;
      cd.clrText = itemText;
      cd.clrTextBk = itemTextBk;
      LRESULT subWant = CustomDraw(h, cd);
      text = cd.clrText;
      textBk = cd.clrTextBk;
      if (subWant & CDRF_SKIPDEFAULT) {
        SelectObject(dc, baseFont);
        continue;
      }
    }
    bool hiCell = (selected || dropHi) && (full || col == 0);
    RECT label = cell;
    if (col == 0) {
      Parts parts = PartsOf(h, v, i);
      label.left = parts.label.left;
      if (textBk != CLR_NONE) FillSolid(dc, RECT{cell.left, cell.top, label.left, cell.bottom}, textBk == CLR_DEFAULT ? bk : textBk);
      DrawStateImage(h, v, dc, i, parts.state);
      if (v->small) DrawImage(v->small, CellImage(h, v, i, 0), dc, parts.icon, selected ? ILD_SELECTED : ILD_TRANSPARENT);
    } else if ((v->exStyle & LVS_EX_SUBITEMIMAGES) && v->small) {
      int img = CellImage(h, v, i, sub);
      if (img >= 0 && v->small) {
        RECT ir{cell.left + 2, cell.top, cell.left + 2 + SmallIconWidth(v), cell.bottom};
        FillSolid(dc, RECT{cell.left, cell.top, ir.right + 2, cell.bottom}, textBk == CLR_NONE ? bk : textBk);
        DrawImage(v->small, img, dc, ir, ILD_TRANSPARENT);
        label.left = ir.right + 2;
      }
    }
    u16 s = CellText(h, v, i, sub);
    COLORREF fill = hiCell ? (focusWnd || dropHi ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE))
                           : (textBk == CLR_NONE ? bk : textBk);
    COLORREF ink = hiCell ? (focusWnd || dropHi ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT)) : text;
    if (col == 0 && hiCell && !full) {
      // Only the label's text is highlighted without full-row select.
      FillSolid(dc, label, textBk == CLR_NONE ? bk : textBk);
      RECT hl = label;
      hl.right = std::min(label.right, label.left + TextWidth(dc, s) + 6);
      FillSolid(dc, hl, fill);
    } else {
      FillSolid(dc, label, fill);
    }
    RECT tr{label.left + (col == 0 ? 2 : 6), label.top, label.right - 6, label.bottom};
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    int cfmt = Report(v) && !v->columns.empty() ? v->columns[static_cast<size_t>(col)].fmt : LVCFMT_LEFT;
    if (col != 0 || Report(v)) {
      switch (cfmt & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT: fmt |= DT_RIGHT; break;
        case LVCFMT_CENTER: fmt |= DT_CENTER; break;
      }
    }
    DrawTextIn(dc, s, tr, fmt, ink);
    if (v->exStyle & LVS_EX_GRIDLINES) {
      FillSolid(dc, RECT{cell.right - 1, cell.top, cell.right, cell.bottom}, GetSysColor(COLOR_3DLIGHT));
      FillSolid(dc, RECT{cell.left, cell.bottom - 1, cell.right, cell.bottom}, GetSysColor(COLOR_3DLIGHT));
    }
    if (itemWant & CDRF_NOTIFYSUBITEMDRAW) SelectObject(dc, baseFont);
  }
  if ((state & LVIS_FOCUSED) && focusWnd) {
    RECT f = full ? row : PartsOf(h, v, i).label;
    if (!full) {
      u16 s0 = CellText(h, v, i, 0);
      f.right = std::min(f.right, f.left + TextWidth(dc, s0) + 6);
    }
    DrawFocusRect(dc, &f);
  }
  if (itemWant & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    cd.nmcd.rc = row;
    cd.iSubItem = 0;
    CustomDraw(h, cd);
  }
  SelectObject(dc, baseFont);
}

void Paint(HWND h, HDC target, const RECT& update) {
  ListView* v = LV(h);
  RECT rc;
  GetClientRect(h, &rc);
  RECT area = ClientArea(h, v);
  PaintBuffer buf(target, rc);
  HDC dc = buf.dc();
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  COLORREF bk = Resolve(v->bk, COLOR_WINDOW);
  // CLR_NONE: no background of its own; the rows go over what lies there.
  if (v->bk == CLR_NONE) BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, target, rc.left, rc.top, SRCCOPY);
  else FillSolid(dc, rc, bk);
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  LRESULT want = (v->style & LVS_OWNERDRAWFIXED) ? 0 : CustomDraw(h, cd);
  if (!(want & CDRF_SKIPDEFAULT)) {
    std::vector<int> order = Order(v);
    int rh = RowHeight(h, v);
    int first = v->top + std::max(0, static_cast<int>(update.top - area.top)) / rh;
    int last = v->top + (update.bottom - area.top + rh - 1) / rh;
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (int i = first; i < std::min(Count(h, v), last + 1); ++i) PaintRow(h, v, dc, i, want, order);
    SelectClipRgn(dc, nullptr);
  }
  if (want & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    CustomDraw(h, cd);
  }
  SelectObject(dc, oldFont);
}

// ---- items ----

void CopyText(const u16& s, LPWSTR buf, int max) {
  if (!buf || max <= 0) return;
  int n = std::min(max - 1, static_cast<int>(s.size()));
  std::copy_n(s.data(), n, buf);
  buf[n] = 0;
}

void SetCellText(Item& it, int sub, LPCWSTR text) {
  if (sub < 0) return;
  if (static_cast<int>(it.cells.size()) <= sub) it.cells.resize(static_cast<size_t>(sub) + 1);
  Cell& c = it.cells[static_cast<size_t>(sub)];
  c.callback = text == LPSTR_TEXTCALLBACKW;
  c.text = (text && !c.callback) ? u16(text) : u16();
}

int InsertItem(HWND h, ListView* v, const LVITEMW* in) {
  if (!in || OwnerData(v) || in->iSubItem != 0) return -1;
  Item it;
  it.cells.resize(1);
  if (in->mask & LVIF_TEXT) SetCellText(it, 0, in->pszText);
  if (in->mask & LVIF_IMAGE) it.image = in->iImage;
  if (in->mask & LVIF_PARAM) it.lParam = in->lParam;
  if (in->mask & LVIF_INDENT) it.indent = in->iIndent;
  UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
  if (CheckBoxes(v) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
  int at = std::clamp(in->iItem, 0, Count(h, v));
  DWORD st = v->style;
  if ((st & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !it.cells[0].callback) {
    bool up = st & LVS_SORTASCENDING;
    at = 0;
    while (at < Count(h, v)) {
      const u16& o = v->items[static_cast<size_t>(at)].cells[0].text;
      int c = o.compare(it.cells[0].text);
      if (up ? c > 0 : c < 0) break;
      ++at;
    }
  }
  v->items.insert(v->items.begin() + at, std::move(it));
  if (v->focus >= at) ++v->focus;
  if (v->mark >= at) ++v->mark;
  NotifyListView(h, LVN_INSERTITEM, at);
  if (!IsWindow(h)) return at;
  if (state) ChangeState(h, v, at, state, state | LVIS_SELECTED | LVIS_FOCUSED);
  if (!v->redrawOff && at < v->top + PageRows(h, v)) Invalidate(h, v, nullptr);
  UpdateScrollBars(h, v);
  return at;
}

bool SetItem(HWND h, ListView* v, const LVITEMW* in) {
  if (!in) return false;
  int i = in->iItem;
  if (i < 0 || i >= Count(h, v)) return false;
  if (OwnerData(v)) {
    if (in->mask & LVIF_STATE) ChangeState(h, v, i, in->state, in->stateMask);
    return true;
  }
  Item& it = v->items[static_cast<size_t>(i)];
  if (in->iSubItem > 0 && Report(v) && in->iSubItem >= static_cast<int>(std::max<size_t>(v->columns.size(), 1)) &&
      !(in->mask & ~(LVIF_TEXT | LVIF_IMAGE)))
    return false;
  if (in->mask & LVIF_TEXT) SetCellText(it, in->iSubItem, in->pszText);
  if (in->mask & LVIF_IMAGE) {
    if (in->iSubItem == 0) it.image = in->iImage;
    else {
      if (static_cast<int>(it.cells.size()) <= in->iSubItem) it.cells.resize(static_cast<size_t>(in->iSubItem) + 1);
      it.cells[static_cast<size_t>(in->iSubItem)].image = in->iImage;
    }
  }
  if (in->iSubItem == 0) {
    if (in->mask & LVIF_PARAM) {
      it.lParam = in->lParam;
    }
    if (in->mask & LVIF_INDENT) it.indent = in->iIndent;
  }
  if (in->mask & LVIF_STATE) ChangeState(h, v, i, in->state, in->stateMask);
  InvalidateItem(h, v, i);
  return true;
}

bool GetItem(HWND h, ListView* v, LVITEMW* out) {
  if (!out) return false;
  int i = out->iItem;
  if (i < 0 || i >= Count(h, v)) return false;
  if (out->mask & LVIF_TEXT) CopyText(CellText(h, v, i, out->iSubItem), out->pszText, out->cchTextMax);
  if (out->mask & LVIF_STATE) out->state = StateRef(h, v, i) & out->stateMask;
  if (OwnerData(v)) {
    if (out->mask & (LVIF_IMAGE | LVIF_PARAM)) {
      NMLVDISPINFOW di{};
      di.item = *out;
      di.item.mask &= (LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
      Notify(h, LVN_GETDISPINFOW, &di.hdr);
      if (out->mask & LVIF_IMAGE) out->iImage = di.item.iImage;
      if (out->mask & LVIF_PARAM) out->lParam = di.item.lParam;
    }
    return true;
  }
  const Item& it = v->items[static_cast<size_t>(i)];
  if (out->mask & LVIF_IMAGE) out->iImage = CellImage(h, v, i, out->iSubItem);
  if (out->mask & LVIF_PARAM) out->lParam = it.lParam;
  if (out->mask & LVIF_INDENT) out->iIndent = it.indent;
  return true;
}

bool DeleteItem(HWND h, ListView* v, int i) {
  if (i < 0 || i >= Count(h, v)) return false;
  if (v->edit && v->editItem == i) DestroyWindow(v->edit);
  if (OwnerData(v)) return false;
  NotifyListView(h, LVN_DELETEITEM, i, 0, 0, 0, 0, v->items[static_cast<size_t>(i)].lParam);
  if (!IsWindow(h) || i >= Count(h, v)) return false;
  v->items.erase(v->items.begin() + i);
  if (v->focus == i) v->focus = -1;
  else if (v->focus > i) --v->focus;
  if (v->mark == i) v->mark = -1;
  else if (v->mark > i) --v->mark;
  if (v->hot >= Count(h, v)) v->hot = -1;
  Refresh(h, v);
  return true;
}

void DeleteAll(HWND h, ListView* v) {
  if (v->edit) DestroyWindow(v->edit);
  if (OwnerData(v)) {
    v->odCount = 0;
    v->odStates.clear();
  } else if (!v->items.empty()) {
    // The parent may decline the per-item notices.
    bool quiet = NotifyListView(h, LVN_DELETEALLITEMS, -1) != 0;
    if (!IsWindow(h)) return;
    if (!quiet)
      for (int i = 0; i < Count(h, v); ++i) NotifyListView(h, LVN_DELETEITEM, i, 0, 0, 0, 0, v->items[static_cast<size_t>(i)].lParam);
    v->items.clear();
  }
  v->focus = v->mark = v->hot = -1;
  v->top = 0;
  Refresh(h, v);
}

int NextItem(HWND h, ListView* v, int start, UINT flags) {
  int n = Count(h, v);
  UINT need = 0;
  if (flags & LVNI_SELECTED) need |= LVIS_SELECTED;
  if (flags & LVNI_FOCUSED) need |= LVIS_FOCUSED;
  if (flags & LVNI_CUT) need |= LVIS_CUT;
  if (flags & LVNI_DROPHILITED) need |= LVIS_DROPHILITED;
  int step = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) ? -1 : 1;
  if ((flags & LVNI_FOCUSED) && !(flags & ~LVNI_FOCUSED & 0xFF) && start < 0) return v->focus;
  for (int i = start < 0 ? (step > 0 ? 0 : n - 1) : start + step; i >= 0 && i < n; i += step)
    if ((StateRef(h, v, i) & need) == need) return i;
  return -1;
}

// ---- label editing ----

void EndEdit(HWND h, ListView* v, bool cancel);

void EndEditOf(HWND lv, bool cancel) {
  if (ListView* v = LV(lv)) EndEdit(lv, v, cancel);
}

HWND BeginEdit(HWND h, ListView* v, int i) {
  if (i < 0 || i >= Count(h, v)) return nullptr;
  if (v->edit) EndEdit(h, v, false);
  SetFocus(h);
  EnsureVisible(h, v, i, false);
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  di.item.iItem = i;
  u16 text = CellText(h, v, i, 0);
  di.item.pszText = text.data();
  di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  di.item.lParam = ParamOf(h, v, i);
  if (Notify(h, LVN_BEGINLABELEDITW, &di.hdr)) return nullptr;
  if (!IsWindow(h)) return nullptr;
  RECT r = PartsOf(h, v, i).label;
  v->editItem = i;
  v->edit = CreateLabelEdit(h, text, r, 40, kEditId, EndEditOf);
  if (!v->edit) {
    v->editItem = -1;
    return nullptr;
  }
  SetFocus(v->edit);
  return v->edit;
}

void EndEdit(HWND h, ListView* v, bool cancel) {
  if (!v->edit || v->editEnding) return;
  v->editEnding = true;
  HWND e = v->edit;
  int i = v->editItem;
  u16 text = WindowText(e);
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_TEXT;
  di.item.iItem = i;
  di.item.pszText = cancel ? nullptr : text.data();
  di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  di.item.lParam = ParamOf(h, v, i);
  LRESULT keep = Notify(h, LVN_ENDLABELEDITW, &di.hdr);
  if (IsWindow(h) && keep && !cancel && i >= 0 && i < Count(h, v) && !OwnerData(v))
    SetCellText(v->items[static_cast<size_t>(i)], 0, text.c_str());
  if (IsWindow(h)) {
    v->edit = nullptr;
    v->editItem = -1;
    v->editEnding = false;
    Invalidate(h, v, nullptr);
  }
  DestroyLabelEdit(h, e);
}

// ---- mouse and keyboard ----

UINT KeyFlags() {
  UINT f = 0;
  if (GetKeyState(VK_SHIFT) < 0) f |= LVKF_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) f |= LVKF_CONTROL;
  if (GetKeyState(VK_MENU) < 0) f |= LVKF_ALT;
  return f;
}

LRESULT NotifyActivate(HWND h, UINT code, const Hit& hit, POINT p) {
  NMITEMACTIVATE nm{};
  nm.iItem = hit.item;
  nm.iSubItem = hit.sub;
  nm.ptAction = p;
  nm.uKeyFlags = KeyFlags();
  return NotifyParent(h, code, &nm.hdr);
}

void SelectRange(HWND h, ListView* v, int a, int b, bool keepOthers) {
  int lo = std::min(a, b), hi = std::max(a, b);
  for (int k = 0; k < Count(h, v); ++k) {
    bool in = k >= lo && k <= hi;
    if (in) ChangeState(h, v, k, LVIS_SELECTED, LVIS_SELECTED);
    else if (!keepOthers && (StateRef(h, v, k) & LVIS_SELECTED)) ChangeState(h, v, k, 0, LVIS_SELECTED);
  }
}

void ToggleCheck(HWND h, ListView* v, int i) {
  UINT st = (StateRef(h, v, i) & LVIS_STATEIMAGEMASK) >> 12;
  ChangeState(h, v, i, INDEXTOSTATEIMAGEMASK(st == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

void MouseDown(HWND h, ListView* v, POINT p, bool right, UINT keys) {
  if (v->edit) EndEdit(h, v, false);
  if (GetFocus() != h) SetFocus(h);
  if (!IsWindow(h)) return;
  Hit hit = HitTest(h, v, p);
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  if (hit.item >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) && CheckBoxes(v) && !right) {
    ToggleCheck(h, v, hit.item);
    return;
  }
  bool onLabelOnly = (hit.flags & LVHT_ONITEM) && (v->exStyle & LVS_EX_FULLROWSELECT || hit.sub == 0 || !Report(v));
  if (hit.item >= 0 && !onLabelOnly) hit.item = -1;
  v->clickWasOnSelected = hit.item >= 0 && (StateRef(h, v, hit.item) & LVIS_SELECTED) && !shift && !ctrl;
  if (hit.item < 0) {
    if (!ctrl && !shift) DeselectAllBut(h, v, -1);
  } else if (right) {
    if (!(StateRef(h, v, hit.item) & LVIS_SELECTED)) {
      DeselectAllBut(h, v, hit.item);
      ChangeState(h, v, hit.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
      ChangeState(h, v, hit.item, LVIS_FOCUSED, LVIS_FOCUSED);
    }
  } else if (SingleSel(v) || (!shift && !ctrl)) {
    // A press on a selected item of a multiple selection keeps it until
    // release, so that the whole selection can be dragged.
    if (!v->clickWasOnSelected || SingleSel(v)) DeselectAllBut(h, v, hit.item);
    ChangeState(h, v, hit.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    v->mark = hit.item;
  } else if (ctrl && !shift) {
    UINT now = StateRef(h, v, hit.item) & LVIS_SELECTED;
    ChangeState(h, v, hit.item, (now ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    v->mark = hit.item;
  } else {
    SelectRange(h, v, v->mark < 0 ? hit.item : v->mark, hit.item, ctrl);
    ChangeState(h, v, hit.item, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  if (!IsWindow(h)) return;
  if (right) v->rightDown = true;
  else v->leftDown = true;
  v->downPt = p;
  v->downItem = hit.item;
  v->dragStarted = false;
  SetCapture(h);
}

void MouseUp(HWND h, ListView* v, POINT p, bool right) {
  bool was = right ? v->rightDown : v->leftDown;
  if (!was) return;
  v->leftDown = v->rightDown = false;
  if (GetCapture() == h) ReleaseCapture();
  if (v->dragStarted) return;
  Hit hit = HitTest(h, v, p);
  if (!right && v->clickWasOnSelected && hit.item == v->downItem && hit.item >= 0 && !SingleSel(v)) {
    DeselectAllBut(h, v, hit.item);
    if (!IsWindow(h)) return;
  }
  NotifyActivate(h, right ? NM_RCLICK : NM_CLICK, hit, p);
  if (!IsWindow(h)) return;
  if (right) {
    POINT sp = p;
    ClientToScreen(h, &sp);
    SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(sp.x, sp.y));
    return;
  }
  // A second click on the label of the selected item edits it.
  if ((v->style & LVS_EDITLABELS) && v->clickWasOnSelected && hit.item == v->downItem && hit.sub == 0 &&
      (hit.flags & LVHT_ONITEMLABEL))
    BeginEdit(h, v, hit.item);
}

void MouseMove(HWND h, ListView* v, POINT p) {
  if ((v->leftDown || v->rightDown) && !v->dragStarted && v->downItem >= 0) {
    if (std::abs(p.x - v->downPt.x) > GetSystemMetrics(SM_CXDRAG) || std::abs(p.y - v->downPt.y) > GetSystemMetrics(SM_CYDRAG)) {
      v->dragStarted = true;
      bool right = v->rightDown;
      v->leftDown = v->rightDown = false;
      if (GetCapture() == h) ReleaseCapture();
      NotifyListView(h, right ? LVN_BEGINRDRAG : LVN_BEGINDRAG, v->downItem, 0, 0, 0, 0, ParamOf(h, v, v->downItem),
                     v->downPt);
    }
  }
}

void MoveFocusTo(HWND h, ListView* v, int i, bool shift, bool ctrl) {
  int n = Count(h, v);
  if (n == 0) return;
  i = std::clamp(i, 0, n - 1);
  if (ctrl && !shift && !SingleSel(v)) {
    ChangeState(h, v, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (shift && !SingleSel(v)) {
    SelectRange(h, v, v->mark < 0 ? i : v->mark, i, ctrl);
    ChangeState(h, v, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    DeselectAllBut(h, v, i);
    ChangeState(h, v, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    v->mark = i;
  }
  EnsureVisible(h, v, i, false);
}

void KeyDown(HWND h, ListView* v, WPARAM vk, LPARAM l) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  Notify(h, LVN_KEYDOWN, &kd.hdr);
  if (!IsWindow(h)) return;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int f = v->focus < 0 ? -1 : v->focus, page = PageRows(h, v);
  switch (vk) {
    case VK_UP: MoveFocusTo(h, v, f < 0 ? 0 : f - 1, shift, ctrl); break;
    case VK_DOWN: MoveFocusTo(h, v, f < 0 ? 0 : f + 1, shift, ctrl); break;
    case VK_HOME: MoveFocusTo(h, v, 0, shift, ctrl); break;
    case VK_END: MoveFocusTo(h, v, Count(h, v) - 1, shift, ctrl); break;
    case VK_PRIOR: MoveFocusTo(h, v, f == v->top ? f - page + 1 : v->top, shift, ctrl); break;
    case VK_NEXT: {
      int bottom = v->top + page - 1;
      MoveFocusTo(h, v, f == bottom ? f + page - 1 : bottom, shift, ctrl);
      break;
    }
    case VK_SPACE:
      if (f >= 0) {
        if (CheckBoxes(v)) ToggleCheck(h, v, f);
        else if (ctrl) ChangeState(h, v, f, (StateRef(h, v, f) & LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
        else ChangeState(h, v, f, LVIS_SELECTED, LVIS_SELECTED);
      }
      break;
    case VK_RETURN: {
      NotifyParent(h, NM_RETURN);
      if (IsWindow(h) && f >= 0) {
        Hit hit{f, 0, LVHT_ONITEMLABEL};
        NotifyActivate(h, LVN_ITEMACTIVATE, hit, POINT{});
      }
      break;
    }
    case VK_F2:
      if ((v->style & LVS_EDITLABELS) && f >= 0) BeginEdit(h, v, f);
      break;
    case 'A':
      if (ctrl && !SingleSel(v)) SetAllStates(h, v, LVIS_SELECTED, LVIS_SELECTED);
      break;
  }
}

void Scroll(HWND h, ListView* v, int dx, int dyRows) {
  v->top += dyRows;
  v->xOffset += dx;
  UpdateScrollBars(h, v);
  LayoutHeader(h, v);
  Invalidate(h, v, nullptr);
}

void ResyncHeader(HWND h, ListView* v) {
  // Column widths follow the header after the user dragged a divider.
  for (size_t c = 0; c < v->columns.size(); ++c) {
    HDITEMW hi{};
    hi.mask = HDI_WIDTH;
    if (SendMessageW(v->header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&hi))) v->columns[c].width = hi.cxy;
  }
  UpdateScrollBars(h, v);
  LayoutHeader(h, v);
  Invalidate(h, v, nullptr);
}

int StringWidth(HWND h, const u16& s) { return TextWidth(MeasureDC(h).dc(), s); }

LRESULT InsertColumn(HWND h, ListView* v, int at, const LVCOLUMNW* in) {
  if (!in) return -1;
  Column c;
  if (in->mask & LVCF_FMT) c.fmt = in->fmt;
  if (in->mask & LVCF_WIDTH) c.width = std::max(0, in->cx);
  if (in->mask & LVCF_TEXT && in->pszText) c.text = in->pszText;
  if (in->mask & LVCF_IMAGE) c.image = in->iImage;
  at = std::clamp(at, 0, static_cast<int>(v->columns.size()));
  c.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : at;
  // The first column is always left-aligned, as the control draws it.
  if (at == 0) c.fmt = (c.fmt & ~LVCFMT_JUSTIFYMASK) | LVCFMT_LEFT;
  v->columns.insert(v->columns.begin() + at, c);
  HDITEMW hi{};
  hi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  hi.cxy = c.width;
  hi.pszText = c.text.data();
  hi.fmt = HDF_STRING | ((c.fmt & LVCFMT_RIGHT) ? HDF_RIGHT : (c.fmt & LVCFMT_CENTER) ? HDF_CENTER : HDF_LEFT);
  if (c.fmt & LVCFMT_IMAGE) hi.fmt |= HDF_IMAGE;
  if (c.image >= 0) {
    hi.mask |= HDI_IMAGE;
    hi.iImage = c.image;
  }
  if (in->mask & LVCF_ORDER) {
    hi.mask |= HDI_ORDER;
    hi.iOrder = in->iOrder;
  }
  SendMessageW(v->header, HDM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&hi));
  UpdateScrollBars(h, v);
  LayoutHeader(h, v);
  Invalidate(h, v, nullptr);
  return at;
}

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  ListView* v = LV(h);
  if (!v && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: Attach<ListView>(h)->style = reinterpret_cast<const CREATESTRUCTW*>(l)->style; break;
    case WM_CREATE: {
      DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
      if (!(v->style & LVS_NOSORTHEADER)) hs |= HDS_BUTTONS;
      v->header = CreateWindowExW(0, WC_HEADER, u"", hs, 0, 0, 10, 10, h,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHeaderId)), nullptr, nullptr);
      LayoutHeader(h, v);
      return 0;
    }
    case WM_NCDESTROY:
      FreeWindowScrollBars(h);
      Detach<ListView>(h);
      break;
    case WM_DESTROY:
      if (!OwnerData(v) && !v->items.empty()) {
        bool quiet = NotifyListView(h, LVN_DELETEALLITEMS, -1) != 0;
        if (!quiet && IsWindow(h))
          for (int i = 0; i < Count(h, v); ++i) NotifyListView(h, LVN_DELETEITEM, i, 0, 0, 0, 0, v->items[static_cast<size_t>(i)].lParam);
      }
      break;
    case WM_NCCALCSIZE: return FlatNcCalcSize(h, w, l);
    case WM_NCPAINT: PaintFlatBorder(h); return 0;
    case WM_NCLBUTTONDOWN:
      if (TrackWindowScrollBar(h, static_cast<int>(w), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)})) return 0;
      break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      LayoutHeader(h, v);
      UpdateScrollBars(h, v);
      Invalidate(h, v, nullptr);
      break;
    case WM_STYLECHANGED:
      if (w == static_cast<WPARAM>(GWL_STYLE)) v->style = reinterpret_cast<const STYLESTRUCT*>(l)->styleNew;
      LayoutHeader(h, v);
      UpdateScrollBars(h, v);
      Invalidate(h, v, nullptr);
      break;
    case WM_SETREDRAW: {
      DefWindowProcW(h, msg, w, l);
      bool wasOff = v->redrawOff;
      v->redrawOff = !w;
      if (wasOff && w) {
        if (v->scrollPending) UpdateScrollBars(h, v);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    }
    case WM_SETFONT:
      v->rowHeight = 0;
      DefWindowProcW(h, msg, w, l);
      if (v->header) SendMessageW(v->header, WM_SETFONT, w, l);
      LayoutHeader(h, v);
      UpdateScrollBars(h, v);
      if (l) Invalidate(h, v, nullptr);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps{};
      HDC dc;
      RECT upd;
      if (msg == WM_PAINT) {
        dc = BeginPaint(h, &ps);
        upd = ps.rcPaint;
        if (IsRectEmpty(&upd)) GetClientRect(h, &upd);
      } else {
        dc = reinterpret_cast<HDC>(w);
        GetClientRect(h, &upd);
      }
      Paint(h, dc, upd);
      if (msg == WM_PAINT) EndPaint(h, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      Invalidate(h, v, nullptr);
      NotifyParent(h, NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Invalidate(h, v, nullptr);
      NotifyParent(h, NM_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: MouseDown(h, v, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, false, static_cast<UINT>(w)); return 0;
    case WM_RBUTTONDOWN: MouseDown(h, v, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, true, static_cast<UINT>(w)); return 0;
    case WM_LBUTTONUP: MouseUp(h, v, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, false); return 0;
    case WM_RBUTTONUP: MouseUp(h, v, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, true); return 0;
    case WM_MOUSEMOVE: MouseMove(h, v, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}); return 0;
    case WM_CAPTURECHANGED:
      v->leftDown = v->rightDown = false;
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      Hit hit = HitTest(h, v, p);
      if (hit.item >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) && CheckBoxes(v) && msg == WM_LBUTTONDBLCLK) {
        ToggleCheck(h, v, hit.item);
        return 0;
      }
      NotifyActivate(h, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, hit, p);
      if (IsWindow(h) && msg == WM_LBUTTONDBLCLK && hit.item >= 0) NotifyActivate(h, LVN_ITEMACTIVATE, hit, p);
      return 0;
    }
    case WM_MOUSEWHEEL:
      Scroll(h, v, 0, -GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3);
      return 0;
    case WM_KEYDOWN: KeyDown(h, v, w, l); return 0;
    case WM_CHAR: return 0;
    case WM_VSCROLL: {
      int page = PageRows(h, v), top = v->top;
      switch (LOWORD(w)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = Count(h, v); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          GetScrollInfo(h, SB_VERT, &si);
          top = si.nTrackPos;
          break;
        }
        default: return 0;
      }
      Scroll(h, v, 0, top - v->top);
      return 0;
    }
    case WM_HSCROLL: {
      RECT rc;
      GetClientRect(h, &rc);
      int x = v->xOffset;
      switch (LOWORD(w)) {
        case SB_LINELEFT: x -= 16; break;
        case SB_LINERIGHT: x += 16; break;
        case SB_PAGELEFT: x -= rc.right; break;
        case SB_PAGERIGHT: x += rc.right; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          GetScrollInfo(h, SB_HORZ, &si);
          x = si.nTrackPos;
          break;
        }
        default: return 0;
      }
      Scroll(h, v, x - v->xOffset, 0);
      return 0;
    }
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(l);
      if (nm->hwndFrom != v->header) break;
      switch (nm->code) {
        case HDN_ITEMCLICKW: {
          auto* hn = reinterpret_cast<NMHEADERW*>(l);
          NotifyListView(h, LVN_COLUMNCLICK, -1, hn->iItem);
          return 0;
        }
        case HDN_ITEMCHANGEDW:
        case HDN_ENDTRACKW:
          ResyncHeader(h, v);
          break;
        case HDN_DIVIDERDBLCLICKW: {
          auto* hn = reinterpret_cast<NMHEADERW*>(l);
          SendMessageW(h, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(hn->iItem), LVSCW_AUTOSIZE);
          break;
        }
      }
      // The parent sees the header's notifications as well.
      if (HWND p = GetParent(h)) return SendMessageW(p, WM_NOTIFY, w, l);
      return 0;
    }
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(l) == v->edit && v->edit && HIWORD(w) == EN_KILLFOCUS) return 0;
      break;
    case WM_CTLCOLOREDIT:
      if (HWND p = GetParent(h)) return SendMessageW(p, msg, w, l);
      break;

    // ---- list-view messages ----
    case LVM_GETITEMCOUNT: return Count(h, v);
    case LVM_SETITEMCOUNT:
      if (OwnerData(v)) {
        v->odCount = std::max(0, static_cast<int>(w));
        v->odStates.resize(static_cast<size_t>(v->odCount), 0);
        if (v->focus >= v->odCount) v->focus = -1;
        Refresh(h, v);
      } else {
        v->items.reserve(w);
      }
      return TRUE;
    case LVM_INSERTITEMW: return InsertItem(h, v, reinterpret_cast<const LVITEMW*>(l));
    case LVM_SETITEMW: return SetItem(h, v, reinterpret_cast<const LVITEMW*>(l));
    case LVM_GETITEMW: return GetItem(h, v, reinterpret_cast<LVITEMW*>(l));
    case LVM_SETITEMTEXTW: {
      auto* in = reinterpret_cast<LVITEMW*>(l);
      if (!in) return FALSE;
      LVITEMW it{};
      it.mask = LVIF_TEXT;
      it.iItem = static_cast<int>(w);
      it.iSubItem = in->iSubItem;
      it.pszText = in->pszText;
      return SetItem(h, v, &it);
    }
    case LVM_GETITEMTEXTW: {
      auto* out = reinterpret_cast<LVITEMW*>(l);
      int i = static_cast<int>(w);
      if (!out || i < 0 || i >= Count(h, v)) return 0;
      u16 s = CellText(h, v, i, out->iSubItem);
      CopyText(s, out->pszText, out->cchTextMax);
      return std::min(static_cast<int>(s.size()), std::max(0, out->cchTextMax - 1));
    }
    case LVM_SETITEMSTATE: {
      auto* in = reinterpret_cast<const LVITEMW*>(l);
      if (!in) return FALSE;
      int i = static_cast<int>(w);
      if (i == -1) {
        SetAllStates(h, v, in->state, in->stateMask);
        return TRUE;
      }
      if (i < 0 || i >= Count(h, v)) return FALSE;
      ChangeState(h, v, i, in->state, in->stateMask);
      if ((in->state & in->stateMask & LVIS_SELECTED)) v->mark = v->mark < 0 ? i : v->mark;
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(h, v)) return 0;
      return StateRef(h, v, i) & static_cast<UINT>(l);
    }
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (int i = 0; i < Count(h, v); ++i)
        if (StateRef(h, v, i) & LVIS_SELECTED) ++n;
      return n;
    }
    case LVM_GETNEXTITEM: return NextItem(h, v, static_cast<int>(w), LOWORD(l));
    case LVM_DELETEITEM: return DeleteItem(h, v, static_cast<int>(w));
    case LVM_DELETEALLITEMS: DeleteAll(h, v); return TRUE;
    case LVM_INSERTCOLUMNW: return InsertColumn(h, v, static_cast<int>(w), reinterpret_cast<const LVCOLUMNW*>(l));
    case LVM_DELETECOLUMN: {
      int c = static_cast<int>(w);
      if (c < 0 || c >= static_cast<int>(v->columns.size())) return FALSE;
      int sub = v->columns[static_cast<size_t>(c)].subItem;
      v->columns.erase(v->columns.begin() + c);
      SendMessageW(v->header, HDM_DELETEITEM, w, 0);
      // Deleting the first column drops the items' first texts, as the control does.
      if (!OwnerData(v))
        for (auto& it : v->items)
          if (sub < static_cast<int>(it.cells.size()) && sub > 0) it.cells.erase(it.cells.begin() + sub);
      for (auto& col : v->columns)
        if (col.subItem > sub && sub > 0) --col.subItem;
      Refresh(h, v);
      LayoutHeader(h, v);
      return TRUE;
    }
    case LVM_GETCOLUMNW: {
      int c = static_cast<int>(w);
      auto* out = reinterpret_cast<LVCOLUMNW*>(l);
      if (!out || c < 0 || c >= static_cast<int>(v->columns.size())) return FALSE;
      const Column& col = v->columns[static_cast<size_t>(c)];
      if (out->mask & LVCF_FMT) out->fmt = col.fmt;
      if (out->mask & LVCF_WIDTH) out->cx = col.width;
      if (out->mask & LVCF_TEXT) CopyText(col.text, out->pszText, out->cchTextMax);
      if (out->mask & LVCF_SUBITEM) out->iSubItem = col.subItem;
      if (out->mask & LVCF_IMAGE) out->iImage = col.image;
      if (out->mask & LVCF_ORDER) {
        auto o = Order(v);
        out->iOrder = static_cast<int>(std::find(o.begin(), o.end(), c) - o.begin());
      }
      return TRUE;
    }
    case LVM_SETCOLUMNW: {
      int c = static_cast<int>(w);
      auto* in = reinterpret_cast<const LVCOLUMNW*>(l);
      if (!in || c < 0 || c >= static_cast<int>(v->columns.size())) return FALSE;
      Column& col = v->columns[static_cast<size_t>(c)];
      HDITEMW hi{};
      if (in->mask & LVCF_FMT) {
        col.fmt = c == 0 ? (in->fmt & ~LVCFMT_JUSTIFYMASK) : in->fmt;
        hi.mask |= HDI_FORMAT;
        hi.fmt = HDF_STRING | ((col.fmt & LVCFMT_RIGHT) ? HDF_RIGHT : (col.fmt & LVCFMT_CENTER) ? HDF_CENTER : HDF_LEFT);
      }
      if (in->mask & LVCF_WIDTH) {
        col.width = std::max(0, in->cx);
        hi.mask |= HDI_WIDTH;
        hi.cxy = col.width;
      }
      if ((in->mask & LVCF_TEXT) && in->pszText) {
        col.text = in->pszText;
        hi.mask |= HDI_TEXT;
        hi.pszText = col.text.data();
      }
      if (in->mask & LVCF_SUBITEM) col.subItem = in->iSubItem;
      if (in->mask & LVCF_IMAGE) {
        col.image = in->iImage;
        hi.mask |= HDI_IMAGE;
        hi.iImage = in->iImage;
      }
      if (hi.mask) SendMessageW(v->header, HDM_SETITEMW, w, reinterpret_cast<LPARAM>(&hi));
      Refresh(h, v);
      LayoutHeader(h, v);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
      int c = static_cast<int>(w);
      if (c < 0 || c >= static_cast<int>(v->columns.size())) return 0;
      return v->columns[static_cast<size_t>(c)].width;
    }
    case LVM_SETCOLUMNWIDTH: {
      int c = static_cast<int>(w);
      if (c < 0 || c >= static_cast<int>(v->columns.size())) return FALSE;
      int width = static_cast<int>(static_cast<short>(LOWORD(l)));
      if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        int best = 0;
        int sub = v->columns[static_cast<size_t>(c)].subItem;
        MeasureDC m(h);
        for (int i = 0; i < Count(h, v); ++i) best = std::max(best, TextWidth(m.dc(), CellText(h, v, i, sub)));
        best += 12;
        if (c == 0) best += PartsOf(h, v, 0).label.left - ColumnSpan(h, v, 0).first;
        if (width == LVSCW_AUTOSIZE_USEHEADER) best = std::max(best, TextWidth(m.dc(), v->columns[static_cast<size_t>(c)].text) + 16);
        width = best;
      }
      LVCOLUMNW col{};
      col.mask = LVCF_WIDTH;
      col.cx = width;
      return SendMessageW(h, LVM_SETCOLUMNW, w, reinterpret_cast<LPARAM>(&col));
    }
    case LVM_GETCOLUMNORDERARRAY: {
      auto* out = reinterpret_cast<int*>(l);
      if (!out || static_cast<size_t>(w) < v->columns.size()) return FALSE;
      auto o = Order(v);
      std::copy(o.begin(), o.end(), out);
      return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      LRESULT r = SendMessageW(v->header, HDM_SETORDERARRAY, w, l);
      Invalidate(h, v, nullptr);
      return r;
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(v->header);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = v->exStyle;
      DWORD mask = w ? static_cast<DWORD>(w) : 0xFFFFFFFF;
      v->exStyle = (v->exStyle & ~mask) | (static_cast<DWORD>(l) & mask);
      v->rowHeight = 0;  // the check boxes take a state image's height
      if ((v->exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
        for (int i = 0; i < Count(h, v); ++i)
          if (!(StateRef(h, v, i) & LVIS_STATEIMAGEMASK)) StateRef(h, v, i) |= INDEXTOSTATEIMAGEMASK(1);
      if (v->exStyle & LVS_EX_HEADERDRAGDROP) SetWindowLongW(v->header, GWL_STYLE, GetWindowLongW(v->header, GWL_STYLE) | HDS_DRAGDROP);
      Refresh(h, v);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return v->exStyle;
    case LVM_SETIMAGELIST: {
      HIMAGELIST old = nullptr, il = reinterpret_cast<HIMAGELIST>(l);
      v->rowHeight = 0;
      switch (w) {
        case LVSIL_NORMAL: old = v->normal; v->normal = il; break;
        case LVSIL_SMALL: old = v->small; v->small = il; break;
        case LVSIL_STATE: old = v->stateList; v->stateList = il; break;
      }
      Refresh(h, v);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
      switch (w) {
        case LVSIL_NORMAL: return reinterpret_cast<LRESULT>(v->normal);
        case LVSIL_SMALL: return reinterpret_cast<LRESULT>(v->small);
        case LVSIL_STATE: return reinterpret_cast<LRESULT>(v->stateList);
      }
      return 0;
    case LVM_SETBKCOLOR: v->bk = static_cast<COLORREF>(l); Invalidate(h, v, nullptr); return TRUE;
    case LVM_GETBKCOLOR: return Resolve(v->bk, COLOR_WINDOW);
    case LVM_SETTEXTCOLOR: v->text = static_cast<COLORREF>(l); Invalidate(h, v, nullptr); return TRUE;
    case LVM_GETTEXTCOLOR: return Resolve(v->text, COLOR_WINDOWTEXT);
    case LVM_SETTEXTBKCOLOR: v->textBk = static_cast<COLORREF>(l); Invalidate(h, v, nullptr); return TRUE;
    case LVM_GETTEXTBKCOLOR: return v->textBk == CLR_DEFAULT ? Resolve(v->bk, COLOR_WINDOW) : v->textBk;
    case LVM_GETTOPINDEX: return v->top;
    case LVM_GETCOUNTPERPAGE: return PageRows(h, v);
    case LVM_ENSUREVISIBLE: EnsureVisible(h, v, static_cast<int>(w), l != 0); return TRUE;
    case LVM_SCROLL: {
      int rows = static_cast<int>(l) / RowHeight(h, v);
      if (l && !rows) rows = l > 0 ? 1 : -1;
      Scroll(h, v, static_cast<int>(w), rows);
      return TRUE;
    }
    case LVM_REDRAWITEMS: {
      for (int i = static_cast<int>(w); i <= static_cast<int>(l); ++i) InvalidateItem(h, v, i);
      return TRUE;
    }
    case LVM_UPDATE: InvalidateItem(h, v, static_cast<int>(w)); return TRUE;
    case LVM_ARRANGE: return TRUE;
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      int i = static_cast<int>(w);
      if (!r || i < 0 || i >= Count(h, v)) return FALSE;
      int code = r->left;
      Parts p = PartsOf(h, v, i);
      RECT row = RowRect(h, v, i);
      switch (code) {
        case LVIR_ICON: *r = p.icon; break;
        case LVIR_LABEL: *r = p.label; break;
        case LVIR_SELECTBOUNDS:
          *r = (v->exStyle & LVS_EX_FULLROWSELECT) ? row : RECT{p.icon.left, row.top, p.label.right, row.bottom};
          break;
        default: *r = row; break;
      }
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      int i = static_cast<int>(w);
      if (!r || i < 0 || i >= Count(h, v)) return FALSE;
      int sub = r->top, code = r->left;
      if (sub == 0) {
        RECT tmp{code, 0, 0, 0};
        SendMessageW(h, LVM_GETITEMRECT, w, reinterpret_cast<LPARAM>(&tmp));
        if (code == LVIR_BOUNDS) {
          // The first sub-item reaches over its own column only.
          auto [cl, cr] = ColumnSpan(h, v, 0);
          tmp.left = cl;
          tmp.right = v->columns.empty() ? tmp.right : cr;
        }
        *r = tmp;
        return TRUE;
      }
      int col = -1;
      for (size_t c = 0; c < v->columns.size(); ++c)
        if (v->columns[c].subItem == sub) col = static_cast<int>(c);
      if (col < 0) return FALSE;
      RECT row = RowRect(h, v, i);
      auto [cl, cr] = ColumnSpan(h, v, col);
      *r = RECT{cl, row.top, cr, row.bottom};
      if (code == LVIR_ICON) r->right = r->left + SmallIconWidth(v);
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* hi = reinterpret_cast<LVHITTESTINFO*>(l);
      if (!hi) return -1;
      Hit hit = HitTest(h, v, hi->pt);
      // Outside the first column's label the row counts only with full-row select.
      if (msg == LVM_HITTEST && hit.item >= 0 && hit.sub != 0 && !(v->exStyle & LVS_EX_FULLROWSELECT) && Report(v)) {
        hit.item = -1;
        hit.flags = LVHT_NOWHERE;
      }
      hi->flags = hit.flags;
      hi->iItem = hit.item;
      hi->iSubItem = msg == LVM_SUBITEMHITTEST ? hit.sub : 0;
      return hit.item;
    }
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX: {
      auto cmp = reinterpret_cast<PFNLVCOMPARE>(l);
      if (!cmp || OwnerData(v)) return FALSE;
      if (msg == LVM_SORTITEMS) {
        std::stable_sort(v->items.begin(), v->items.end(),
                         [&](const Item& a, const Item& b) { return cmp(a.lParam, b.lParam, static_cast<LPARAM>(w)) < 0; });
      } else {
        // The callback gets the indexes before sorting.
        std::vector<size_t> idx(v->items.size());
        std::iota(idx.begin(), idx.end(), 0);
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
          return cmp(static_cast<LPARAM>(a), static_cast<LPARAM>(b), static_cast<LPARAM>(w)) < 0;
        });
        std::vector<Item> sorted;
        sorted.reserve(idx.size());
        for (size_t k : idx) sorted.push_back(std::move(v->items[k]));
        v->items = std::move(sorted);
      }
      v->focus = -1;
      for (int i = 0; i < Count(h, v); ++i)
        if (v->items[static_cast<size_t>(i)].state & LVIS_FOCUSED) v->focus = i;
      Invalidate(h, v, nullptr);
      return TRUE;
    }
    case LVM_FINDITEMW: {
      auto* fi = reinterpret_cast<const LVFINDINFOW*>(l);
      if (!fi) return -1;
      int n = Count(h, v);
      if (OwnerData(v)) {
        NMLVFINDITEMW nf{};
        nf.iStart = static_cast<int>(w) + 1;
        nf.lvfi = *fi;
        return Notify(h, LVN_ODFINDITEMW, &nf.hdr);
      }
      int start = static_cast<int>(w) + 1;
      for (int k = 0; k < n; ++k) {
        int i = start + k;
        if (i >= n) {
          if (!(fi->flags & LVFI_WRAP)) break;
          i -= n;
        }
        if ((fi->flags & LVFI_PARAM) && v->items[static_cast<size_t>(i)].lParam == fi->lParam) return i;
        if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
          u16 t = CellText(h, v, i, 0), key(fi->psz);
          auto up = [](u16 s) {
            for (auto& c : s)
              if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
            return s;
          };
          t = up(t);
          key = up(key);
          if ((fi->flags & LVFI_PARTIAL) ? t.compare(0, key.size(), key) == 0 : t == key) return i;
        }
      }
      return -1;
    }
    case LVM_GETSTRINGWIDTHW: {
      auto* s = reinterpret_cast<LPCWSTR>(l);
      return s ? StringWidth(h, s) : 0;
    }
    case LVM_GETSELECTIONMARK: return v->mark;
    case LVM_SETSELECTIONMARK: {
      int old = v->mark;
      v->mark = static_cast<int>(l);
      return old;
    }
    case LVM_GETHOTITEM: return v->hot;
    case LVM_SETHOTITEM: {
      int old = v->hot;
      v->hot = static_cast<int>(w);
      return old;
    }
    case LVM_EDITLABELW:
      if (static_cast<int>(w) < 0) {
        if (v->edit) EndEdit(h, v, true);
        return 0;
      }
      return reinterpret_cast<LRESULT>(BeginEdit(h, v, static_cast<int>(w)));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(v->edit);
    case LVM_GETCALLBACKMASK: return v->callbackMask;
    case LVM_SETCALLBACKMASK: v->callbackMask = static_cast<UINT>(w); return TRUE;
    case LVM_GETORIGIN:
      if (l) *reinterpret_cast<POINT*>(l) = POINT{v->xOffset, 0};
      return TRUE;
    case LVM_GETVIEWRECT:
      if (l) {
        RECT rc = ClientArea(h, v);
        *reinterpret_cast<RECT*>(l) = RECT{0, 0, std::max(static_cast<int>(rc.right), TotalWidth(v)), Count(h, v) * RowHeight(h, v)};
      }
      return TRUE;
    case LVM_GETITEMSPACING: return MAKELRESULT(16, RowHeight(h, v));
    case LVM_GETITEMPOSITION: {
      int i = static_cast<int>(w);
      if (!l || i < 0 || i >= Count(h, v)) return FALSE;
      RECT r = RowRect(h, v, i);
      *reinterpret_cast<POINT*>(l) = POINT{r.left, r.top};
      return TRUE;
    }
    case LVM_SETITEMPOSITION: return FALSE;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT: return TRUE;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterListView() { RegisterControlClass(WC_LISTVIEW, ListViewProc, CS_DBLCLKS); }

}  // namespace tav::controls
