// The framework's control classes: creation, the helpers that build message
// records, and owner-draw reflection.
#include "afxcmn.h"

#include <algorithm>
#include <map>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBar, CStatusBarCtrl)

namespace {

BOOL CreateControl(CWnd* self, LPCTSTR cls, LPCTSTR text, DWORD style, const RECT& r, CWnd* parent, UINT id,
                   DWORD ex = 0) {
  return self->CreateEx(ex, cls, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

CString TextOfLength(int n, const std::function<void(LPWSTR, int)>& fill) {
  if (n <= 0) return CString();
  CString s;
  LPWSTR buf = s.GetBuffer(n + 1);
  buf[0] = 0;
  fill(buf, n + 1);
  s.ReleaseBuffer();
  return s;
}

// The object of a control window as the class the caller asks for: its own
// framework object when it has one of that class, else a temporary of the
// class (the framework's temporaries are plain CWnd objects).
template <class T>
T* TypedFromHandle(HWND h) {
  if (!h || !::IsWindow(h)) return nullptr;
  if (auto* t = dynamic_cast<T*>(CWnd::FromHandlePermanent(h))) return t;
  thread_local auto* temps = new std::map<HWND, T*>;
  for (auto it = temps->begin(); it != temps->end();) {
    if (!::IsWindow(it->first)) {
      it->second->m_hWnd = nullptr;
      delete it->second;
      it = temps->erase(it);
    } else {
      ++it;
    }
  }
  T*& t = (*temps)[h];
  if (!t) {
    t = new T;
    t->m_hWnd = h;
  }
  return t;
}

}  // namespace

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_STATIC, text, style, r, parent, id);
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_BUTTON, caption, style, r, parent, id);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

BOOL CEdit::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_EDIT, nullptr, style, r, parent, id);
}

namespace {

// An owner-drawn list or combo box draws and measures its items itself: true
// when the message was one of those two.
template <class Box>
bool ReflectOwnerDraw(Box& box, UINT message, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM: box.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
    case WM_MEASUREITEM: box.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
    default: return false;
  }
  if (pResult) *pResult = TRUE;
  return true;
}

}  // namespace

BOOL CListBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_LISTBOX, nullptr, style, r, parent, id);
}

void CListBox::GetText(int i, CString& s) const {
  s = TextOfLength(GetTextLen(i), [&](LPWSTR b, int) { ::SendMessageW(m_hWnd, LB_GETTEXT, i, reinterpret_cast<LPARAM>(b)); });
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (ReflectOwnerDraw(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CComboBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_COMBOBOX, nullptr, style, r, parent, id);
}

void CComboBox::GetLBText(int i, CString& s) const {
  s = TextOfLength(GetLBTextLen(i), [&](LPWSTR b, int) { ::SendMessageW(m_hWnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(b)); });
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (ReflectOwnerDraw(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CScrollBar::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_SCROLLBAR, nullptr, style, r, parent, id);
}

int CScrollBar::GetScrollLimit() {
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(m_hWnd, SB_CTL, &si)) return 0;
  return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

BOOL CHeaderCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_HEADER, nullptr, style, r, parent, id);
}

BOOL CHeaderCtrl::GetOrderArray(LPINT a, int n) const {
  if (n < 0) n = GetItemCount();
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_GETORDERARRAY, n, reinterpret_cast<LPARAM>(a)));
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- list control ----

BOOL CListCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_LISTVIEW, nullptr, style, r, parent, id);
}

BOOL CListCtrl::CreateEx(DWORD ex, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  if (!CreateControl(this, WC_LISTVIEW, nullptr, style, r, parent, id)) return FALSE;
  if (ex) SetExtendedStyle(ex);
  return TRUE;
}

BOOL CListCtrl::SetItem(int item, int sub, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM lParam) {
  return SetItem(item, sub, mask, text, image, state, stateMask, lParam, 0);
}

