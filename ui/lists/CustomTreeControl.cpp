#include "CustomTreeControl.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "controls/EditItemForTree.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CCustomTreeControl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CCustomTreeControl, CTreeCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_NOTIFY_REFLECT(NM_CLICK, &CCustomTreeControl::OnClick)
  ON_NOTIFY_REFLECT(NM_RCLICK, &CCustomTreeControl::OnRightClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CCustomTreeControl::OnDoubleClick)
  ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, &CCustomTreeControl::OnSelChanged)
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_TREE_OLE_DRAG_OVER, &CCustomTreeControl::OnOleDragOver)
  ON_MESSAGE(WM_TREE_OLE_DROP, &CCustomTreeControl::OnOleDrop)
  ON_MESSAGE(WM_TREE_OLE_DRAG_LEAVE, &CCustomTreeControl::OnOleDragLeave)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

const COLORREF kText = RGB(0x52, 0x52, 0x52);

}  // namespace

// ---- drop target ----

bool CCustomTreeDropTarget::ReadDragText(COleDataObject* pDataObject, CString& text) {
  if (!pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) return false;
  HGLOBAL block = pDataObject->GetGlobalData(CF_TEXT);
  if (!block) return false;
  SIZE_T size = ::GlobalSize(block);
  const auto* bytes = static_cast<const unsigned char*>(::GlobalLock(block));
  text.Empty();
  if (bytes && size > 0) {
    // This program's drag text is UTF-16 ending in a 16-bit zero; anything
    // else is another program's 8-bit text, read up to its zero.
    size_t chars = size / 2, n = 0;
    const auto* wide = reinterpret_cast<const WCHAR*>(bytes);
    while (n < chars && wide[n] != 0) ++n;
    bool utf16 = size % 2 == 0 && n < chars;
    for (size_t i = 0; utf16 && i < n; ++i)
      if (wide[i] < 0x20) utf16 = false;
    if (utf16) {
      text = CString(wide, (int)n);
    } else {
      size_t m = 0;
      while (m < size && bytes[m] != 0) ++m;
      std::u16string s;
      for (size_t i = 0; i < m; ++i) s.push_back((char16_t)bytes[i]);
      text = CString(s.c_str(), (int)s.size());
    }
  }
  if (bytes) ::GlobalUnlock(block);
  ::GlobalFree(block);
  return true;
}

DROPEFFECT CCustomTreeDropTarget::Over(CWnd* pWnd, COleDataObject* pDataObject, CPoint point) {
  CString text;
  if (!pWnd || !ReadDragText(pDataObject, text)) return DROPEFFECT_NONE;
  LRESULT ok = pWnd->SendMessage(WM_TREE_OLE_DRAG_OVER, (WPARAM)&point, (LPARAM)(LPCTSTR)text);
  return ok ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

DROPEFFECT CCustomTreeDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD, CPoint point) {
  return Over(pWnd, pDataObject, point);
}

DROPEFFECT CCustomTreeDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                             CPoint point) {
  COleDropTarget::OnDragOver(pWnd, pDataObject, dwKeyState, point);
  return Over(pWnd, pDataObject, point);
}

BOOL CCustomTreeDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  COleDropTarget::OnDrop(pWnd, pDataObject, dropEffect, point);
  CString text;
  if (!pWnd || !ReadDragText(pDataObject, text)) return FALSE;
  pWnd->SendMessage(WM_TREE_OLE_DROP, (WPARAM)&point, (LPARAM)(LPCTSTR)text);
  return TRUE;
}

void CCustomTreeDropTarget::OnDragLeave(CWnd* pWnd) {
  COleDropTarget::OnDragLeave(pWnd);
  if (pWnd) pWnd->SendMessage(WM_TREE_OLE_DRAG_LEAVE, 0, 0);
}

// ---- tree ----

CCustomTreeControl::CCustomTreeControl() { m_selectionBar.LoadBitmap(11094); }
CCustomTreeControl::~CCustomTreeControl() = default;

void CCustomTreeControl::Initialize(CWnd* pTarget) {
  m_images.DeleteImageList();
  m_images.Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, 1, 1);
  CBitmap strip, mask;
  strip.LoadBitmap(11092);
  mask.LoadBitmap(11093);
  if (strip.GetSafeHandle()) m_images.Add(&strip, mask.GetSafeHandle() ? &mask : nullptr);
  SetImageList(&m_images, TVSIL_NORMAL);
  m_pTarget = pTarget;
  m_dropTarget.Register(this);
}

