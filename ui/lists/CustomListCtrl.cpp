#include "CustomListCtrl.h"

#include "GlobalFunction.h"
#include "ListCellRules.h"
#include "drawing/MemDCEx.h"
#include "MessageTable.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCustomListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CCustomListCtrl, CListCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_NOTIFY_REFLECT(NM_CLICK, &CCustomListCtrl::OnClick)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CCustomListCtrl::OnColumnClick)
  ON_WM_NCCALCSIZE()
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

const COLORREF kGridColor = RGB(0xE5, 0xE5, 0xE5);
const COLORREF kTextColor = RGB(0x52, 0x52, 0x52);
const COLORREF kTextOnBar = RGB(0xFF, 0xFF, 0xFF);
const int kCellTextGap = 4;  // pixels kept free at a cell's sides

// Copies of the bar side by side from the cell's left edge, centred
// vertically: as many as fit plus one.
void TileBar(CDC* dc, CContourBitmap& bar, const CRect& cell) {
  CSize sz = bar.GetSize();
  if (sz.cx <= 0 || sz.cy <= 0) return;
  int y = cell.top + (cell.Height() - sz.cy) / 2;
  int n = cell.Width() / sz.cx + 1;
  for (int i = 0; i < n; ++i) bar.Paint(dc, cell.left + i * sz.cx, y);
}

}  // namespace

CCustomListCtrl::CCustomListCtrl() {
  m_checkedBar.LoadBitmap(11165);
  m_selectedBar.LoadBitmap(11166);
  LOGFONTW lf{};
  lf.lfHeight = 13;
  lstrcpynW(lf.lfFaceName, u"Tahoma", LF_FACESIZE);
  m_hTextFont = ::CreateFontIndirectW(&lf);
}

CCustomListCtrl::~CCustomListCtrl() {
  delete m_pRowImages;
  if (m_hTextFont) ::DeleteObject(m_hTextFont);
}

BOOL CCustomListCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  cs.dwExStyle |= WS_EX_TRANSPARENT;
  return CListCtrl::PreCreateWindow(cs);
}

void CCustomListCtrl::Initialize(_COLUMN_CONTENTS* pColumns, UINT nColumns, UINT nBitmapId, UINT nMaskBitmapId,
                                 UINT nImageWidth, UINT nImageHeight, UINT nInitialImages) {
  delete m_pRowImages;
  m_pRowImages = new CImageList;
  if (nBitmapId != 0) {
    m_pRowImages->Create((int)nImageWidth, (int)nImageHeight, ILC_COLOR24 | ILC_MASK, (int)nInitialImages, 1);
    CBitmap strip, mask;
    strip.LoadBitmap(nBitmapId);
    mask.LoadBitmap(nMaskBitmapId);
    m_pRowImages->Add(&strip, mask.GetSafeHandle() ? &mask : nullptr);
    m_nImageWidth = (int)nImageWidth;
    m_nImageHeight = (int)nImageHeight;
    SetImageList(m_pRowImages, LVSIL_SMALL);
  } else {
    // A 1 by 20 strip gives every row a height of 20 pixels.
    CSize pitch = listcraft::SetRowPitch(*this, *m_pRowImages, 11100, RGB(255, 0, 255));
    m_nImageWidth = pitch.cx;
    m_nImageHeight = pitch.cy;
  }

  CBitmap boxes, boxMask;
  boxes.LoadBitmap(11104);
  boxMask.LoadBitmap(11105);
  BITMAP bm{};
  if (boxes.GetSafeHandle() && boxes.GetBitmap(&bm)) {
    m_checkImages.DeleteImageList();
    m_checkImages.Create(bm.bmWidth / 2, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 3, 1);
    m_checkImages.Add(&boxes, boxMask.GetSafeHandle() ? &boxMask : nullptr);
  }

  if (m_bSingleSelection) ModifyStyle(0, LVS_SINGLESEL);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);

  m_nColumnCount = std::min<UINT>(nColumns, kMaxColumns);
  listcraft::InsertColumnsAndSort(*this, m_header, pColumns, nColumns, m_nColumnFormats, kMaxColumns, m_nSortColumn,
                                  m_bSortAscending,
                                  m_nNumericFirstColumn ? CXTSortClass::SORT_INT : CXTSortClass::SORT_STRING,
                                  &m_bLockUpdate);
  m_nLastColumnWidth = m_nColumnCount > 0 ? pColumns[m_nColumnCount - 1].nWidth : 0;
  m_nFittedWidth = -1;
  FitLastColumn();
  Invalidate();
}

