// The grid's rows, columns, selection and sort.
#include "SyncCtrl.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNCREATE(CSyncCtrl, CWnd)

namespace {

std::mutex g_classLock;
int g_grids = 0;

// The first grid registers the window class, the last one takes it away.
void RegisterGridClass() {
  std::lock_guard<std::mutex> lock(g_classLock);
  if (g_grids == 0) {
    WNDCLASSW wc{};
    HINSTANCE inst = AfxGetInstanceHandle();
    if (!::GetClassInfoW(inst, CSyncCtrl::kClassName, &wc)) {
      wc = WNDCLASSW{};
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = ::DefWindowProcW;
      wc.hInstance = inst;
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = CSyncCtrl::kClassName;
      if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
    }
  }
  ++g_grids;
}

void ReleaseGridClass() {
  std::lock_guard<std::mutex> lock(g_classLock);
  if (--g_grids == 0) ::UnregisterClassW(CSyncCtrl::kClassName, AfxGetInstanceHandle());
}

}  // namespace

int CSyncCtrl::LiveGridCount() {
  std::lock_guard<std::mutex> lock(g_classLock);
  return g_grids;
}

void CSyncCtrl::Construct() {
  m_nCheckBoxCol = -1;
  m_nCheckMarkCol = -1;
  m_nCtrlId = 0;
  m_pFont = nullptr;
  m_nHeaderHeight = 18;
  m_nRowHeight = 20;
  m_nFirstRow = 0;
  m_nCurRow = -1;
  m_nCurCol = 0;
  m_nReleasedRow = -1;
  m_nFirstCol = 0;
  m_crBackground = 0xFFFFFF;
  m_crContrast = 0x4E3C0D;
  m_crSelect = 0xA69680;
  m_crSelectedText = RGB(255, 153, 0);
  m_bMultiSelect = 0;
  m_nSortCol = -1;
  m_nSortOrder = -1;
  m_pCombo = nullptr;
  RegisterGridClass();
}

CSyncCtrl::CSyncCtrl() { Construct(); }

CSyncCtrl::CSyncCtrl(int nCtrlId) {
  Construct();
  m_nCtrlId = nCtrlId;
}

CSyncCtrl::~CSyncCtrl() {
  if (m_hWnd) DestroyWindow();
  for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) DeleteRowCells(static_cast<CObArray*>(m_rows[i]));
  m_rows.RemoveAll();
  ReleaseGridClass();
  for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) delete static_cast<CSyncColumn*>(m_columns[i]);
  delete m_pFont;
}

// ---- columns ----

int CSyncCtrl::InsertColumn(int nPos, const WCHAR* pszHeading, int nImage, int nWidth, int nFormat, int nKind,
                            CStringList* pChoices) {
  auto* col = new CSyncColumn;
  if (INT_PTR n = m_columns.GetSize()) {
    auto* prev = static_cast<CSyncColumn*>(m_columns[n - 1]);
    col->m_nLeft = prev->m_nLeft + prev->m_nWidth;
  }
  col->m_nWidth = nWidth;
  col->m_nKind = nKind;
  col->m_nFormat = nFormat;
  col->m_strHeading = pszHeading ? pszHeading : u"";
  if (pChoices) col->m_choices.AddTail(pChoices);
  m_columns.Add(col);
  int at = m_header.GetSafeHwnd() ? m_header.InsertItem(nPos, pszHeading, nImage, nWidth, nFormat) : nPos;
  UpdateHScroll();
  return at;
}

void CSyncCtrl::ResetColumn() {
  m_nFirstCol = 0;
  m_header.m_nFirstVisibleCol = 0;
  for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) delete static_cast<CSyncColumn*>(m_columns[i]);
  m_columns.RemoveAll();
  if (m_header.GetSafeHwnd()) m_header.DeleteAll();
}

int CSyncCtrl::ChangeColumn(int nPos, const WCHAR* pszHeading, int nImage, int nWidth, int nFormat) {
  return m_header.InsertItem(nPos, pszHeading, nImage, nWidth, nFormat);
}

int CSyncCtrl::GetColumnWidth(int nCol) const {
  if (nCol < 0) return 0;
  return static_cast<CSyncColumn*>(m_columns.GetAt(nCol))->m_nWidth;
}

