// The grid's window side: creation and layout, painting and printing, the
// scroll bars, the mouse, the keys and the in-place editors.
#include "SyncCtrl.h"

#include "GlobalFunction.h"

#include <algorithm>
#include <vector>

namespace {

const COLORREF kStripeEven = 0xFFFFFF;
const COLORREF kStripeOdd = 0xF5F5F5;
const COLORREF kGridLine = 0xE5E5E5;
const COLORREF kText = 0x525252;
// The drop-down editor's list hangs below its row: the box with its list
// is this much taller than a row.
const int kComboListHeight = 78;
const int kMaxDrawnText = 1023;

}  // namespace

BEGIN_MESSAGE_MAP(CSyncCtrl, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, &CSyncCtrl::OnEndlabeledit)
END_MESSAGE_MAP()

// ---- creation and layout ----

int CSyncCtrl::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  Initialize();
  return 0;
}

// A grid placed by a dialog template is attached after its creation.
void CSyncCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  if (!m_header.GetSafeHwnd()) Initialize();
}

void CSyncCtrl::Initialize() {
  CRect cr;
  GetClientRect(&cr);
  if (!m_header.GetSafeHwnd()) {
    m_header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_FULLDRAG, CRect(0, 0, cr.Width(), m_nHeaderHeight), this,
                    IDC_SYNC_HEADER);
    m_header.ShowSortArrow(TRUE);
  }
  if (!m_pFont) {
    m_pFont = new CFont;
    m_pFont->CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        CGlobalFunction::GetStringFromResource(138));
  }
  m_header.SetFont(m_pFont);
}

void CSyncCtrl::OnDestroy() {
  for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) DeleteRowCells(static_cast<CObArray*>(m_rows[i]));
  m_rows.RemoveAll();
  m_rowData.RemoveAll();
  m_selIndex.RemoveAll();
  m_selData.RemoveAll();
  m_nFirstRow = 0;
  m_nCheckMarkCol = -1;
  m_nCurRow = -1;
  m_nReleasedRow = -1;
  CWnd::OnDestroy();
}

void CSyncCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_header.GetSafeHwnd()) m_header.MoveWindow(0, 0, cx, m_nHeaderHeight);
  UpdateVScroll();
  UpdateHScroll();
}

void CSyncCtrl::SetRowHeight(int nRow, int nHeader) {
  CRect cr;
  if (m_hWnd) GetClientRect(&cr);
  if (m_header.GetSafeHwnd()) m_header.MoveWindow(0, 0, cr.Width(), nHeader);
  m_nHeaderHeight = nHeader;
  m_nRowHeight = std::max(1, nRow);
  if (m_hWnd) Redraw();
}

int CSyncCtrl::GetRowCountPerPage() const {
  if (!m_hWnd || m_nRowHeight <= 0) return 0;
  CRect cr;
  GetClientRect(&cr);
  return std::max(0, static_cast<int>(cr.Height()) - m_nHeaderHeight) / m_nRowHeight;
}

void CSyncCtrl::InvalidateRow(int nRow) {
  if (!m_hWnd) return;
  CRect cr;
  GetClientRect(&cr);
  int top = m_nHeaderHeight + (nRow - m_nFirstRow) * m_nRowHeight;
  CRect band(0, top, cr.right, top + m_nRowHeight);
  InvalidateRect(&band, FALSE);
}

void CSyncCtrl::Redraw() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateVScroll();
}

LRESULT CSyncCtrl::Report(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* parent = m_hWnd ? GetParent() : nullptr;
  return parent ? parent->SendMessage(nMsg, wParam, lParam) : 0;
}

// ---- painting ----

BOOL CSyncCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