void CCustomListCtrl::FitLastColumn() {
  if (!m_bNoHScroll || m_nColumnCount == 0 || !GetSafeHwnd()) return;
  CHeaderCtrl* header = GetHeaderCtrl();
  if (!header || !::IsWindow(header->GetSafeHwnd()) || header->GetItemCount() != (int)m_nColumnCount) return;
  const int last = (int)m_nColumnCount - 1;
  int others = 0;
  for (int i = 0; i < last; ++i) others += GetColumnWidth(i);
  CRect client;
  GetClientRect(&client);
  // A list made with an empty rectangle is laid out later: fit it then.
  if (client.Width() <= 0) return;
  const int now = GetColumnWidth(last);
  const int room = std::max(0, client.Width() - others);
  // A width the user dragged and that still fits stays.
  if (now != m_nFittedWidth && now <= room) return;
  const int want = std::min(m_nLastColumnWidth, room);
  m_nFittedWidth = want;
  if (want != now) SetColumnWidth(last, want);
}

void CCustomListCtrl::InsertListCtrlItem(UINT nRow, UINT nColumn, const WCHAR* pszText, UINT nImage) {
  if (!listcraft::IsReadableText(pszText)) return;
  CString text;
  text.Format(u"%s", pszText);
  if (nColumn == 0) {
    int row = (nImage == 0xFFFFFFFF) ? InsertItem((int)nRow, text) : InsertItem((int)nRow, text, (int)nImage);
    if (row < 0) return;
    SetCheck(row, FALSE);
  } else {
    if (nImage == 0xFFFFFFFF) SetItemText((int)nRow, (int)nColumn, text);
    else SetItem((int)nRow, (int)nColumn, LVIF_TEXT | LVIF_IMAGE, text, (int)nImage, 0, 0, 0);
  }
  SetItemData((int)nRow, nRow);
}

void CCustomListCtrl::SetDisableColumnResize(UINT n) {
  if (!m_header.GetSafeHwnd()) return;
  m_header.ThawAllColumns();
  if (n > 0) m_header.FreezeColumn((int)n - 1);
}

void CCustomListCtrl::SetAllChecked() {
  int n = GetItemCount();
  m_bLockUpdate = TRUE;
  for (int i = 0; i < n; ++i) {
    if (i + 1 == n) m_bLockUpdate = FALSE;
    SetCheck(i, TRUE);
  }
  m_bLockUpdate = FALSE;
  Invalidate();
}

void CCustomListCtrl::SetAllItemsSelected() {
  int n = GetItemCount();
  m_bLockUpdate = TRUE;
  for (int i = 0; i < n; ++i) {
    if (i + 1 == n) m_bLockUpdate = FALSE;
    SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  }
  m_bLockUpdate = FALSE;
  Invalidate();
}

void CCustomListCtrl::SetAllItemsUnSelected() {
  ClearSelectionLocked();
  Invalidate();
}

void CCustomListCtrl::ClearSelectionLocked() {
  m_bLockUpdate = TRUE;
  int n = GetItemCount();
  for (int i = 0; i < n; ++i)
    if (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) SetItemState(i, 0, LVIS_SELECTED);
  m_bLockUpdate = FALSE;
}

BOOL CCustomListCtrl::IsItemSelectedAll() {
  UINT selected = GetSelectedCount();
  return selected > 0 && selected == (UINT)GetItemCount();
}

void CCustomListCtrl::SortRows(int nColumn, BOOL bAscending) {
  int type = (nColumn == 0 && m_nNumericFirstColumn) ? CXTSortClass::SORT_INT : CXTSortClass::SORT_STRING;
  CXTSortClass sorter(this, nColumn);
  sorter.Sort(bAscending, type);
}