int CSyncCtrl::ColumnKind(int nCol) const {
  if (nCol < 0 || nCol >= GetColumnCount()) return CSyncColumn::KIND_TEXT;
  return static_cast<CSyncColumn*>(m_columns[nCol])->m_nKind;
}

// ---- rows ----

CObArray* CSyncCtrl::CopyRow(CSyncCtrlItem* pItems, int nCount) const {
  auto* row = new CObArray;
  int n = std::min(nCount, GetColumnCount());
  for (int i = 0; pItems && i < n; ++i) row->Add(new CSyncCtrlItem(pItems[i]));
  return row;
}

void CSyncCtrl::DeleteRowCells(CObArray* pRow) {
  if (!pRow) return;
  for (INT_PTR i = 0; i < pRow->GetSize(); ++i) delete static_cast<CSyncCtrlItem*>(pRow->GetAt(i));
  delete pRow;
}

int CSyncCtrl::AddRowItems(CSyncCtrlItem* pItems, int nCount, bool bRedraw) {
  int at = static_cast<int>(m_rows.Add(CopyRow(pItems, nCount)));
  m_rowData.Add(static_cast<DWORD>(-1));
  if (bRedraw && m_hWnd) {
    InvalidateRow(at);
    UpdateVScroll();
  }
  return at;
}

int CSyncCtrl::InsertRowItems(int nPos, CSyncCtrlItem* pItems, int nCount, bool bRedraw) {
  if (nPos < 0) return 0;
  if (nPos >= GetRowCount()) return AddRowItems(pItems, nCount, bRedraw);
  m_rows.InsertAt(nPos, CopyRow(pItems, nCount));
  m_rowData.InsertAt(nPos, static_cast<DWORD>(-1));
  if (bRedraw && m_hWnd) {
    Invalidate(FALSE);
    UpdateVScroll();
  }
  return nPos;
}

int CSyncCtrl::ModifyRowItems(int nRow, CSyncCtrlItem* pItems, int nCount, bool bRedraw) {
  if (nRow < 0) return 0;
  CObArray* fresh = CopyRow(pItems, nCount);
  CObArray* old = static_cast<CObArray*>(m_rows.GetAt(nRow));
  m_rows[nRow] = fresh;
  DeleteRowCells(old);
  if (bRedraw && m_hWnd) InvalidateRow(nRow);
  return nRow;
}

int CSyncCtrl::DeleteRow(int nRow, bool bRedraw) {
  if (nRow < 0 || nRow >= GetRowCount()) return 0;
  DeleteRowCells(static_cast<CObArray*>(m_rows[nRow]));
  m_rows.RemoveAt(nRow);
  m_rowData.RemoveAt(nRow);
  if (GetRowCount() == 0) m_nCurRow = -1;
  if (bRedraw && m_hWnd) Redraw();
  return 1;
}

void CSyncCtrl::RemoveAll(bool bRedraw) {
  for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) DeleteRowCells(static_cast<CObArray*>(m_rows[i]));
  m_rows.RemoveAll();
  m_rowData.RemoveAll();
  m_nFirstRow = 0;
  m_selIndex.RemoveAll();
  m_selData.RemoveAll();
  m_nCheckMarkCol = -1;
  // No row is left to be current or to repaint.
  m_nCurRow = -1;
  m_nReleasedRow = -1;
  if (bRedraw && m_hWnd) Redraw();
}

int CSyncCtrl::GetRowItems(int nRow, CSyncCtrlItem* pOut, int nCount) {
  if (nRow < 0) return 0;
  CObArray* row = static_cast<CObArray*>(m_rows.GetAt(nRow));
  int have = static_cast<int>(row->GetSize());
  if (!pOut) return have;
  for (int i = 0; i < nCount; ++i) pOut[i] = *static_cast<CSyncCtrlItem*>(row->GetAt(i));
  return have;
}

CSyncCtrlItem* CSyncCtrl::GetCtrlItem(int nRow, int nCol) {
  if (nRow < 0) return nullptr;
  CObArray* row = static_cast<CObArray*>(m_rows.GetAt(nRow));
  if (nCol < 0 || nCol >= row->GetSize()) return nullptr;
  return static_cast<CSyncCtrlItem*>(row->GetAt(nCol));
}