namespace {

// Left and right edges of the header's items, in item order.
std::vector<std::pair<int, int>> ItemEdges(const CSyncCtrlHeader& header) {
  std::vector<std::pair<int, int>> edges;
  if (!header.GetSafeHwnd()) return edges;
  for (int j = 0; j < header.GetItemCount(); ++j) {
    CRect r;
    header.GetItemRect(j, &r);
    edges.emplace_back(r.left, r.right);
  }
  return edges;
}

UINT AlignOf(const CSyncCtrlHeader& header, int item) {
  HDITEMW hdi{};
  hdi.mask = HDI_FORMAT;
  if (!header.GetItem(item, &hdi)) return DT_LEFT;
  if (hdi.fmt & HDF_CENTER) return DT_CENTER;
  if (hdi.fmt & HDF_RIGHT) return DT_RIGHT;
  return DT_LEFT;
}

}  // namespace

void CSyncCtrl::DrawTextOrIcon(CDC* pDC, CSyncCtrlItem* pItem, CRect rc, int nFormat, int nColKind) {
  CString text = pItem->m_strText;
  if (text.GetLength() > kMaxDrawnText) text = text.Left(kMaxDrawnText);
  const UINT fmt = static_cast<UINT>(nFormat) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS;
  if (nColKind == CSyncColumn::KIND_MULTILINE && text.Find(u"\r\n") >= 0) {
    std::vector<CString> lines;
    int from = 0;
    while (lines.size() < 4) {
      int at = text.Find(u"\r\n", from);
      if (at < 0) {
        lines.push_back(text.Mid(from));
        break;
      }
      lines.push_back(text.Mid(from, at - from));
      from = at + 2;
    }
    int n = static_cast<int>(lines.size());
    for (int k = 0; k < n; ++k) {
      CRect band(rc.left, rc.top + rc.Height() * k / n, rc.right, rc.top + rc.Height() * (k + 1) / n);
      pDC->DrawText(lines[k], &band, fmt);
    }
    return;
  }
  text.Replace(u"\r\n", u"  ");
  pDC->DrawText(text, &rc, fmt);
}

void CSyncCtrl::FillContrastArea(CDC* pDC, const CRect& rc) {
  std::vector<std::pair<int, int>> edges = ItemEdges(m_header);
  pDC->FillSolidRect(&rc, RGB(255, 255, 255));
  int j = 0;
  int right = 0;
  for (; j < static_cast<int>(edges.size()); ++j) {
    pDC->FillSolidRect(edges[j].first, rc.top, edges[j].second - edges[j].first, rc.Height(),
                       (j % 2) ? kStripeOdd : kStripeEven);
    right = edges[j].second;
  }
  pDC->FillSolidRect(right, rc.top, 1000, rc.Height(), (j % 2) ? kStripeOdd : kStripeEven);
}

void CSyncCtrl::FillSelectArea(CDC* pDC, const CRect& rc) {
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, kGridLine);
  CPen* old = pDC->SelectObject(&pen);
  for (int y = rc.top; m_nRowHeight > 0 && y < rc.bottom; y += m_nRowHeight) {
    pDC->MoveTo(5, y);
    pDC->LineTo(rc.right, y);
  }
  pDC->SelectObject(old);
}

void CSyncCtrl::FillMultiSelectArea(CDC* pDC, const CRect&) { DrawRowTexts(pDC, 0, 0, 1, 1); }

// The texts of the visible rows, a point (x, y) of the rows area drawn at
// (ox + x * sx, oy + y * sy).
void CSyncCtrl::DrawRowTexts(CDC* pDC, int ox, int oy, int sx, int sy) {
  std::vector<std::pair<int, int>> edges = ItemEdges(m_header);
  const int last = std::min(GetRowCount() - 1, m_nFirstRow + GetRowCountPerPage());
  pDC->SetBkMode(TRANSPARENT);
  for (int r = m_nFirstRow; r <= last; ++r) {
    const int top = (r - m_nFirstRow) * m_nRowHeight;
    pDC->SetTextColor(GetSelectArrayIndex(r) >= 0 ? m_crSelectedText : kText);
    for (int j = 0; j < static_cast<int>(edges.size()); ++j) {
      const int col = m_nFirstCol + j;
      if (col >= GetColumnCount() || GetColumnWidth(col) <= 0) continue;
      CSyncCtrlItem* cell = CellOrNull(r, col);
      if (!cell || cell->m_nKind != CSyncCtrlItem::KIND_TEXT || cell->m_strText.IsEmpty()) continue;
      CRect rc(ox + (edges[j].first + 1) * sx, oy + (top + 1) * sy, ox + (edges[j].second - 1) * sx,
               oy + (top + m_nRowHeight) * sy);
      rc.NormalizeRect();
      DrawTextOrIcon(pDC, cell, rc, AlignOf(m_header, j), ColumnKind(col));
    }
  }
}

void CSyncCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect cr;
  GetClientRect(&cr);
  const int w = cr.Width(), h = cr.Height() - m_nHeaderHeight;
  if (w <= 0 || h <= 0) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CFont* oldFont = m_pFont ? mem.SelectObject(m_pFont) : nullptr;
  CRect rows(0, 0, w, h);
  FillContrastArea(&mem, rows);
  FillSelectArea(&mem, rows);
  FillMultiSelectArea(&mem, CRect());
  dc.BitBlt(0, m_nHeaderHeight, w, h, &mem, 0, 0, SRCCOPY);
  if (oldFont) mem.SelectObject(oldFont);
  mem.SelectObject(oldBmp);
}

void CSyncCtrl::PrintDraw(CDC* pDC, int x, int y, int w, int h) {
  if (!pDC || !m_hWnd) return;
  CRect cr;
  GetClientRect(&cr);
  const int rowsHeight = cr.Height() - m_nHeaderHeight;
  if (cr.Width() <= 0 || rowsHeight <= 0) return;
  // Whole factors; a page smaller than the grid prints at one to one
  // rather than not at all.
  const int sx = std::max(1, w / static_cast<int>(cr.Width()));
  const int sy = -std::max(1, h / rowsHeight);
  CFont font;
  font.CreateFont(12 * -sy, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                  CGlobalFunction::GetStringFromResource(138));
  CFont* old = pDC->SelectObject(&font);
  DrawRowTexts(pDC, x, y, sx, sy);
  pDC->SelectObject(old);
}

// ---- vertical scrolling ----

void CSyncCtrl::UpdateVScroll() {
  if (!m_hWnd) return;
  const int n = GetRowCount();
  const int perPage = GetRowCountPerPage();
  m_nFirstRow = std::clamp(m_nFirstRow, 0, std::max(0, n - perPage));
  const bool show = perPage < n;
  ::ShowScrollBar(m_hWnd, SB_VERT, show);
  if (!show) return;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, n - 1, static_cast<UINT>(GetRowCountPerPage()),
                m_nFirstRow, 0};
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CSyncCtrl::ScrollStateChange(UINT nCode, int nPos) {
  const int perPage = GetRowCountPerPage();
  const int lastStart = GetRowCount() - perPage;
  if (lastStart < 0) return;
  int to;
  switch (nCode) {
    case SB_LINEUP: to = m_nFirstRow - 1; break;
    case SB_LINEDOWN: to = m_nFirstRow + 1; break;
    case SB_PAGEUP: to = m_nFirstRow - perPage; break;
    case SB_PAGEDOWN: to = m_nFirstRow + perPage; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = lastStart; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = nPos; break;
    default: return;
  }
  to = std::clamp(to, 0, lastStart);
  if (to == m_nFirstRow) return;
  m_nFirstRow = to;
  ::SetScrollPos(m_hWnd, SB_VERT, m_nFirstRow, TRUE);
  Invalidate(FALSE);
}

void CSyncCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar) return CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
  ScrollStateChange(nSBCode, static_cast<int>(nPos));
}

BOOL CSyncCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  int lines = 3 * std::abs(static_cast<int>(zDelta)) / WHEEL_DELTA;
  for (int i = 0; i < lines; ++i) ScrollStateChange(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}

// ---- horizontal scrolling ----