void CCustomListCtrl::ReorderingListCtrl() {
  if (m_header.GetSafeHwnd()) m_header.SetSortImage(m_nSortColumn, m_bSortAscending);
  CWnd* parent = GetParent();
  if (m_bDateColumnSet && m_nSortColumn == m_nDateColumn) {
    if (parent) parent->SendMessage(WM_LIST_COLUMN_SORT, m_bSortAscending ? 1 : 0, m_nSortColumn);
  } else {
    int type = m_nNumericFirstColumn ? CXTSortClass::SORT_INT : CXTSortClass::SORT_STRING;
    CXTSortClass sorter(this, m_nSortColumn);
    sorter.Sort(m_bSortAscending, type);
    ClearSelectionLocked();
  }
  StartDelayedSort();
}

void CCustomListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  m_bSortAscending = !m_bSortAscending;
  m_nSortColumn = nm->iSubItem;
  if (m_header.GetSafeHwnd()) m_header.SetSortImage(m_nSortColumn, m_bSortAscending);
  if (m_bDateColumnSet && m_nSortColumn == m_nDateColumn) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_LIST_COLUMN_SORT, m_bSortAscending ? 1 : 0, m_nSortColumn);
  } else {
    SortRows(m_nSortColumn, m_bSortAscending);
    int n = GetItemCount();
    for (int i = 0; i < n; ++i) SetItemState(i, 0, LVIS_SELECTED);
  }
  StartDelayedSort();
  if (pResult) *pResult = 0;
}

void CCustomListCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kDelayedSortTimer) {
    CListCtrl::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kDelayedSortTimer);
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_LIST_DELAYED_SORT, m_bSortAscending ? 1 : 0, m_nSortColumn);
}

void CCustomListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  if (m_bCheckBox) {
    DWORD pos = ::GetMessagePos();
    CPoint pt(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
    ScreenToClient(&pt);
    LVHITTESTINFO hit{};
    hit.pt = pt;
    int row = SubItemHitTest(&hit);
    if (row >= 0) {
      CRect icon;
      GetItemRect(row, &icon, LVIR_ICON);
      if (pt.x >= icon.left && pt.x <= icon.left + 15) SetCheck(row, !GetCheck(row));
    }
  }
  Invalidate();
  if (pResult) *pResult = 0;
}

void CCustomListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CListCtrl::OnLButtonDown(nFlags, point);
  Invalidate();
}

void CCustomListCtrl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  if (m_bNoHScroll) ModifyStyle(WS_HSCROLL, 0);
  CListCtrl::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CCustomListCtrl::OnContextMenu(CWnd* pWnd, POINT pos) {
  if (m_bContextMenuDisabled) return;
  CPoint pt(pos);
  ScreenToClient(&pt);
  LVHITTESTINFO hit{};
  hit.pt = pt;
  int row = HitTest(&hit);
  if (row >= 0 && (hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)))
    ContextMenu(row, CPoint(pos));
}

BOOL CCustomListCtrl::GetSubItemRect(int nRow, int nColumn, int nArea, CRect& rc) {
  return listcraft::SubItemRect(*this, nRow, nColumn, nArea, rc);
}