CSyncCtrlItem* CSyncCtrl::CellOrNull(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= GetRowCount()) return nullptr;
  auto* row = static_cast<CObArray*>(m_rows[nRow]);
  if (nCol < 0 || nCol >= row->GetSize()) return nullptr;
  return static_cast<CSyncCtrlItem*>(row->GetAt(nCol));
}

CObArray* CSyncCtrl::GetSelectObArrayData(int nRow) { return static_cast<CObArray*>(m_rows.GetAt(nRow)); }

void CSyncCtrl::SetRowItemData(int nRow, DWORD dwValue) { m_rowData.SetAt(nRow, dwValue); }

DWORD CSyncCtrl::GetRowItemData(int nRow) const {
  if (nRow < 0) return static_cast<DWORD>(-1);
  int n = GetRowCount();
  if (n == 0) return 0;
  return m_rowData[std::min(nRow, n - 1)];
}

DWORD CSyncCtrl::GetSelectedItemData() const {
  if (m_nCurRow < 0 || m_nCurRow >= GetRowCount()) return static_cast<DWORD>(-1);
  return m_rowData[m_nCurRow];
}

int CSyncCtrl::GetIndexWithData(DWORD dwValue) const {
  for (int i = 0; i < GetRowCount(); ++i)
    if (m_rowData[i] == dwValue) return i;
  return -1;
}

int CSyncCtrl::FindStringExact(const WCHAR* pszText, int nCol) const {
  CString want = pszText ? pszText : u"";
  for (int i = 0; i < GetRowCount(); ++i)
    if (CSyncCtrlItem* c = CellOrNull(i, nCol); c && c->m_strText == want) return 1;
  return 0;
}

// ---- selection ----

int CSyncCtrl::GetSelectArrayIndex(int nRow) const {
  for (INT_PTR i = 0; i < m_selIndex.GetSize(); ++i)
    if (static_cast<int>(m_selIndex[i]) == nRow) return static_cast<int>(i);
  return -1;
}

void CSyncCtrl::AddSelectedIndex(int nRow) { m_selIndex.Add(static_cast<DWORD>(nRow)); }

void CSyncCtrl::AddSelectedData(int nRow) {
  DWORD v = GetRowItemData(nRow);
  INT_PTR at = 0;
  while (at < m_selData.GetSize() && m_selData[at] <= v) ++at;
  m_selData.InsertAt(at, v);
}

void CSyncCtrl::RemoveSelect(int nRow) {
  int at = GetSelectArrayIndex(nRow);
  if (at < 0) return;
  m_selIndex.RemoveAt(at);
  DWORD v = GetRowItemData(nRow);
  for (INT_PTR i = 0; i < m_selData.GetSize(); ++i)
    if (m_selData[i] == v) {
      m_selData.RemoveAt(i);
      break;
    }
}

int CSyncCtrl::MultiSelect(int nRow) {
  const int n = GetRowCount();
  auto add = [&](int r) {
    AddSelectedIndex(r);
    AddSelectedData(r);
  };
  auto clear = [&](bool repaint) {
    if (repaint)
      for (INT_PTR i = 0; i < m_selIndex.GetSize(); ++i) InvalidateRow(static_cast<int>(m_selIndex[i]));
    m_selIndex.RemoveAll();
    m_selData.RemoveAll();
  };
  if (!m_bMultiSelect) {
    clear(false);
    if (nRow < 0 || nRow >= n) return -1;
    add(nRow);
    return nRow;
  }
  if (::GetKeyState(VK_SHIFT) < 0) {
    if (n == 0) return -1;
    nRow = std::clamp(nRow, 0, n - 1);
    int from = m_nCurRow < 0 ? 0 : std::min(m_nCurRow, n - 1);
    for (int r = std::min(from, nRow); r <= std::max(from, nRow); ++r) {
      if (GetSelectArrayIndex(r) < 0) add(r);
      InvalidateRow(r);
    }
    return nRow;
  }
  if (::GetKeyState(VK_CONTROL) < 0) {
    if (nRow < 0 || nRow >= n) {
      clear(true);
      return nRow;
    }
    if (GetSelectArrayIndex(nRow) >= 0) {
      RemoveSelect(nRow);
      InvalidateRow(nRow);
      INT_PTR left = m_selIndex.GetSize();
      return left ? static_cast<int>(m_selIndex[left - 1]) : -1;
    }
    add(nRow);
    return nRow;
  }
  if (nRow != m_nCurRow) clear(true);
  if (nRow >= 0 && nRow < n && GetSelectArrayIndex(nRow) < 0) add(nRow);
  return nRow;
}