BOOL CListCtrl::SetItem(int item, int sub, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask,
                        LPARAM lParam, int indent) {
  LVITEMW it{};
  it.mask = mask;
  it.iItem = item;
  it.iSubItem = sub;
  it.pszText = const_cast<LPWSTR>(text);
  it.iImage = image;
  it.state = state;
  it.stateMask = stateMask;
  it.lParam = lParam;
  it.iIndent = indent;
  return SetItem(&it);
}

CEdit* CListCtrl::GetEditControl() const {
  return TypedFromHandle<CEdit>(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETEDITCONTROL, 0, 0)));
}

BOOL CListCtrl::GetColumnOrderArray(LPINT a, int n) {
  if (n < 0) {
    CHeaderCtrl* h = GetHeaderCtrl();
    n = h ? h->GetItemCount() : 0;
  }
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, n, reinterpret_cast<LPARAM>(a)));
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEMW it{};
  it.state = state;
  it.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int item, int sub) const {
  // Grows the buffer until the text fits.
  for (int size = 256;; size *= 4) {
    CString s;
    LVITEMW it{};
    it.iSubItem = sub;
    it.cchTextMax = size;
    it.pszText = s.GetBuffer(size);
    it.pszText[0] = 0;
    int n = static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&it)));
    s.ReleaseBuffer();
    if (n < size - 1 || size >= (1 << 20)) return s;
  }
}

int CListCtrl::GetItemText(int item, int sub, LPTSTR text, int len) const {
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = text;
  it.cchTextMax = len;
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemText(int item, int sub, LPCTSTR text) {
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  return SetItem(item, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  LVITEMW it{};
  it.mask = LVIF_PARAM;
  it.iItem = item;
  GetItem(&it);
  return static_cast<DWORD_PTR>(it.lParam);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND h = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0));
  return TypedFromHandle<CHeaderCtrl>(h);
}

int CListCtrl::InsertItem(int item, LPCTSTR text) { return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int item, LPCTSTR text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int item, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM lParam) {
  LVITEMW it{};
  it.mask = mask;
  it.iItem = item;
  it.pszText = const_cast<LPWSTR>(text);
  it.state = state;
  it.stateMask = stateMask;
  it.iImage = image;
  it.lParam = lParam;
  return InsertItem(&it);
}

int CListCtrl::HitTest(POINT pt, UINT* flags) const {
  LVHITTESTINFO hi{};
  hi.pt = pt;
  int r = HitTest(&hi);
  if (flags) *flags = hi.flags;
  return r;
}

CEdit* CListCtrl::EditLabel(int item) {
  return TypedFromHandle<CEdit>(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELW, item, 0)));
}

int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width, int sub) {
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_FMT;
  c.pszText = const_cast<LPWSTR>(heading);
  c.fmt = format;
  if (width != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = width;
  }
  if (sub != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = sub;
  }
  return InsertColumn(col, &c);
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// ---- tree control ----

BOOL CTreeCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_TREEVIEW, nullptr, style, r, parent, id);
}