int CSyncCtrl::GetSubitemCountPerPage() const {
  if (!m_hWnd) return 0;
  CRect cr;
  GetClientRect(&cr);
  int sum = 0, n = 0;
  for (int c = m_nFirstCol; c < GetColumnCount(); ++c) {
    sum += GetColumnWidth(c);
    if (sum > cr.Width()) break;
    ++n;
  }
  return n;
}

int CSyncCtrl::GetPrevStartCol() const {
  CRect cr;
  GetClientRect(&cr);
  int sum = 0;
  for (int c = m_nFirstCol - 1; c >= 0; --c) {
    sum += GetColumnWidth(c);
    if (sum > cr.Width()) return c + 1;
  }
  return 0;
}

int CSyncCtrl::GetNextStartCol() const {
  CRect cr;
  GetClientRect(&cr);
  const int count = GetColumnCount();
  const int lastOfPage = m_nFirstCol + GetSubitemCountPerPage() - 1;
  int after = 0;
  for (int c = lastOfPage + 1; c < count; ++c) after += GetColumnWidth(c);
  if (after > cr.Width()) return std::max(lastOfPage, 0);
  int sum = 0;
  for (int c = count - 1; c >= 0; --c) {
    sum += GetColumnWidth(c);
    if (sum > cr.Width()) return c + 1;
  }
  return 0;
}

void CSyncCtrl::ArrangeHeader() {
  if (!m_header.GetSafeHwnd()) return;
  m_header.m_nFirstVisibleCol = m_nFirstCol;
  for (int j = m_header.GetItemCount() - 1; j >= 0; --j) m_header.DeleteItem(j);
  for (int c = m_nFirstCol; c < GetColumnCount(); ++c) {
    auto* col = static_cast<CSyncColumn*>(m_columns[c]);
    m_header.InsertItem(c - m_nFirstCol, col->m_strHeading, -1, col->m_nWidth, col->m_nFormat);
  }
  m_header.SetSortImage(-1, TRUE);
  BOOL ascending = m_nSortOrder != 1;
  if (m_header.m_nSortedCol - m_nFirstCol >= -1) m_header.SetSortImage(m_header.m_nSortedCol - m_nFirstCol, ascending);
}

void CSyncCtrl::UpdateHScroll() {
  if (!m_hWnd) return;
  const int count = GetColumnCount();
  const int perPage = GetSubitemCountPerPage();
  const bool show = perPage < count;
  ::ShowScrollBar(m_hWnd, SB_HORZ, show);
  if (!show) return;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1, static_cast<UINT>(perPage), m_nFirstCol, 0};
  ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
}

void CSyncCtrl::HScrollStateChange(UINT nCode, int nPos) {
  const int count = GetColumnCount();
  if (count == 0) return;
  int to = m_nFirstCol;
  switch (nCode) {
    case SB_LINELEFT: to = std::max(m_nFirstCol - 1, 0); break;
    case SB_LINERIGHT: to = std::min(m_nFirstCol + 1, count - 1); break;
    case SB_PAGELEFT: to = GetPrevStartCol(); break;
    case SB_PAGERIGHT: to = GetNextStartCol(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = nPos; break;
    case SB_LEFT: to = 0; break;
    case SB_RIGHT: to = count - GetSubitemCountPerPage(); break;
    default: return;
  }
  to = std::clamp(to, 0, count - 1);
  m_nFirstCol = to;
  ArrangeHeader();
  UpdateHScroll();
  Invalidate(FALSE);
}

void CSyncCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar) return CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
  HScrollStateChange(nSBCode, static_cast<int>(nPos));
}

// ---- the header ----

BOOL CSyncCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || hdr->hwndFrom != m_header.GetSafeHwnd()) return FALSE;
  if (hdr->code == HDN_ITEMCLICKW) {
    auto* item = reinterpret_cast<NMHEADERW*>(lParam);
    int col = item->iItem + m_nFirstCol;
    SortList(col == m_nSortCol && m_nSortOrder == 0 ? 1 : 0, col);
    *pResult = 0;
    return TRUE;
  }
  if (hdr->code == HDN_ITEMCHANGEDW) Invalidate(FALSE);
  return FALSE;
}