void CSyncCtrl::SetRowSelected(int nRow) {
  nRow = std::min(nRow, GetRowCount() - 1);
  nRow = MultiSelect(nRow);
  Select(nRow, WM_SYNC_ITEM_SELECT, CPoint(0, 0));
}

void CSyncCtrl::SelectAll() {
  m_selIndex.RemoveAll();
  m_selData.RemoveAll();
  for (int r = 0; r < GetRowCount(); ++r) {
    AddSelectedIndex(r);
    AddSelectedData(r);
  }
  m_nCurRow = GetRowCount() - 1;
  if (m_hWnd) Invalidate(FALSE);
}

void CSyncCtrl::ClearSelect() {
  m_selIndex.RemoveAll();
  m_selData.RemoveAll();
  InvalidateRow(m_nCurRow);
  m_nReleasedRow = m_nCurRow;
  m_nCurRow = -1;
}

void CSyncCtrl::Select(int nRow, UINT nMsg, CPoint point) {
  const int n = GetRowCount();
  if (nRow == n) {
    int pos = m_nCurRow != -1 ? m_nCurRow : m_nReleasedRow;
    InvalidateRow(pos);
    m_nReleasedRow = pos;
    m_nCurRow = -1;
  } else {
    if (m_nCurRow != -1) {
      InvalidateRow(m_nCurRow);
    } else if (m_nReleasedRow == n) {
      InvalidateRow(m_nReleasedRow);
      m_nReleasedRow = -1;
    }
    m_nCurRow = nRow;
  }
  InvalidateRow(nRow);

  const int kind = ColumnKind(m_nCurCol);
  if (m_nCtrlId != 0 || nMsg == WM_SYNC_ITEM_RCLICK) {
    Report(nMsg, static_cast<WPARAM>(m_nCtrlId), reinterpret_cast<LPARAM>(&point));
  } else if (m_nCurRow != -1 && kind == CSyncColumn::KIND_COMBO) {
    CSyncCtrlItem* cell = CellOrNull(m_nCurRow, m_nCurCol);
    CWnd* editor = CallComboItem(m_nCurRow, m_nCurCol, cell ? cell->m_strText : CString(), point.x != -1);
    Report(nMsg, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(editor));
  } else if (m_nCurRow != -1 && kind == CSyncColumn::KIND_EDIT) {
    CWnd* editor = CallEditItem(m_nCurRow, m_nCurCol);
    Report(nMsg, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(editor));
  } else {
    Report(nMsg, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(this));
  }
}

// ---- sort ----

int CSyncCtrl::CompareCells(const CSyncCtrlItem* a, const CSyncCtrlItem* b) {
  int ka = a ? a->m_nKind : CSyncCtrlItem::KIND_TEXT;
  int kb = b ? b->m_nKind : CSyncCtrlItem::KIND_TEXT;
  if (ka >= 0 && kb >= 0) return ka - kb;
  if (ka >= 0) return -1;
  if (kb >= 0) return 1;
  // Ordinal, case-sensitive, by UTF-16 code units.
  const CString empty;
  const CString& ta = a ? a->m_strText : empty;
  const CString& tb = b ? b->m_strText : empty;
  return ta.Compare(tb);
}

int CSyncCtrl::CompareRows(int a, int b, int nCol) const { return CompareCells(CellOrNull(a, nCol), CellOrNull(b, nCol)); }

void CSyncCtrl::SwapRows(int a, int b) {
  if (a == b) return;
  void* r = m_rows[a];
  m_rows[a] = m_rows[b];
  m_rows[b] = r;
  DWORD d = m_rowData[a];
  m_rowData[a] = m_rowData[b];
  m_rowData[b] = d;
}