void CCustomListCtrl::OnPaint() {
  // The vertical scroll bar comes and goes with the rows: fit before painting.
  FitLastColumn();
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  bool report = (GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
  CHeaderCtrl* header = GetHeaderCtrl();
  bool liveHeader = header && ::IsWindow(header->GetSafeHwnd());
  if (report && liveHeader) {
    CRect hr;
    header->GetWindowRect(&hr);
    ScreenToClient(&hr);
    paint.ExcludeClipRect(&hr);
  }
  {
    CMemDCEx dc(&paint, &client);
    dc.FillSolidRect(client, IsWindowEnabled() ? RGB(255, 255, 255) : ::GetSysColor(COLOR_BTNFACE));

    int headerHeight = 0;
    if (liveHeader) {
      CRect hr;
      header->GetWindowRect(&hr);
      headerHeight = hr.Height();
      listcraft::FillColumns(*this, &dc, client,
                             [](int i) { return (i % 2) ? RGB(0xF5, 0xF5, 0xF5) : RGB(0xFF, 0xFF, 0xFF); });
    }

    // Grid lines: one per row of the page, also below the last row.
    CPen pen(PS_SOLID, 1, kGridColor);
    CPen* oldPen = dc.SelectObject(&pen);
    int rowHeight = 20;
    if (GetItemCount() > 0) {
      CRect r0;
      GetItemRect(0, &r0, LVIR_BOUNDS);
      if (r0.Height() > 0) rowHeight = r0.Height();
    }
    int fit = (client.Height() + rowHeight - 1) / rowHeight;
    int count = std::max(GetCountPerPage(), fit);
    int top = GetTopIndex();
    int pos = headerHeight;
    for (int i = 0; i <= count; ++i) {
      int row = top + i;
      if (row < GetItemCount()) {
        CRect r;
        GetItemRect(row, &r, LVIR_BOUNDS);
        pos = r.top;
      }
      int y = pos + rowHeight - 1;
      dc.MoveTo(4, y);
      dc.LineTo(client.right - 4, y);
      pos = y;
    }
    dc.SelectObject(oldPen);

    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), m_hTextFont);
    int rows = GetItemCount();
    int columns = liveHeader ? header->GetItemCount() : 0;
    for (int row = top; row < rows; ++row) {
      CRect label;
      GetItemRect(row, &label, LVIR_LABEL);
      if (label.bottom < client.top) continue;
      if (label.top > client.bottom) break;
      for (int col = 0; col < columns; ++col) DrawCell(&dc, row, col);
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
  }
  if (report && liveHeader) header->Invalidate();
}

void CCustomListCtrl::DrawCell(CDC* pDC, int nRow, int nColumn) {
  CRect cell;
  if (!GetSubItemRect(nRow, nColumn, LVIR_BOUNDS, cell)) return;
  bool selected = (GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  bool checked = GetCheck(nRow) != FALSE;
  if (selected) TileBar(pDC, m_selectedBar, cell);
  else if (checked) TileBar(pDC, m_checkedBar, cell);

  CRect icon, label;
  GetItemRect(nRow, &icon, LVIR_ICON);
  GetItemRect(nRow, &label, LVIR_LABEL);
  if (nColumn == 0 && m_bCheckBox) {
    if (m_checkImages.GetSafeHandle()) {
      int y = std::max(icon.top, icon.top + (icon.Height() - 18) / 2);
      m_checkImages.DrawEx(pDC, GetDrawCheckBoxIndex(nRow), CPoint(icon.left, y), CSize(15, 18), CLR_NONE, CLR_NONE,
                           ILD_TRANSPARENT);
    }
  } else if (nColumn == 0 && !m_bCheckBox && m_pRowImages && m_pRowImages->GetSafeHandle()) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    int w = std::min(m_nImageWidth, label.Width());
    if (GetItem(&item) && item.iImage >= 0 && w > 0 && m_nImageHeight > 0)
      m_pRowImages->DrawEx(pDC, item.iImage, CPoint(icon.left, icon.top), CSize(w, m_nImageHeight), CLR_NONE, CLR_NONE,
                           ILD_TRANSPARENT);
  }

  CString text = GetItemText(nRow, nColumn);
  if (text.IsEmpty()) return;
  CRect tr;
  if (!GetSubItemRect(nRow, nColumn, LVIR_LABEL, tr)) return;
  if (nColumn == 0) {
    bool image = m_nImageWidth != 0 && m_nImageHeight != 0;
    if (m_bCheckBox) {
      if (image) tr.left += m_nImageWidth + 10;
    } else {
      tr.left += 7;
      tr.right -= 3 + m_nImageWidth;
    }
  } else {
    // The list reports a sub-item's label as its whole cell: text drawn there
    // would touch the next column's text and read as one with it.
    tr.DeflateRect(kCellTextGap, 0);
  }
  // Never past the cell, and a gap before the next column.
  tr.left = std::max(tr.left, cell.left);
  tr.right = std::min(tr.right, cell.right - kCellTextGap);
  if (tr.right <= tr.left) return;
  pDC->SetTextColor((selected || checked) ? kTextOnBar : kTextColor);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  int format = nColumn < kMaxColumns ? m_nColumnFormats[nColumn] : LVCFMT_LEFT;
  pDC->DrawText(text, &tr, listcraft::TextFormat(format));
  pDC->SetBkMode(oldMode);
}