// ---- the mouse ----

void CSyncCtrl::SetSelectColIndex(int x) {
  // Column edges as the user sees them: from the first visible column.
  const int origin = m_nFirstCol < GetColumnCount() ? static_cast<CSyncColumn*>(m_columns[m_nFirstCol])->m_nLeft : 0;
  for (int c = m_nFirstCol; c < GetColumnCount(); ++c) {
    auto* col = static_cast<CSyncColumn*>(m_columns[c]);
    int left = col->m_nLeft - origin;
    if (x >= left && x < left + col->m_nWidth) m_nCurCol = c;
  }
}

void CSyncCtrl::ButtonDown(UINT nMsg, UINT, CPoint point) {
  SetFocus();
  const int n = GetRowCount();
  int dy = point.y - m_nHeaderHeight;
  int row = m_nFirstRow + (dy >= 0 ? dy / m_nRowHeight : -((-dy + m_nRowHeight - 1) / m_nRowHeight));

  if (row >= 0 && row < n && m_nCheckBoxCol >= m_nFirstCol && nMsg != WM_SYNC_ITEM_DBLCLK && m_header.GetSafeHwnd()) {
    const int item = m_nCheckBoxCol - m_nFirstCol;
    if (item < m_header.GetItemCount()) {
      int right = 0;
      for (int j = 0; j <= item; ++j) right += m_header.GetColumnWidth(j);
      const int width = m_header.GetColumnWidth(item);
      const int margin = (width - 13) / 2;
      if (right - width + margin < point.x && point.x < right - margin) {
        if (CSyncCtrlItem* cell = CellOrNull(row, m_nCheckBoxCol)) {
          cell->m_nCheck = cell->m_nCheck ? 0 : 1;
          InvalidateRow(row);
          Report(WM_SYNC_CHECK_CHANGED, static_cast<WPARAM>(row), static_cast<LPARAM>(cell->m_nCheck));
        }
      }
    }
  }

  row = MultiSelect(row);
  SetSelectColIndex(point.x);

  if (row >= 0 && row < n) {
    Select(row, nMsg, point);
    if (row == m_nFirstRow + GetRowCountPerPage()) {
      UpdateWindow();
      ::Sleep(100);
      ScrollStateChange(SB_LINEDOWN, 0);
    }
    return;
  }
  InvalidateRow(m_nCurRow);
  m_nReleasedRow = m_nCurRow;
  m_nCurRow = -1;
  m_selIndex.RemoveAll();
  m_selData.RemoveAll();
  Select(-1, nMsg, point);
}

void CSyncCtrl::OnLButtonDown(UINT nFlags, CPoint point) { ButtonDown(WM_SYNC_ITEM_SELECT, nFlags, point); }

void CSyncCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { ButtonDown(WM_SYNC_ITEM_DBLCLK, nFlags, point); }

void CSyncCtrl::OnRButtonDown(UINT, CPoint point) { Select(m_nCurRow, WM_SYNC_ITEM_RCLICK, point); }

// ---- the keys ----