HTREEITEM CCustomTreeControl::AddItem(HTREEITEM hParent, const WCHAR* pszText, int nFolderId, UINT nCount,
                                      UINT nImage) {
  SetRedraw(FALSE);
  CString text;
  if (nCount == 0xFFFFFFFF) text.Format(u"%s ", pszText ? pszText : u"");
  else text.Format(u"%s (%02d) ", pszText ? pszText : u"", (int)nCount);
  HTREEITEM item = InsertItem(text, (int)nImage, (int)nImage, hParent ? hParent : TVI_ROOT, TVI_LAST);
  if (item) SetItemData(item, (DWORD_PTR)(LONG_PTR)nFolderId);
  SetRedraw(TRUE);
  UpdateScrollBar(1);
  return item;
}

CString CCustomTreeControl::NameOfText(const CString& text) {
  int open = text.ReverseFind(u'(');
  if (open < 0) return CString();
  return text.Left(std::max(0, open - 1));
}

void CCustomTreeControl::GetItemName(DWORD dwFolderId, CString& out) {
  out.Empty();
  for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h)) {
    if ((DWORD)GetItemData(h) != dwFolderId) continue;
    out = NameOfText(GetItemText(h));
    return;
  }
}

HTREEITEM CCustomTreeControl::FindChild(HTREEITEM hParent, int nFolderId) const {
  if (!hParent) return nullptr;
  for (HTREEITEM h = GetChildItem(hParent); h; h = GetNextSiblingItem(h))
    if ((int)GetItemData(h) == nFolderId) return h;
  return nullptr;
}

void CCustomTreeControl::SetAllItemsToTheUnselectedStatus() {
  for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h)) SetItemState(h, 0, TVIS_SELECTED);
  m_hDropHighlight = nullptr;
  Invalidate();
}

BOOL CCustomTreeControl::ItemIsVisible(HTREEITEM hItem) {
  for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h))
    if (h == hItem) return TRUE;
  return FALSE;
}

void CCustomTreeControl::UpdateTreeCtrl(HTREEITEM hItem) {
  m_hDropHighlight = hItem;
  Invalidate();
}

void CCustomTreeControl::UpdateScrollBar(UINT nMode) {
  if (nMode != 1 || !GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  int itemHeight = std::max(1, (int)GetItemHeight());
  int content = (int)GetCount() * itemHeight;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (content <= client.Height()) {
    si.nMin = 0;
    si.nMax = std::max(0, content - client.Height());
    si.nPage = 0;
    si.nPos = 0;
    m_nVertPos = 0;
  } else {
    si.nMin = 0;
    si.nMax = std::max(content, itemHeight);
    si.nPage = (UINT)client.Height();
    si.nPos = m_nVertPos;
    si.fMask &= ~SIF_POS;
  }
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  Invalidate();
}

void CCustomTreeControl::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  m_rcClient = client;
  int minPos = 0, maxPos = 0;
  ::GetScrollRange(m_hWnd, SB_HORZ, &minPos, &maxPos);
  if (maxPos > 0) {
    m_nHorzOrigin = -::GetScrollPos(m_hWnd, SB_HORZ);
    m_nPaintWidth = std::max(maxPos + 1, client.Width());
  } else {
    m_nHorzOrigin = client.left;
    m_nPaintWidth = client.Width();
  }
  ::GetScrollRange(m_hWnd, SB_VERT, &minPos, &maxPos);
  if (maxPos == 100 && minPos == 0) maxPos = 0;
  int itemHeight = (int)GetItemHeight();
  if (maxPos > 0) {
    m_nVertOrigin = -itemHeight * ::GetScrollPos(m_hWnd, SB_VERT);
    int total = (itemHeight + 1) * (maxPos + 2);
    m_nTotalHeight = total > client.Height() ? total : client.Height();
  } else {
    m_nVertOrigin = client.top;
    m_nTotalHeight = client.Height();
  }

  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CFont* font = GetFont();
  CFont* oldFont = font ? mem.SelectObject(font) : nullptr;
  mem.SetBkMode(TRANSPARENT);
  mem.FillSolidRect(client, RGB(255, 255, 255));

  CSize bar = m_selectionBar.GetSize();
  for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h)) {
    CRect tr;
    if (!GetItemRect(h, &tr, TRUE)) continue;
    bool selected = (GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED) != 0;
    if (selected && bar.cx > 0) {
      int copies = m_nPaintWidth / bar.cx + 1;
      for (int i = 0; i < copies; ++i) m_selectionBar.Paint(&mem, m_nHorzOrigin + i * bar.cx, tr.top);
    }
    int image = 0, selImage = 0;
    GetItemImage(h, image, selImage);
    if (m_images.GetSafeHandle())
      m_images.DrawEx(&mem, image, CPoint(tr.left - kImageWidth, tr.top), CSize(kImageWidth, kImageHeight), CLR_NONE,
                      CLR_NONE, ILD_TRANSPARENT);
    CString text = u"  " + GetItemText(h);
    CSize ext = mem.GetTextExtent(text);
    CRect where(tr.left, 0, tr.left + ext.cx + 5, ext.cy);
    where.OffsetRect(0, tr.top + (tr.Height() - ext.cy) / 2);
    mem.SetTextColor(selected ? RGB(255, 255, 255) : kText);
    mem.DrawText(text, &where, DT_SINGLELINE | DT_NOPREFIX);
    if (!selected && h == m_hDropHighlight) {
      CPen pen(PS_SOLID, 1, kText);
      CPen* oldPen = mem.SelectObject(&pen);
      int blanks = mem.GetTextExtent(CString(u"  ")).cx;
      mem.MoveTo(tr.left + blanks, tr.bottom - 1);
      mem.LineTo(tr.left + ext.cx, tr.bottom - 1);
      mem.SelectObject(oldPen);
    }
  }
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  if (oldFont) mem.SelectObject(oldFont);
  mem.SelectObject(oldBmp);
}