BOOL CTreeCtrl::CreateEx(DWORD ex, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, WC_TREEVIEW, nullptr, style, r, parent, id, ex);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  CString s;
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = item;
  it.cchTextMax = 1024;
  it.pszText = s.GetBuffer(1024);
  it.pszText[0] = 0;
  GetItem(&it);
  s.ReleaseBuffer();
  return s;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selected) const {
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = item;
  BOOL ok = GetItem(&it);
  image = it.iImage;
  selected = it.iSelectedImage;
  return ok;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = item;
  GetItem(&it);
  return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CTreeCtrl::SetItem(HTREEITEM item, UINT mask, LPCTSTR text, int image, int selected, UINT state, UINT stateMask,
                        LPARAM lParam) {
  TVITEMW it{};
  it.mask = mask | TVIF_HANDLE;
  it.hItem = item;
  it.pszText = const_cast<LPWSTR>(text);
  it.iImage = image;
  it.iSelectedImage = selected;
  it.state = state;
  it.stateMask = stateMask;
  it.lParam = lParam;
  return SetItem(&it);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEMW it{};
  it.mask = TVIF_CHILDREN | TVIF_HANDLE;
  it.hItem = item;
  GetItem(&it);
  return it.cChildren != 0;
}

CEdit* CTreeCtrl::GetEditControl() const {
  return TypedFromHandle<CEdit>(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, TVM_GETEDITCONTROL, 0, 0)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selected, UINT state, UINT stateMask,
                                LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW is{};
  is.hParent = parent;
  is.hInsertAfter = after;
  is.item.mask = mask;
  is.item.pszText = const_cast<LPWSTR>(text);
  is.item.iImage = image;
  is.item.iSelectedImage = selected;
  is.item.state = state;
  is.item.stateMask = stateMask;
  is.item.lParam = lParam;
  return InsertItem(&is);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selected, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selected, 0, 0, 0, parent, after);
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item) {
  return TypedFromHandle<CEdit>(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item))));
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* flags) const {
  TVHITTESTINFO hi{};
  hi.pt = pt;
  HTREEITEM r = HitTest(&hi);
  if (flags) *flags = hi.flags;
  return r;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM) { return nullptr; }

// ---- bars, spin, tool tips ----

BOOL CSliderCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, TRACKBAR_CLASS, nullptr, style, r, parent, id);
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, PROGRESS_CLASS, nullptr, style, r, parent, id);
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, UPDOWN_CLASS, nullptr, style, r, parent, id);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(tav::HwndOf(buddy)), 0)));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0, tav::HwndOf(parent), nullptr);
}

namespace {

TTTOOLINFOW ToolInfo(CWnd* owner, CWnd* wnd, UINT_PTR id) {
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = tav::HwndOf(wnd);
  ti.uId = id;
  if (id == 0 && wnd) {
    // A whole window as the tool, named by its handle.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  }
  (void)owner;
  return ti;
}

}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
  TTTOOLINFOW ti = ToolInfo(this, wnd, id);
  ti.uFlags |= TTF_SUBCLASS;
  if (rect) ti.rect = *rect;
  else if (wnd && id != 0) ::GetClientRect(wnd->m_hWnd, &ti.rect);
  ti.lpszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR id) {
  CString s;
  s.LoadString(textId);
  return AddTool(wnd, s.GetString(), rect, id);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
  TTTOOLINFOW ti = ToolInfo(this, wnd, id);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id) {
  TTTOOLINFOW ti = ToolInfo(this, wnd, id);
  ti.lpszText = const_cast<LPWSTR>(text);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR id) {
  CString s;
  s.LoadString(textId);
  UpdateTipText(s.GetString(), wnd, id);
}