BOOL CSyncCtrl::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd == m_hWnd && m_hWnd) {
    if (pMsg->message == WM_KEYDOWN) {
      switch (pMsg->wParam) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN: {
          if (m_nCurRow == -1) m_nCurRow = m_nReleasedRow;
          UINT code = pMsg->wParam == VK_PRIOR  ? SB_PAGEUP
                      : pMsg->wParam == VK_NEXT ? SB_PAGEDOWN
                      : pMsg->wParam == VK_UP   ? SB_LINEUP
                                                : SB_LINEDOWN;
          ScrollStateChange(code, 0);
          return TRUE;
        }
        case VK_HOME: ScrollStateChange(SB_TOP, 0); return TRUE;
        case VK_END: ScrollStateChange(SB_BOTTOM, 0); return TRUE;
        case VK_DELETE: Report(WM_SYNC_DELETE_KEY, static_cast<WPARAM>(m_nCtrlId), 0); return TRUE;
        case VK_RETURN:
        case VK_LEFT:
        case VK_RIGHT: return TRUE;
        case 'A':
          if (!m_bMultiSelect) break;
          if (::GetKeyState(VK_CONTROL) < 0) SelectAll();
          return TRUE;
      }
    } else if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_CONTROL) {
      Report(WM_SYNC_CONTROL_KEY_UP, 0, 0);
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- the editors ----

CWnd* CSyncCtrl::GetActiveComboEditor() const {
  // The editor deletes itself; only a window still alive is handed out.
  if (!m_pCombo || !::IsWindow(m_hCombo) || CWnd::FromHandlePermanent(m_hCombo) != m_pCombo) return nullptr;
  return m_pCombo;
}

CRect CSyncCtrl::ComboRect(int nRow, int nCol) const {
  int before = 0;
  for (int c = m_nFirstCol; c < nCol && c < GetColumnCount(); ++c) before += GetColumnWidth(c);
  const int top = m_nHeaderHeight + m_nRowHeight * (nRow - m_nFirstRow);
  return CRect(before - 2, top, before + GetColumnWidth(nCol), top + m_nRowHeight + kComboListHeight);
}

CRect CSyncCtrl::EditRect(int nRow, int nCol) const {
  CRect cr;
  if (m_hWnd) GetClientRect(&cr);
  int before = 0;
  for (int c = m_nFirstCol; c < nCol && c < GetColumnCount(); ++c) before += GetColumnWidth(c);
  int left = before - 2;
  if (left < 0 || left > cr.right) left = 0;
  const int right = std::min(left + GetColumnWidth(nCol), static_cast<int>(cr.right));
  const int top = m_nHeaderHeight + m_nRowHeight * (nRow - m_nFirstRow);
  return CRect(left, top, right, top + m_nRowHeight);
}

CSyncComboItem* CSyncCtrl::CallComboItem(int nRow, int nCol, CString strText, int nDropDown) {
  auto* column = static_cast<CSyncColumn*>(m_columns.GetAt(nCol));
  auto* combo = new CSyncComboItem(nRow, nCol, &column->m_choices, strText);
  if (!combo->CreateEx(WS_EX_CLIENTEDGE, u"COMBOBOX", nullptr,
                       WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL,
                       ComboRect(nRow, nCol), this, IDC_SYNC_COMBO)) {
    delete combo;
    return nullptr;
  }
  m_pCombo = combo;
  m_hCombo = combo->GetSafeHwnd();
  if (nDropDown) combo->ShowDropDown(TRUE);
  else combo->ShowWindow(SW_SHOW);
  return combo;
}

CSyncEditItem* CSyncCtrl::CallEditItem(int nRow, int nCol) {
  CSyncCtrlItem* cell = CellOrNull(nRow, nCol);
  CString text = cell ? cell->m_strText : CString();
  auto* edit = new CSyncEditItem(nRow, nCol, text);
  if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, EditRect(nRow, nCol), this, IDC_SYNC_EDIT)) {
    delete edit;
    return nullptr;
  }
  return edit;
}

void CSyncCtrl::OnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
  const int row = info->item.iItem;
  if (row == -1 || !info->item.pszText || row < 0 || row >= GetRowCount()) return;
  // Every column gets a text cell, so an edit made while the grid is
  // scrolled sideways keeps the columns out of view.
  const int n = GetColumnCount();
  std::vector<CSyncCtrlItem> items(static_cast<size_t>(n));
  for (int c = 0; c < n; ++c) {
    if (c == info->item.iSubItem) {
      items[c].m_strText = info->item.pszText;
    } else if (CSyncCtrlItem* old = CellOrNull(row, c)) {
      items[c].m_strText = old->m_strText;
    }
  }
  if (Report(WM_SYNC_ITEM_CHANGED, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&info->item)))
    ModifyRowItems(row, items.data(), n, true);
}