void CCustomTreeControl::OnSetFocus(CWnd* pOldWnd) {
  CTreeCtrl::OnSetFocus(pOldWnd);
  if (m_pTarget && ::IsWindow(m_pTarget->GetSafeHwnd()))
    m_pTarget->SendMessage(WM_TREE_SET_FOCUS, (WPARAM)(LONG_PTR)FolderIdOf(GetSelectedItem()), 0);
}

void CCustomTreeControl::SendSelection(int nFolderId, HTREEITEM hItem, bool post) {
  if (!m_pTarget || !::IsWindow(m_pTarget->GetSafeHwnd())) return;
  if (post) m_pTarget->PostMessage(WM_TREE_SELECTION_CHANGED, (WPARAM)(LONG_PTR)nFolderId, (LPARAM)hItem);
  else m_pTarget->SendMessage(WM_TREE_SELECTION_CHANGED, (WPARAM)(LONG_PTR)nFolderId, (LPARAM)hItem);
}

void CCustomTreeControl::TrackSubMenu(UINT nMenuId, int nSub, CPoint ptScreen) {
  HMENU menu = CGlobalFunction::GetMenuFromResource(nMenuId);
  if (!menu) return;
  HMENU popup = nSub >= 0 ? ::GetSubMenu(menu, nSub) : nullptr;
  CWnd* parent = GetParent();
  if (popup)
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, parent ? parent->GetSafeHwnd() : nullptr,
                     nullptr);
  ::DestroyMenu(menu);
}

void CCustomTreeControl::OnClick(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
}

void CCustomTreeControl::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
  HTREEITEM item = nm->itemNew.hItem;
  SendSelection(FolderIdOf(item), item, true);
  if (pResult) *pResult = 0;
}

void CCustomTreeControl::OnRightClick(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  DWORD pos = ::GetMessagePos();
  m_ptRightClick = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  CPoint client(m_ptRightClick);
  ScreenToClient(&client);
  UINT flags = 0;
  HTREEITEM hit = HitTest(client, &flags);
  if (hit) {
    SelectItem(hit);
    SetItemState(hit, TVIS_SELECTED, TVIS_SELECTED);
    SendSelection(FolderIdOf(hit), hit, false);
    m_hRightClicked = hit;
  } else {
    SendSelection(-1, nullptr, false);
    SetAllItemsToTheUnselectedStatus();
  }
  SetTimer(kMenuTimer, 100, nullptr);
  if (pResult) *pResult = 1;
}