void CToolTipCtrl::GetText(CString& str, CWnd* wnd, UINT_PTR id) const {
  TTTOOLINFOW ti = ToolInfo(nullptr, wnd, id);
  WCHAR buf[1024] = {};
  ti.lpszText = buf;
  ::SendMessageW(m_hWnd, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
  str = buf;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& info, CWnd* wnd, UINT_PTR id) const {
  info = ToolInfo(nullptr, wnd, id);
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
  TTTOOLINFOW ti = ToolInfo(this, wnd, id);
  if (rect) ti.rect = *rect;
  SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

// ---- status bars ----

BOOL CStatusBarCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CreateControl(this, STATUSCLASSNAME, nullptr, style, r, parent, id);
}

CString CStatusBarCtrl::GetText(int pane, int* type) const {
  LRESULT r = ::SendMessageW(m_hWnd, SB_GETTEXTLENGTHW, pane, 0);
  if (type) *type = HIWORD(r);
  CString s;
  LPWSTR buf = s.GetBuffer(LOWORD(r) + 1);
  buf[0] = 0;
  ::SendMessageW(m_hWnd, SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(buf));
  s.ReleaseBuffer();
  return s;
}

int CStatusBarCtrl::GetTextLength(int pane, int* type) const {
  LRESULT r = ::SendMessageW(m_hWnd, SB_GETTEXTLENGTHW, pane, 0);
  if (type) *type = HIWORD(r);
  return LOWORD(r);
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  RECT r{0, 0, 0, 0};
  return CStatusBarCtrl::Create(style & ~CBRS_ALL, r, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  panes_.clear();
  for (int i = 0; i < count; ++i) {
    CString s;
    if (ids[i]) s.LoadString(ids[i]);
    int width = 0;
    if (HDC dc = ::CreateCompatibleDC(nullptr)) {
      HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0))
                                           ? reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0))
                                           : ::GetStockObject(DEFAULT_GUI_FONT));
      SIZE sz{};
      if (s.GetLength()) ::GetTextExtentPoint32W(dc, s.GetString(), s.GetLength(), &sz);
      ::SelectObject(dc, old);
      ::DeleteDC(dc);
      width = sz.cx + 8;
    }
    // The first pane stretches, as a frame's status bar does.
    panes_.push_back({ids[i], i == 0 ? static_cast<UINT>(SBPS_STRETCH) : 0u, width});
  }
  Relayout();
  for (int i = 0; i < count; ++i) {
    CString s;
    if (ids[i]) s.LoadString(ids[i]);
    SetText(s.GetString(), i, 0);
  }
  return TRUE;
}

void CStatusBar::Relayout() {
  if (!m_hWnd || panes_.empty()) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  int fixed = 0;
  for (auto& p : panes_)
    if (!(p.style & SBPS_STRETCH)) fixed += p.width;
  std::vector<int> edges;
  int x = 0;
  for (auto& p : panes_) {
    x += (p.style & SBPS_STRETCH) ? std::max(0, static_cast<int>(rc.right) - fixed) : p.width;
    edges.push_back(x);
  }
  edges.back() = -1;
  SetParts(static_cast<int>(edges.size()), edges.data());
}

UINT CStatusBar::GetItemID(int i) const { return (i >= 0 && i < static_cast<int>(panes_.size())) ? panes_[static_cast<size_t>(i)].id : 0; }

int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].id == id) return static_cast<int>(i);
  return -1;
}

void CStatusBar::SetPaneInfo(int i, UINT id, UINT style, int width) {
  if (i < 0 || i >= static_cast<int>(panes_.size())) return;
  panes_[static_cast<size_t>(i)] = {id, style, width};
  Relayout();
}

void CStatusBar::GetPaneInfo(int i, UINT& id, UINT& style, int& width) const {
  if (i < 0 || i >= static_cast<int>(panes_.size())) return;
  id = panes_[static_cast<size_t>(i)].id;
  style = panes_[static_cast<size_t>(i)].style;
  width = panes_[static_cast<size_t>(i)].width;
}

BOOL CStatusBar::SetPaneText(int i, LPCTSTR text, BOOL update) {
  UINT style = (i >= 0 && i < static_cast<int>(panes_.size())) ? panes_[static_cast<size_t>(i)].style : 0;
  return SetText(text, i, static_cast<int>(style & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW)));
}

CString CStatusBar::GetPaneText(int i) const { return GetText(i); }

// ---- image lists of the controls ----

CImageList* CHeaderCtrl::SetImageList(CImageList* il) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il ? il->GetSafeHandle() : nullptr))));
}
CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, HDM_GETIMAGELIST, 0, 0)));
}
CImageList* CListCtrl::GetImageList(int which) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, LVM_GETIMAGELIST, which, 0)));
}
CImageList* CListCtrl::SetImageList(CImageList* il, int which) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(il ? il->GetSafeHandle() : nullptr))));
}
CImageList* CTreeCtrl::GetImageList(int which) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TVM_GETIMAGELIST, which, 0)));
}
CImageList* CTreeCtrl::SetImageList(CImageList* il, int which) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(il ? il->GetSafeHandle() : nullptr))));
}