void CSyncCtrl::SortItemsAsc(int nCol, int lo, int hi) {
  if (lo >= hi) return;
  // The pivot cell travels with its row, so its pointer stays good.
  const CSyncCtrlItem* pivot = CellOrNull((lo + hi) / 2, nCol);
  int i = lo, j = hi;
  while (i <= j) {
    while (CompareCells(CellOrNull(i, nCol), pivot) < 0) ++i;
    while (CompareCells(CellOrNull(j, nCol), pivot) > 0) --j;
    if (i <= j) SwapRows(i++, j--);
  }
  if (lo < j) SortItemsAsc(nCol, lo, j);
  if (i < hi) SortItemsAsc(nCol, i, hi);
}

void CSyncCtrl::SortItemsDesc(int nCol, int lo, int hi) {
  if (lo >= hi) return;
  const CSyncCtrlItem* pivot = CellOrNull((lo + hi) / 2, nCol);
  int i = lo, j = hi;
  while (i <= j) {
    while (CompareCells(CellOrNull(i, nCol), pivot) > 0) ++i;
    while (CompareCells(CellOrNull(j, nCol), pivot) < 0) --j;
    if (i <= j) SwapRows(i++, j--);
  }
  if (lo < j) SortItemsDesc(nCol, lo, j);
  if (i < hi) SortItemsDesc(nCol, i, hi);
}

void CSyncCtrl::SortList(int nOrder, int nCol) {
  m_nSortOrder = nOrder;
  m_nSortCol = nCol;
  // Each selected row stays selected wherever it moves: rows are followed
  // by their cells, not by their row data, which rows may share (-1 for
  // every new row).
  std::vector<void*> chosen;
  chosen.reserve(static_cast<size_t>(m_selIndex.GetSize()));
  for (INT_PTR i = 0; i < m_selIndex.GetSize(); ++i) {
    int r = static_cast<int>(m_selIndex[i]);
    if (r >= 0 && r < GetRowCount()) chosen.push_back(m_rows[r]);
  }
  void* current = (m_nCurRow >= 0 && m_nCurRow < GetRowCount()) ? m_rows[m_nCurRow] : nullptr;

  if (nOrder == 1) SortItemsDesc(nCol, 0, GetRowCount() - 1);
  else SortItemsAsc(nCol, 0, GetRowCount() - 1);

  if (m_header.GetSafeHwnd()) {
    m_header.SetSortImage(nCol - m_nFirstCol, nOrder == 0);
    m_header.m_nSortedCol = nCol;
  }

  std::unordered_map<void*, int> where;
  where.reserve(static_cast<size_t>(GetRowCount()));
  for (int r = 0; r < GetRowCount(); ++r) where[m_rows[r]] = r;
  m_selIndex.RemoveAll();
  m_selData.RemoveAll();
  for (void* row : chosen) {
    int r = where[row];
    AddSelectedIndex(r);
    AddSelectedData(r);
  }
  if (current) m_nCurRow = where[current];
  if (m_hWnd) Invalidate(TRUE);
}

// ---- check boxes and colours ----

void CSyncCtrl::ChangeCheckMark(int nRow, int nValue) {
  if (CSyncCtrlItem* c = CellOrNull(nRow, m_nCheckMarkCol)) {
    c->m_nCheckMark = nValue;
    InvalidateRow(nRow);
  }
}

void CSyncCtrl::SetColorText(int nRow, COLORREF cr) {
  CObArray* row = static_cast<CObArray*>(m_rows.GetAt(nRow));
  if (row->GetSize() == 0) {
    AfxMessageBox(u"Error!!  ReportCtrl is empty!!", MB_ICONINFORMATION);
    return;
  }
  for (int c = 0; c < GetColumnCount() && c < row->GetSize(); ++c)
    static_cast<CSyncCtrlItem*>(row->GetAt(c))->m_crText = cr;
}

void CSyncCtrl::SetBackgroundColor(COLORREF cr) {
  m_crBackground = cr;
  if (m_hWnd) Invalidate(FALSE);
}

void CSyncCtrl::SetContrastColor(COLORREF cr) {
  m_crContrast = cr;
  if (m_hWnd) Invalidate(FALSE);
}

void CSyncCtrl::SetSelectColor(COLORREF cr) {
  m_crSelect = cr;
  if (m_hWnd) Invalidate(FALSE);
}