void CCustomTreeControl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kMenuTimer) return;
  KillTimer(kMenuTimer);
  OnContextMenu(this, m_ptRightClick);
}

void CCustomTreeControl::OnContextMenu(CWnd*, POINT pos) {
  if (m_bContextMenuDisabled) return;
  CPoint client(pos);
  ScreenToClient(&client);
  UINT flags = 0;
  HTREEITEM hit = HitTest(client, &flags);
  SelectItem(hit);
  const UINT onItem = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMINDENT | TVHT_ONITEMSTATEICON | TVHT_ONITEMRIGHT;
  if (hit && (flags & onItem)) {
    ContextMenu(hit, CPoint(pos));
  } else {
    SendSelection(-1, nullptr, false);
    ContextMenu(nullptr, CPoint(pos));
    SetAllItemsToTheUnselectedStatus();
  }
}

void CCustomTreeControl::OnDoubleClick(NMHDR*, LRESULT* pResult) {
  // Folders neither expand nor collapse on a double click.
  if (pResult) *pResult = 1;
}

void CCustomTreeControl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bLabelEdit && m_pLabelEditor && ::IsWindow(m_pLabelEditor->GetSafeHwnd())) {
    m_pLabelEditor->SendMessage(WM_CHAR, VK_RETURN, 0);
    return;
  }
  CTreeCtrl::OnLButtonDown(nFlags, point);
}

BOOL CCustomTreeControl::OnMouseWheel(UINT nFlags, short zDelta, POINT pt) {
  if (m_bLabelEdit) {
    CWnd* parent = GetParent();
    CWnd* grand = parent ? parent->GetParent() : nullptr;
    if (grand) grand->SetFocus();
    SetFocus();
  }
  return CTreeCtrl::OnMouseWheel(nFlags, zDelta, pt);
}

void CCustomTreeControl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  SetFocus();
  CTreeCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CCustomTreeControl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  SetFocus();
  CTreeCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CCustomTreeControl::LabelEditing() {
  HTREEITEM item = GetSelectedItem();
  if (!item) return;
  SetFocus();
  EditItem(item);
  m_bLabelEdit = TRUE;
}

void CCustomTreeControl::EditItem(HTREEITEM hItem) {
  if (!ItemIsVisible(hItem)) return;
  CRect tr;
  GetItemRect(hItem, &tr, TRUE);
  CString text = GetItemText(hItem);
  int open = text.Find(u'(');
  CString name = open > 0 ? text.Left(open - 1) : text;
  // The editor deletes itself when its window goes.
  auto* editor = new CEditItemForTree(hItem, name);
  if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, tr, this, kEditorId)) {
    delete editor;
    return;
  }
  m_pLabelEditor = editor;
  editor->SetSel(0, -1);
  editor->Clear();
  editor->SetWindowText(name);
  editor->SetSel(0, -1);
  editor->SetFocus();
}

LRESULT CCustomTreeControl::OnOleDragOver(WPARAM wParam, LPARAM lParam) {
  auto* pt = reinterpret_cast<CPoint*>(wParam);
  if (!pt) return 0;
  UINT flags = 0;
  HTREEITEM hit = HitTest(*pt, &flags);
  if (hit != m_hDropHighlight) UpdateTreeCtrl(hit);
  if (hit && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) {
    CString text(reinterpret_cast<const WCHAR*>(lParam));
    return OleDropEnterAndOver(hit, text) ? 1 : 0;
  }
  return 0;
}

LRESULT CCustomTreeControl::OnOleDrop(WPARAM wParam, LPARAM lParam) {
  UpdateTreeCtrl(nullptr);
  auto* pt = reinterpret_cast<CPoint*>(wParam);
  if (!pt) return 0;
  UINT flags = 0;
  HTREEITEM hit = HitTest(*pt, &flags);
  if (hit && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) {
    SelectItem(hit);
    CString text(reinterpret_cast<const WCHAR*>(lParam));
    OleDropTarget(hit, text);
  }
  return 0;
}

LRESULT CCustomTreeControl::OnOleDragLeave(WPARAM, LPARAM) {
  UpdateTreeCtrl(nullptr);
  return 0;
}
