// The "SysTreeView32" class: items with images and data, expanding and
// collapsing, selection, drop highlight, hit tests, label editing, the
// begin-drag notifications and custom draw.
#include "ControlsInternal.h"

#include <algorithm>
#include <memory>

struct _TREEITEM {};

namespace tav::controls {
namespace {

constexpr int kEditId = 1;

struct Node : _TREEITEM {
  Node* parent = nullptr;
  std::vector<Node*> children;
  u16 text;
  bool callbackText = false;
  int image = 0, selectedImage = 0;
  UINT state = 0;
  LPARAM lParam = 0;
  int cChildren = 0;  // I_CHILDRENCALLBACK, or 1 when the item says it has children
  bool explicitChildren = false;
};

struct Tree {
  Node root;
  std::vector<std::unique_ptr<Node>> all;
  Node* caret = nullptr;
  Node* dropHilite = nullptr;
  Node* hot = nullptr;
  int top = 0;  // first visible row
  int indent = 19;
  int itemHeight = 0;
  HIMAGELIST normal = nullptr, stateList = nullptr;
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, line = CLR_DEFAULT;
  std::vector<Node*> rows;
  bool rowsValid = false;
  HWND edit = nullptr;
  Node* editItem = nullptr;
  bool editEnding = false;
  // Mouse.
  bool leftDown = false, rightDown = false;
  POINT downPt{};
  Node* downItem = nullptr;
  bool dragStarted = false;
  bool clickOnCaret = false;
  HFONT bold = nullptr;
};

Tree* T(HWND h) { return StateOf<Tree>(h); }
Node* N(HTREEITEM i) { return static_cast<Node*>(i); }

bool Valid(Tree* t, HTREEITEM i) {
  if (!i || i == TVI_ROOT) return false;
  for (auto& p : t->all)
    if (p.get() == i) return true;
  return false;
}

bool Expanded(Node* n) { return n->state & TVIS_EXPANDED; }
bool HasChildren(Node* n) { return !n->children.empty() || (n->explicitChildren && n->cChildren != 0); }

void BuildRows(Tree* t, Node* n) {
  for (Node* c : n->children) {
    t->rows.push_back(c);
    if (Expanded(c)) BuildRows(t, c);
  }
}

std::vector<Node*>& Rows(Tree* t) {
  if (!t->rowsValid) {
    t->rows.clear();
    BuildRows(t, &t->root);
    t->rowsValid = true;
  }
  return t->rows;
}

int RowOf(Tree* t, Node* n) {
  auto& r = Rows(t);
  auto it = std::find(r.begin(), r.end(), n);
  return it == r.end() ? -1 : static_cast<int>(it - r.begin());
}

int Level(Node* n) {
  int l = 0;
  for (Node* p = n->parent; p && p->parent; p = p->parent) ++l;
  return l;
}

int ItemHeight(HWND h, Tree* t) {
  if (t->itemHeight > 0) return t->itemHeight;
  int cx = 0, cy = 0;
  if (t->normal) ImageList_GetIconSize(t->normal, &cx, &cy);
  return std::max(LineHeight(MeasureDC(h).dc()) + 3, cy + 1);
}

int PageRows(HWND h, Tree* t) {
  RECT rc;
  GetClientRect(h, &rc);
  return std::max(1, static_cast<int>(rc.bottom / ItemHeight(h, t)));
}

void UpdateScroll(HWND h, Tree* t) {
  int n = static_cast<int>(Rows(t).size()), page = PageRows(h, t);
  t->top = std::clamp(t->top, 0, std::max(0, n - page));
  if (StyleOf(h) & TVS_NOSCROLL) return;
  bool need = n > page;
  if (need != static_cast<bool>(StyleOf(h) & WS_VSCROLL)) ShowScrollBar(h, SB_VERT, need);
  page = PageRows(h, t);
  t->top = std::clamp(t->top, 0, std::max(0, n - page));
  if (need) SetBar(h, SB_VERT, 0, n - 1, page, t->top);
}

void Changed(HWND h, Tree* t) {
  t->rowsValid = false;
  UpdateScroll(h, t);
  InvalidateRect(h, nullptr, FALSE);
}

// Left edge of an item's parts.
struct Parts {
  RECT row, button, state, icon, label;
};

int ImageWidth(Tree* t) {
  int cx = 0, cy = 0;
  if (t->normal) ImageList_GetIconSize(t->normal, &cx, &cy);
  return cx;
}

int StateWidth(Tree* t, HWND h) {
  int cx = 0, cy = 0;
  if (t->stateList) ImageList_GetIconSize(t->stateList, &cx, &cy);
  else if (StyleOf(h) & TVS_CHECKBOXES) cx = 16;
  return cx;
}

u16 TextOf(HWND h, Tree* t, Node* n);

Parts PartsOf(HWND h, Tree* t, Node* n, int row) {
  RECT rc;
  GetClientRect(h, &rc);
  int ih = ItemHeight(h, t);
  Parts p{};
  int y = (row - t->top) * ih;
  p.row = RECT{0, y, rc.right, y + ih};
  DWORD st = StyleOf(h);
  int level = Level(n) + ((st & TVS_LINESATROOT) ? 1 : 0);
  int x = level * t->indent;
  p.button = RECT{x - t->indent, y, x, y + ih};
  int sw = StateWidth(t, h);
  p.state = RECT{x, y, x + sw, y + ih};
  x += sw;
  int iw = ImageWidth(t);
  p.icon = RECT{x, y, x + iw, y + ih};
  x += iw ? iw + 2 : 0;
  MeasureDC m(h, (n->state & TVIS_BOLD) && t->bold ? t->bold : nullptr);
  int tw = TextWidth(m.dc(), TextOf(h, t, n)) + 4;
  p.label = RECT{x, y, x + tw, y + ih};
  return p;
}

LRESULT NotifyTree(HWND h, UINT code, UINT action, Node* oldItem, Node* newItem, POINT pt = {}) {
  NMTREEVIEWW nm{};
  nm.action = action;
  auto fill = [](TVITEMW& it, Node* n) {
    if (!n) return;
    it.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    it.hItem = n;
    it.state = n->state;
    it.lParam = n->lParam;
  };
  fill(nm.itemOld, oldItem);
  fill(nm.itemNew, newItem);
  nm.ptDrag = pt;
  return NotifyParent(h, code, &nm.hdr);
}

u16 TextOf(HWND h, Tree* t, Node* n) {
  if (!n->callbackText) return n->text;
  WCHAR buf[512] = {};
  NMTVDISPINFOW di{};
  di.item.mask = TVIF_TEXT;
  di.item.hItem = n;
  di.item.pszText = buf;
  di.item.cchTextMax = 512;
  di.item.lParam = n->lParam;
  NotifyParent(h, TVN_GETDISPINFOW, &di.hdr);
  return di.item.pszText ? u16(di.item.pszText) : u16();
}

void EnsureVisible(HWND h, Tree* t, Node* n) {
  bool changed = false;
  for (Node* p = n->parent; p && p != &t->root; p = p->parent)
    if (!Expanded(p)) {
      p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
      changed = true;
    }
  if (changed) t->rowsValid = false;
  int r = RowOf(t, n);
  int page = PageRows(h, t);
  if (r >= 0) {
    if (r < t->top) t->top = r;
    else if (r >= t->top + page) t->top = r - page + 1;
  }
  Changed(h, t);
}

bool Select(HWND h, Tree* t, Node* n, UINT action) {
  if (n == t->caret) {
    if (n) EnsureVisible(h, t, n);
    return true;
  }
  Node* old = t->caret;
  if (NotifyTree(h, TVN_SELCHANGINGW, action, old, n)) return false;
  if (!IsWindow(h)) return false;
  if (old && Valid(t, old)) old->state &= ~TVIS_SELECTED;
  t->caret = n;
  if (n) {
    n->state |= TVIS_SELECTED;
    EnsureVisible(h, t, n);
  }
  InvalidateRect(h, nullptr, FALSE);
  NotifyTree(h, TVN_SELCHANGEDW, action, old && Valid(t, old) ? old : nullptr, n);
  return true;
}

bool Contains(Node* ancestor, Node* n) {
  for (Node* p = n; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

bool Expand(HWND h, Tree* t, Node* n, UINT code, bool notify) {
  bool open = Expanded(n);
  bool want = code == TVE_EXPAND ? true : code == TVE_COLLAPSE ? false : !open;
  if ((code & 0xFF) == (TVE_COLLAPSE | 0) && (code & TVE_COLLAPSERESET)) want = false;
  if (want == open && !(code & TVE_COLLAPSERESET)) return false;
  if (want && !HasChildren(n)) return false;
  UINT action = want ? TVE_EXPAND : TVE_COLLAPSE;
  if (notify && NotifyTree(h, TVN_ITEMEXPANDINGW, action, nullptr, n)) return false;
  if (!IsWindow(h) || !Valid(t, n)) return false;
  if (want) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else n->state &= ~TVIS_EXPANDED;
  if (code & TVE_COLLAPSERESET) n->state &= ~TVIS_EXPANDEDONCE;
  // Collapsing over the selection moves it to the collapsed item.
  if (!want && t->caret && t->caret != n && Contains(n, t->caret)) Select(h, t, n, TVC_UNKNOWN);
  Changed(h, t);
  if (notify) NotifyTree(h, TVN_ITEMEXPANDEDW, action, nullptr, n);
  return true;
}

void DeleteNode(HWND h, Tree* t, Node* n) {
  while (!n->children.empty()) DeleteNode(h, t, n->children.back());
  if (t->edit && t->editItem == n) DestroyWindow(t->edit);
  NotifyTree(h, TVN_DELETEITEMW, 0, n, nullptr);
  if (!IsWindow(h)) return;
  if (t->caret == n) t->caret = nullptr;
  if (t->dropHilite == n) t->dropHilite = nullptr;
  if (t->hot == n) t->hot = nullptr;
  if (t->downItem == n) t->downItem = nullptr;
  auto& sib = n->parent->children;
  sib.erase(std::find(sib.begin(), sib.end(), n));
  auto it = std::find_if(t->all.begin(), t->all.end(), [n](auto& p) { return p.get() == n; });
  if (it != t->all.end()) t->all.erase(it);
}

void ApplyItem(Tree* t, Node* n, const TVITEMW& in) {
  if (in.mask & TVIF_TEXT) {
    n->callbackText = in.pszText == LPSTR_TEXTCALLBACKW;
    n->text = (in.pszText && !n->callbackText) ? u16(in.pszText) : u16();
  }
  if (in.mask & TVIF_IMAGE) n->image = in.iImage;
  if (in.mask & TVIF_SELECTEDIMAGE) n->selectedImage = in.iSelectedImage;
  if (in.mask & TVIF_PARAM) n->lParam = in.lParam;
  if (in.mask & TVIF_STATE) n->state = (n->state & ~in.stateMask) | (in.state & in.stateMask & ~TVIS_SELECTED);
  if (in.mask & TVIF_CHILDREN) {
    n->explicitChildren = true;
    n->cChildren = in.cChildren;
  }
}

Node* Insert(HWND h, Tree* t, const TVINSERTSTRUCTW* is) {
  if (!is) return nullptr;
  Node* parent = (!is->hParent || is->hParent == TVI_ROOT) ? &t->root : N(is->hParent);
  if (parent != &t->root && !Valid(t, parent)) return nullptr;
  auto owned = std::make_unique<Node>();
  Node* n = owned.get();
  n->parent = parent;
  ApplyItem(t, n, is->item);
  auto& sib = parent->children;
  HTREEITEM after = is->hInsertAfter;
  if (after == TVI_FIRST) {
    sib.insert(sib.begin(), n);
  } else if (after == TVI_SORT) {
    auto pos = sib.begin();
    while (pos != sib.end() && CompareText((*pos)->text, n->text) <= 0) ++pos;
    sib.insert(pos, n);
  } else {
    auto pos = std::find(sib.begin(), sib.end(), N(after));
    if (after == TVI_LAST || pos == sib.end()) sib.push_back(n);
    else sib.insert(pos + 1, n);
  }
  t->all.push_back(std::move(owned));
  if (parent != &t->root && !Expanded(parent)) {
    // Only the parent's button changes.
    InvalidateRect(h, nullptr, FALSE);
  } else {
    Changed(h, t);
  }
  return n;
}

Node* NextItem(HWND h, Tree* t, Node* n, UINT code) {
  auto sibIndex = [](Node* x) {
    auto& s = x->parent->children;
    return static_cast<int>(std::find(s.begin(), s.end(), x) - s.begin());
  };
  switch (code) {
    case TVGN_ROOT: return t->root.children.empty() ? nullptr : t->root.children.front();
    case TVGN_CARET: return t->caret;
    case TVGN_DROPHILITE: return t->dropHilite;
    case TVGN_FIRSTVISIBLE: {
      auto& r = Rows(t);
      return t->top < static_cast<int>(r.size()) ? r[static_cast<size_t>(t->top)] : nullptr;
    }
    case TVGN_LASTVISIBLE: {
      auto& r = Rows(t);
      return r.empty() ? nullptr : r.back();
    }
  }
  if (!n) {
    if (code == TVGN_CHILD) return t->root.children.empty() ? nullptr : t->root.children.front();
    return nullptr;
  }
  if (!Valid(t, n)) return nullptr;
  switch (code) {
    case TVGN_NEXT: {
      int i = sibIndex(n);
      return i + 1 < static_cast<int>(n->parent->children.size()) ? n->parent->children[static_cast<size_t>(i) + 1] : nullptr;
    }
    case TVGN_PREVIOUS: {
      int i = sibIndex(n);
      return i > 0 ? n->parent->children[static_cast<size_t>(i) - 1] : nullptr;
    }
    case TVGN_PARENT: return n->parent == &t->root ? nullptr : n->parent;
    case TVGN_CHILD: return n->children.empty() ? nullptr : n->children.front();
    case TVGN_NEXTVISIBLE: {
      int r = RowOf(t, n);
      auto& rows = Rows(t);
      return r >= 0 && r + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r) + 1] : nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
      int r = RowOf(t, n);
      return r > 0 ? Rows(t)[static_cast<size_t>(r) - 1] : nullptr;
    }
  }
  return nullptr;
}

struct Hit {
  Node* item = nullptr;
  UINT flags = TVHT_NOWHERE;
};

Hit HitTest(HWND h, Tree* t, POINT p) {
  Hit hit;
  RECT rc;
  GetClientRect(h, &rc);
  if (p.y < 0) hit.flags = TVHT_ABOVE;
  else if (p.y >= rc.bottom) hit.flags = TVHT_BELOW;
  if (p.x < 0) hit.flags |= TVHT_TOLEFT;
  else if (p.x >= rc.right) hit.flags |= TVHT_TORIGHT;
  if (hit.flags != TVHT_NOWHERE) return hit;
  int row = t->top + p.y / ItemHeight(h, t);
  auto& rows = Rows(t);
  if (row >= static_cast<int>(rows.size())) return hit;
  Node* n = rows[static_cast<size_t>(row)];
  Parts parts = PartsOf(h, t, n, row);
  hit.item = n;
  if (p.x < parts.button.left) hit.flags = TVHT_ONITEMINDENT;
  else if (p.x < parts.button.right && p.x < parts.state.left) hit.flags = HasChildren(n) && (StyleOf(h) & TVS_HASBUTTONS) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  else if (p.x < parts.state.right) hit.flags = TVHT_ONITEMSTATEICON;
  else if (p.x < parts.icon.right) hit.flags = TVHT_ONITEMICON;
  else if (p.x < parts.label.right) hit.flags = TVHT_ONITEMLABEL;
  else hit.flags = TVHT_ONITEMRIGHT;
  return hit;
}

COLORREF Resolve(COLORREF c, int sys) { return (c == CLR_DEFAULT || c == CLR_NONE) ? GetSysColor(sys) : c; }

void DrawButton(HDC dc, const RECT& r, bool expanded, COLORREF c) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
  FillSolid(dc, box, GetSysColor(COLOR_WINDOW));
  FrameSolid(dc, box, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(dc, RECT{cx - 2, cy, cx + 3, cy + 1}, c);
  if (!expanded) FillSolid(dc, RECT{cx, cy - 2, cx + 1, cy + 3}, c);
}

void Paint(HWND h, HDC target) {
  Tree* t = T(h);
  RECT rc;
  GetClientRect(h, &rc);
  PaintBuffer buf(target, rc);
  HDC dc = buf.dc();
  HFONT font = ControlFont(h);
  HGDIOBJ oldFont = SelectObject(dc, font);
  COLORREF bk = Resolve(t->bk, COLOR_WINDOW), textColor = Resolve(t->text, COLOR_WINDOWTEXT);
  COLORREF lineColor = Resolve(t->line, COLOR_GRAYTEXT);
  FillSolid(dc, rc, bk);
  NMTVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  LRESULT want = NotifyParent(h, NM_CUSTOMDRAW, &cd.nmcd.hdr);
  DWORD st = StyleOf(h);
  bool focus = GetFocus() == h;
  auto& rows = Rows(t);
  int page = PageRows(h, t) + 1;
  if (!(want & CDRF_SKIPDEFAULT)) {
    for (int r = t->top; r < std::min(static_cast<int>(rows.size()), t->top + page); ++r) {
      Node* n = rows[static_cast<size_t>(r)];
      Parts p = PartsOf(h, t, n, r);
      bool selected = (n == t->caret) && (focus || (st & TVS_SHOWSELALWAYS));
      bool drop = n == t->dropHilite;
      if (t->dropHilite && n == t->caret && !drop) selected = false;
      cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      cd.nmcd.rc = p.row;
      cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(static_cast<HTREEITEM>(n));
      cd.nmcd.lItemlParam = n->lParam;
      cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (n == t->caret && focus ? CDIS_FOCUS : 0) |
                           (n == t->hot ? CDIS_HOT : 0) | (drop ? CDIS_DROPHILITED : 0);
      cd.clrText = selected || drop ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor;
      cd.clrTextBk = selected || drop ? GetSysColor(COLOR_HIGHLIGHT) : bk;
      if (selected && !focus) {
        cd.clrText = textColor;
        cd.clrTextBk = GetSysColor(COLOR_BTNFACE);
      }
      cd.iLevel = Level(n);
      LRESULT itemWant = CDRF_DODEFAULT;
      if (want & CDRF_NOTIFYITEMDRAW) {
        itemWant = NotifyParent(h, NM_CUSTOMDRAW, &cd.nmcd.hdr);
        if (itemWant & CDRF_SKIPDEFAULT) continue;
      }
      if (st & TVS_HASLINES) {
        int cx = (p.button.left + p.button.right) / 2, cy = (p.row.top + p.row.bottom) / 2;
        bool last = n->parent->children.back() == n;
        bool first = n->parent == &t->root && n->parent->children.front() == n;
        if (n->parent != &t->root || (st & TVS_LINESATROOT)) {
          for (int y = first ? cy : p.row.top; y < (last ? cy : p.row.bottom); y += 2) SetPixelV(dc, cx, y, lineColor);
          for (int x = cx; x < p.button.right; x += 2) SetPixelV(dc, x, cy, lineColor);
          // The lines of the ancestors that have siblings below.
          int lx = cx;
          for (Node* a = n->parent; a && a != &t->root; a = a->parent) {
            lx -= t->indent;
            if (a->parent->children.back() != a)
              for (int y = p.row.top; y < p.row.bottom; y += 2) SetPixelV(dc, lx, y, lineColor);
          }
        }
      }
      if ((st & TVS_HASBUTTONS) && HasChildren(n) && (n->parent != &t->root || (st & TVS_LINESATROOT)))
        DrawButton(dc, p.button, Expanded(n), textColor);
      UINT stImg = (n->state & TVIS_STATEIMAGEMASK) >> 12;
      if (stImg && t->stateList) ImageList_Draw(t->stateList, static_cast<int>(stImg) - 1, dc, p.state.left, p.state.top, ILD_NORMAL);
      else if (stImg && (st & TVS_CHECKBOXES))
        DrawCheckMark(dc, p.state.left + 1, (p.state.top + p.state.bottom - 13) / 2, false, stImg == 2 ? BST_CHECKED : 0, true);
      if (t->normal) {
        int img = n == t->caret ? n->selectedImage : n->image;
        if (img == I_IMAGECALLBACK) {
          NMTVDISPINFOW di{};
          di.item.mask = n == t->caret ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
          di.item.hItem = n;
          di.item.lParam = n->lParam;
          NotifyParent(h, TVN_GETDISPINFOW, &di.hdr);
          img = n == t->caret ? di.item.iSelectedImage : di.item.iImage;
        }
        int cx = 0, cy = 0;
        ImageList_GetIconSize(t->normal, &cx, &cy);
        if (img >= 0) ImageList_Draw(t->normal, img, dc, p.icon.left, (p.icon.top + p.icon.bottom - cy) / 2, ILD_TRANSPARENT);
      }
      RECT label = p.label;
      if (st & TVS_FULLROWSELECT) label.right = rc.right;
      if (cd.clrTextBk != bk && cd.clrTextBk != CLR_NONE) FillSolid(dc, label, cd.clrTextBk);
      HGDIOBJ f = nullptr;
      if ((n->state & TVIS_BOLD) && t->bold) f = SelectObject(dc, t->bold);
      RECT tr{label.left + 2, label.top, label.right, label.bottom};
      DrawTextIn(dc, TextOf(h, t, n), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, cd.clrText);
      if (f) SelectObject(dc, f);
      if (n == t->caret && focus) DrawFocusRect(dc, &label);
      if (itemWant & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        NotifyParent(h, NM_CUSTOMDRAW, &cd.nmcd.hdr);
      }
      SelectObject(dc, font);
    }
  }
  if (want & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    cd.nmcd.rc = rc;
    NotifyParent(h, NM_CUSTOMDRAW, &cd.nmcd.hdr);
  }
  SelectObject(dc, oldFont);
}

// ---- label editing ----

void EndEdit(HWND h, Tree* t, bool cancel);

void EndEditOf(HWND tv, bool cancel) {
  if (Tree* t = T(tv)) EndEdit(tv, t, cancel);
}

HWND BeginEdit(HWND h, Tree* t, Node* n) {
  if (!Valid(t, n)) return nullptr;
  if (t->edit) EndEdit(h, t, false);
  SetFocus(h);
  Select(h, t, n, TVC_UNKNOWN);
  EnsureVisible(h, t, n);
  u16 text = TextOf(h, t, n);
  NMTVDISPINFOW di{};
  di.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  di.item.hItem = n;
  di.item.state = n->state;
  di.item.pszText = text.data();
  di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  di.item.lParam = n->lParam;
  if (NotifyParent(h, TVN_BEGINLABELEDITW, &di.hdr)) return nullptr;
  if (!IsWindow(h) || !Valid(t, n)) return nullptr;
  Parts p = PartsOf(h, t, n, RowOf(t, n));
  RECT r = p.label;
  r.right += 8;  // room for the caret past the text
  t->editItem = n;
  t->edit = CreateLabelEdit(h, text, r, 40, kEditId, EndEditOf);
  if (!t->edit) {
    t->editItem = nullptr;
    return nullptr;
  }
  SetFocus(t->edit);
  return t->edit;
}

void EndEdit(HWND h, Tree* t, bool cancel) {
  if (!t->edit || t->editEnding) return;
  t->editEnding = true;
  HWND e = t->edit;
  Node* n = t->editItem;
  u16 text = WindowText(e);
  NMTVDISPINFOW di{};
  di.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
  di.item.hItem = n;
  di.item.pszText = cancel ? nullptr : text.data();
  di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  di.item.lParam = n ? n->lParam : 0;
  LRESULT keep = NotifyParent(h, TVN_ENDLABELEDITW, &di.hdr);
  if (IsWindow(h) && keep && !cancel && Valid(t, n)) {
    n->text = text;
    n->callbackText = false;
  }
  if (IsWindow(h)) {
    t->edit = nullptr;
    t->editItem = nullptr;
    t->editEnding = false;
    InvalidateRect(h, nullptr, FALSE);
  }
  DestroyLabelEdit(h, e);
}

void ToggleCheck(HWND h, Tree* t, Node* n) {
  UINT st = (n->state & TVIS_STATEIMAGEMASK) >> 12;
  n->state = (n->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(st == 2 ? 1 : 2);
  InvalidateRect(h, nullptr, FALSE);
}

void MouseDown(HWND h, Tree* t, POINT p, bool right) {
  if (t->edit) EndEdit(h, t, false);
  if (GetFocus() != h) SetFocus(h);
  if (!IsWindow(h)) return;
  Hit hit = HitTest(h, t, p);
  if (!right && hit.item && (hit.flags & TVHT_ONITEMBUTTON)) {
    Expand(h, t, hit.item, TVE_TOGGLE, true);
    return;
  }
  if (!right && hit.item && (hit.flags & TVHT_ONITEMSTATEICON) && (StyleOf(h) & TVS_CHECKBOXES)) {
    ToggleCheck(h, t, hit.item);
    return;
  }
  bool onItem = hit.item && ((hit.flags & TVHT_ONITEM) || (StyleOf(h) & TVS_FULLROWSELECT));
  t->clickOnCaret = onItem && hit.item == t->caret;
  if (onItem && !right) Select(h, t, hit.item, TVC_BYMOUSE);
  if (!IsWindow(h)) return;
  if (right) t->rightDown = true;
  else t->leftDown = true;
  t->downPt = p;
  t->downItem = onItem ? hit.item : nullptr;
  t->dragStarted = false;
  SetCapture(h);
}

void MouseUp(HWND h, Tree* t, POINT p, bool right) {
  bool was = right ? t->rightDown : t->leftDown;
  if (!was) return;
  t->leftDown = t->rightDown = false;
  if (GetCapture() == h) ReleaseCapture();
  if (t->dragStarted) return;
  if (NotifyParent(h, right ? NM_RCLICK : NM_CLICK)) return;
  if (!IsWindow(h)) return;
  if (right) {
    POINT sp = p;
    ClientToScreen(h, &sp);
    SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(sp.x, sp.y));
    return;
  }
  Hit hit = HitTest(h, t, p);
  if ((StyleOf(h) & TVS_EDITLABELS) && t->clickOnCaret && hit.item == t->downItem && (hit.flags & TVHT_ONITEMLABEL))
    BeginEdit(h, t, hit.item);
}

void MouseMove(HWND h, Tree* t, POINT p) {
  if ((t->leftDown || t->rightDown) && !t->dragStarted && t->downItem) {
    if (std::abs(p.x - t->downPt.x) > GetSystemMetrics(SM_CXDRAG) || std::abs(p.y - t->downPt.y) > GetSystemMetrics(SM_CYDRAG)) {
      t->dragStarted = true;
      bool right = t->rightDown;
      t->leftDown = t->rightDown = false;
      if (GetCapture() == h) ReleaseCapture();
      if (!(StyleOf(h) & TVS_DISABLEDRAGDROP))
        NotifyTree(h, right ? TVN_BEGINRDRAGW : TVN_BEGINDRAGW, 0, nullptr, t->downItem, t->downPt);
    }
  }
}

void KeyDown(HWND h, Tree* t, WPARAM vk) {
  NMTVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  if (NotifyParent(h, TVN_KEYDOWN, &kd.hdr)) return;
  if (!IsWindow(h)) return;
  auto& rows = Rows(t);
  if (rows.empty()) return;
  Node* c = t->caret;
  int r = c ? RowOf(t, c) : -1;
  int page = PageRows(h, t);
  Node* to = nullptr;
  switch (vk) {
    case VK_UP: to = r > 0 ? rows[static_cast<size_t>(r) - 1] : rows.front(); break;
    case VK_DOWN: to = r + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r) + 1] : rows.back(); break;
    case VK_HOME: to = rows.front(); break;
    case VK_END: to = rows.back(); break;
    case VK_PRIOR: to = rows[static_cast<size_t>(std::max(0, r - page + 1))]; break;
    case VK_NEXT: to = rows[static_cast<size_t>(std::min(static_cast<int>(rows.size()) - 1, r + page - 1))]; break;
    case VK_LEFT:
      if (c && Expanded(c)) Expand(h, t, c, TVE_COLLAPSE, true);
      else if (c && c->parent != &t->root) to = c->parent;
      break;
    case VK_RIGHT:
      if (c && HasChildren(c)) {
        if (!Expanded(c)) Expand(h, t, c, TVE_EXPAND, true);
        else if (!c->children.empty()) to = c->children.front();
      }
      break;
    case VK_ADD:
      if (c) Expand(h, t, c, TVE_EXPAND, true);
      break;
    case VK_SUBTRACT:
      if (c) Expand(h, t, c, TVE_COLLAPSE, true);
      break;
    case VK_SPACE:
      if (c && (StyleOf(h) & TVS_CHECKBOXES)) ToggleCheck(h, t, c);
      break;
    case VK_RETURN: NotifyParent(h, NM_RETURN); break;
    case VK_F2:
      if (c && (StyleOf(h) & TVS_EDITLABELS)) BeginEdit(h, t, c);
      break;
  }
  if (to && IsWindow(h)) Select(h, t, to, TVC_BYKEYBOARD);
}

bool GetItem(HWND h, Tree* t, TVITEMW* out) {
  if (!out || !Valid(t, out->hItem)) return false;
  Node* n = N(out->hItem);
  if (out->mask & TVIF_TEXT) {
    u16 s = TextOf(h, t, n);
    if (out->pszText && out->cchTextMax > 0) {
      int k = std::min(out->cchTextMax - 1, static_cast<int>(s.size()));
      std::copy_n(s.data(), k, out->pszText);
      out->pszText[k] = 0;
    }
  }
  if (out->mask & TVIF_IMAGE) out->iImage = n->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = n->selectedImage;
  if (out->mask & TVIF_PARAM) out->lParam = n->lParam;
  if (out->mask & TVIF_STATE) out->state = n->state & (out->stateMask ? out->stateMask : 0xFFFFFFFF);
  if (out->mask & TVIF_CHILDREN) out->cChildren = n->explicitChildren ? n->cChildren : (n->children.empty() ? 0 : 1);
  return true;
}

LRESULT CALLBACK TreeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Tree* t = T(h);
  if (!t && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: Attach<Tree>(h); break;
    case WM_DESTROY:
      if (t->edit) DestroyWindow(t->edit);
      while (!t->root.children.empty() && IsWindow(h)) DeleteNode(h, t, t->root.children.back());
      break;
    case WM_NCDESTROY:
      if (t->bold) DeleteObject(t->bold);
      FreeWindowScrollBars(h);
      Detach<Tree>(h);
      break;
    case WM_NCCALCSIZE: return FlatNcCalcSize(h, w, l);
    case WM_NCPAINT: PaintFlatBorder(h); return 0;
    case WM_NCLBUTTONDOWN:
      if (TrackWindowScrollBar(h, static_cast<int>(w), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)})) return 0;
      break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE: UpdateScroll(h, t); InvalidateRect(h, nullptr, FALSE); break;
    case WM_SETFONT: {
      DefWindowProcW(h, msg, w, l);
      if (t->bold) DeleteObject(t->bold);
      LOGFONTW lf{};
      GetObjectW(ControlFont(h), sizeof lf, &lf);
      lf.lfWeight = FW_BOLD;
      t->bold = CreateFontIndirectW(&lf);
      UpdateScroll(h, t);
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps;
      HDC dc = msg == WM_PAINT ? BeginPaint(h, &ps) : reinterpret_cast<HDC>(w);
      if (!t->bold) {
        LOGFONTW lf{};
        GetObjectW(ControlFont(h), sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        t->bold = CreateFontIndirectW(&lf);
      }
      Paint(h, dc);
      if (msg == WM_PAINT) EndPaint(h, &ps);
      return 0;
    }
    case WM_SETFOCUS: InvalidateRect(h, nullptr, FALSE); NotifyParent(h, NM_SETFOCUS); return 0;
    case WM_KILLFOCUS: InvalidateRect(h, nullptr, FALSE); NotifyParent(h, NM_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN: MouseDown(h, t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, false); return 0;
    case WM_RBUTTONDOWN: MouseDown(h, t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, true); return 0;
    case WM_LBUTTONUP: MouseUp(h, t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, false); return 0;
    case WM_RBUTTONUP: MouseUp(h, t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, true); return 0;
    case WM_MOUSEMOVE: MouseMove(h, t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}); return 0;
    case WM_CAPTURECHANGED: t->leftDown = t->rightDown = false; return 0;
    case WM_LBUTTONDBLCLK: {
      Hit hit = HitTest(h, t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      if (hit.item && (hit.flags & TVHT_ONITEMBUTTON)) {
        Expand(h, t, hit.item, TVE_TOGGLE, true);
        return 0;
      }
      if (NotifyParent(h, NM_DBLCLK)) return 0;
      if (IsWindow(h) && hit.item && (hit.flags & TVHT_ONITEM)) Expand(h, t, hit.item, TVE_TOGGLE, true);
      return 0;
    }
    case WM_RBUTTONDBLCLK: NotifyParent(h, NM_RDBLCLK); return 0;
    case WM_MOUSEWHEEL:
      t->top -= GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3;
      UpdateScroll(h, t);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_VSCROLL: {
      int page = PageRows(h, t), top = t->top;
      switch (LOWORD(w)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = static_cast<int>(Rows(t).size()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          GetScrollInfo(h, SB_VERT, &si);
          top = si.nTrackPos;
          break;
        }
        default: return 0;
      }
      t->top = top;
      UpdateScroll(h, t);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case WM_KEYDOWN: KeyDown(h, t, w); return 0;
    case WM_CHAR: return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(l) == t->edit && t->edit) return 0;
      break;
    case WM_CTLCOLOREDIT:
      if (HWND p = GetParent(h)) return SendMessageW(p, msg, w, l);
      break;

    case TVM_INSERTITEMW: return reinterpret_cast<LRESULT>(static_cast<HTREEITEM>(Insert(h, t, reinterpret_cast<const TVINSERTSTRUCTW*>(l))));
    case TVM_DELETEITEM: {
      auto item = reinterpret_cast<HTREEITEM>(l);
      if (item == TVI_ROOT || !item) {
        while (!t->root.children.empty() && IsWindow(h)) DeleteNode(h, t, t->root.children.back());
        t->top = 0;
        Changed(h, t);
        return TRUE;
      }
      if (!Valid(t, item)) return FALSE;
      Node* parent = N(item)->parent;
      DeleteNode(h, t, N(item));
      if (parent != &t->root && parent->children.empty()) parent->state &= ~TVIS_EXPANDED;
      Changed(h, t);
      return TRUE;
    }
    case TVM_EXPAND: {
      auto item = reinterpret_cast<HTREEITEM>(l);
      if (!Valid(t, item)) return FALSE;
      Node* n = N(item);
      // The notices come only the first time an item opens.
      bool notify = !(n->state & TVIS_EXPANDEDONCE) && (w & 3) != TVE_COLLAPSE;
      UINT code = static_cast<UINT>(w);
      if ((code & 3) == TVE_COLLAPSE && (code & TVE_COLLAPSERESET)) {
        n->state &= ~(TVIS_EXPANDED | TVIS_EXPANDEDONCE);
        Changed(h, t);
        return TRUE;
      }
      return Expand(h, t, n, code & 3, notify) || (Expanded(n) == ((code & 3) == TVE_EXPAND));
    }
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (!r) return FALSE;
      HTREEITEM item = *reinterpret_cast<HTREEITEM*>(r);
      if (!Valid(t, item)) return FALSE;
      int row = RowOf(t, N(item));
      if (row < 0) return FALSE;
      Parts p = PartsOf(h, t, N(item), row);
      *r = w ? p.label : p.row;
      return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(t->all.size());
    case TVM_GETINDENT: return t->indent;
    case TVM_SETINDENT: t->indent = std::max(4, static_cast<int>(w)); InvalidateRect(h, nullptr, FALSE); return 0;
    case TVM_SETIMAGELIST: {
      HIMAGELIST il = reinterpret_cast<HIMAGELIST>(l), old;
      if (w == TVSIL_STATE) {
        old = t->stateList;
        t->stateList = il;
      } else {
        old = t->normal;
        t->normal = il;
      }
      Changed(h, t);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(w == TVSIL_STATE ? t->stateList : t->normal);
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(static_cast<HTREEITEM>(NextItem(h, t, N(reinterpret_cast<HTREEITEM>(l)), static_cast<UINT>(w))));
    case TVM_SELECTITEM: {
      auto item = reinterpret_cast<HTREEITEM>(l);
      if (item && !Valid(t, item)) return FALSE;
      switch (w & 0xFF) {
        case TVGN_CARET: return Select(h, t, N(item), TVC_UNKNOWN);
        case TVGN_DROPHILITE:
          if (t->dropHilite != N(item)) {
            if (t->dropHilite && Valid(t, t->dropHilite)) t->dropHilite->state &= ~TVIS_DROPHILITED;
            t->dropHilite = N(item);
            if (t->dropHilite) t->dropHilite->state |= TVIS_DROPHILITED;
            InvalidateRect(h, nullptr, FALSE);
          }
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (!item) return FALSE;
          EnsureVisible(h, t, N(item));
          t->top = std::max(0, RowOf(t, N(item)));
          UpdateScroll(h, t);
          InvalidateRect(h, nullptr, FALSE);
          return TRUE;
      }
      return FALSE;
    }
    case TVM_GETITEMW: return GetItem(h, t, reinterpret_cast<TVITEMW*>(l));
    case TVM_SETITEMW: {
      auto* in = reinterpret_cast<const TVITEMW*>(l);
      if (!in || !Valid(t, in->hItem)) return FALSE;
      ApplyItem(t, N(in->hItem), *in);
      if ((in->mask & TVIF_STATE) && (in->stateMask & TVIS_EXPANDED)) t->rowsValid = false;
      Changed(h, t);
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      auto item = reinterpret_cast<HTREEITEM>(w);
      if (!Valid(t, item)) return 0;
      return N(item)->state & static_cast<UINT>(l);
    }
    case TVM_EDITLABELW: return reinterpret_cast<LRESULT>(BeginEdit(h, t, N(reinterpret_cast<HTREEITEM>(l))));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(t->edit);
    case TVM_ENDEDITLABELNOW: EndEdit(h, t, w != 0); return TRUE;
    case TVM_GETVISIBLECOUNT: return PageRows(h, t);
    case TVM_HITTEST: {
      auto* hi = reinterpret_cast<TVHITTESTINFO*>(l);
      if (!hi) return 0;
      Hit hit = HitTest(h, t, hi->pt);
      hi->flags = hit.flags;
      hi->hItem = hit.item;
      return reinterpret_cast<LRESULT>(static_cast<HTREEITEM>(hit.item));
    }
    case TVM_ENSUREVISIBLE: {
      auto item = reinterpret_cast<HTREEITEM>(l);
      if (!Valid(t, item)) return FALSE;
      EnsureVisible(h, t, N(item));
      return TRUE;
    }
    case TVM_SORTCHILDREN: {
      auto item = reinterpret_cast<HTREEITEM>(l);
      Node* n = (!item || item == TVI_ROOT) ? &t->root : N(item);
      if (n != &t->root && !Valid(t, n)) return FALSE;
      std::function<void(Node*)> sortRec = [&](Node* x) {
        std::stable_sort(x->children.begin(), x->children.end(),
                         [&](Node* a, Node* b) { return CompareText(TextOf(h, t, a), TextOf(h, t, b)) < 0; });
        if (w)
          for (Node* c : x->children) sortRec(c);
      };
      sortRec(n);
      Changed(h, t);
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      auto* sc = reinterpret_cast<const TVSORTCB*>(l);
      if (!sc || !sc->lpfnCompare) return FALSE;
      Node* n = (!sc->hParent || sc->hParent == TVI_ROOT) ? &t->root : N(sc->hParent);
      if (n != &t->root && !Valid(t, n)) return FALSE;
      std::stable_sort(n->children.begin(), n->children.end(),
                       [&](Node* a, Node* b) { return sc->lpfnCompare(a->lParam, b->lParam, sc->lParam) < 0; });
      Changed(h, t);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      int old = ItemHeight(h, t);
      t->itemHeight = static_cast<int>(static_cast<short>(w)) <= 0 ? 0 : static_cast<int>(w);
      Changed(h, t);
      return old;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight(h, t);
    case TVM_SETBKCOLOR: {
      COLORREF old = t->bk;
      t->bk = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, FALSE);
      return old == CLR_DEFAULT ? static_cast<LRESULT>(-1) : old;
    }
    case TVM_GETBKCOLOR: return t->bk == CLR_DEFAULT ? static_cast<LRESULT>(-1) : t->bk;
    case TVM_SETTEXTCOLOR: {
      COLORREF old = t->text;
      t->text = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, FALSE);
      return old == CLR_DEFAULT ? static_cast<LRESULT>(-1) : old;
    }
    case TVM_GETTEXTCOLOR: return t->text == CLR_DEFAULT ? static_cast<LRESULT>(-1) : t->text;
    case TVM_SETLINECOLOR: {
      COLORREF old = t->line;
      t->line = static_cast<COLORREF>(l);
      return old;
    }
    case TVM_GETLINECOLOR: return t->line;
    case TVM_CREATEDRAGIMAGE: return 0;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT: return TRUE;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterTreeView() { RegisterControlClass(WC_TREEVIEW, TreeProc, CS_DBLCLKS); }

}  // namespace tav::controls
