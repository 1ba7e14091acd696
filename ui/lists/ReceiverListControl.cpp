#include "ReceiverListControl.h"

#include "GlobalFunction.h"
#include "ListCellRules.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CReceiverListControl, CListCtrl)

BEGIN_MESSAGE_MAP(CReceiverListControl, CListCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCCALCSIZE()
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CReceiverListControl::OnCustomDraw)
  ON_NOTIFY_REFLECT(NM_CLICK, &CReceiverListControl::OnClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CReceiverListControl::OnDoubleClick)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, &CReceiverListControl::OnEndLabelEdit)
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

CString WithoutHyphens(CString s) {
  s.Remove(u'-');
  return s;
}

// Draws a bitmap of the resource chain at (x, y) at its own size, magenta
// transparent.
void DrawSkinBitmap(CDC* dc, UINT id, int x, int y) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(id)) return;
  BITMAP bm{};
  bmp.GetBitmap(&bm);
  CDC src;
  src.CreateCompatibleDC(dc);
  CBitmap* old = src.SelectObject(&bmp);
  dc->TransparentBlt(x, y, bm.bmWidth, bm.bmHeight, &src, 0, 0, bm.bmWidth, bm.bmHeight, RGB(255, 0, 255));
  src.SelectObject(old);
}

}  // namespace

CReceiverListControl::CReceiverListControl() {
  LOGFONTW lf{};
  lf.lfHeight = 13;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  m_hTextFont = ::CreateFontIndirectW(&lf);
  m_pClickEditor = new CEditItem;
  m_pDoubleClickEditor = new CEditItem;
  m_pDuplicateEditor = new CEditItem;
}

CReceiverListControl::~CReceiverListControl() {
  if (GetSafeHwnd()) FreeRecords();
  for (CEditItem* e : {m_pClickEditor, m_pDoubleClickEditor, m_pDuplicateEditor}) {
    if (e && e->GetSafeHwnd()) e->DestroyWindow();
    delete e;
  }
  if (m_hTextFont) ::DeleteObject(m_hTextFont);
}

void CReceiverListControl::OnDestroy() {
  FreeRecords();
  CListCtrl::OnDestroy();
}

CReceiverListControl::RowRecord* CReceiverListControl::RecordOf(int nRow) const {
  if (nRow < 0 || nRow >= GetItemCount()) return nullptr;
  return reinterpret_cast<RowRecord*>(GetItemData(nRow));
}

void CReceiverListControl::FreeRecords() {
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    delete RecordOf(i);
    SetItemData(i, 0);
  }
}

void CReceiverListControl::Initialize(_COLUMN_CONTENTS* pColumns, UINT nColumns) {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  SetBkColor(CLR_NONE);
  listcraft::SetRowPitch(*this, m_rowImages, 11106, RGB(255, 255, 255));
  listcraft::InsertColumnsAndSort(*this, m_header, pColumns, nColumns, m_nColumnFormats, kMaxColumns, m_nSortColumn,
                                  m_bSortAscending, CXTSortClass::SORT_STRING);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CReceiverListControl::InsertListItem(UINT nRow, UINT nColumn, const WCHAR* pszText) {
  if (!listcraft::IsReadableText(pszText)) return;
  CString text;
  text.Format(u"%s", pszText);
  if (nColumn == 0) {
    auto* record = new RowRecord;
    record->nRow = (int)nRow;
    int row = InsertItem((int)nRow, text);
    if (row < 0) {
      delete record;
      return;
    }
    SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
  } else {
    SetItemText((int)nRow, (int)nColumn, text);
  }
}

void CReceiverListControl::SetImageListForImageButton(UINT nBitmapId, UINT nWidth, UINT nHeight) {
  m_buttonImages.DeleteImageList();
  m_buttonImages.Create((int)nWidth, (int)nHeight, ILC_COLORDDB, 4, 1);
  CBitmap strip;
  if (strip.LoadBitmap(nBitmapId)) m_buttonImages.Add(&strip, RGB(255, 0, 255));
}

void CReceiverListControl::DeleteAllListItem() {
  FreeRecords();
  DeleteAllItems();
}

void CReceiverListControl::EraseListItem(UINT nRow) {
  RowRecord* record = RecordOf((int)nRow);
  if (!record) return;
  SetItemText((int)nRow, 1, u"");
  record->strNumber.Empty();
  RedrawItems((int)nRow, (int)nRow);
}

void CReceiverListControl::GetAllReceiverNumbers(CString& out) {
  out.Empty();
  for (int row = 0; row < kReadRows; ++row) {
    RowRecord* record = RecordOf(row);
    if (!record) continue;
    CString number = WithoutHyphens(record->strNumber);
    if (number.IsEmpty()) continue;
    out += number;
    out += u";";
  }
}

CString CReceiverListControl::FindDuplicateOf(int nRow, const CString& number) {
  for (int row = 0; row < kReadRows; ++row) {
    if (row == nRow) continue;
    RowRecord* record = RecordOf(row);
    if (!record) continue;
    CString other = WithoutHyphens(record->strNumber);
    if (!other.IsEmpty() && CGlobalFunction::ComaprePhoneNumber(other, number)) return other;
  }
  return CString();
}

BOOL CReceiverListControl::GetSubItemRect(int nRow, int nColumn, int nArea, CRect& rc) {
  return listcraft::SubItemRect(*this, nRow, nColumn, nArea, rc);
}

void CReceiverListControl::OnPaint() { listcraft::PaintPanelList(*this); }

void CReceiverListControl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  ModifyStyle(WS_HSCROLL, 0);
  CListCtrl::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CReceiverListControl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  ::SelectObject(cd->nmcd.hdc, m_hTextFont);
  switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT: *pResult = CDRF_NOTIFYSUBITEMDRAW; break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      DrawCell(CDC::FromHandle(cd->nmcd.hdc), (int)cd->nmcd.dwItemSpec, cd->iSubItem);
      *pResult = CDRF_SKIPDEFAULT;
      break;
    default: *pResult = 0; break;
  }
}

void CReceiverListControl::DrawCell(CDC* pDC, int nRow, int nColumn) {
  CRect rc;
  if (!GetSubItemRect(nRow, nColumn, LVIR_BOUNDS, rc)) return;
  bool selected = (GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  COLORREF color = selected ? RGB(255, 255, 255) : RGB(0x52, 0x52, 0x52);
  int format = nColumn < kMaxColumns ? m_nColumnFormats[nColumn] : LVCFMT_LEFT;
  if (nColumn == 0) {
    color = RGB(0x33, 0x86, 0x9D);
    DrawSkinBitmap(pDC, 11108, rc.left, rc.top);
  } else if (nColumn == 1) {
    color = RGB(0x53, 0x53, 0x53);
    DrawSkinBitmap(pDC, 11107, rc.left, rc.top);
  }
  CString text = GetItemText(nRow, nColumn);
  if (!text.IsEmpty()) {
    pDC->SetTextColor(color);
    int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &rc, listcraft::TextFormat(format));
    pDC->SetBkMode(mode);
  }
  if (nColumn == 2 && rc.Width() > 0 && m_buttonImages.GetSafeHandle()) {
    RowRecord* record = RecordOf(nRow);
    int image = (record && !record->strNumber.IsEmpty()) ? 1 : 0;
    m_buttonImages.Draw(pDC, image, CPoint(rc.left, rc.top), ILD_NORMAL);
  }
}

void CReceiverListControl::TakeFocus() {
  if (::GetFocus() != m_hWnd) SetFocus();
}

void CReceiverListControl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  if (pResult) *pResult = 0;
  LVHITTESTINFO hit{};
  hit.pt = nm->ptAction;
  int row = SubItemHitTest(&hit);
  if (row < 0) return;
  if (hit.iSubItem == 2) {
    CRect cell;
    if (GetSubItemRect(row, 2, LVIR_BOUNDS, cell) && cell.PtInRect(nm->ptAction)) EraseListItem((UINT)row);
  } else if (hit.iSubItem == 1) {
    TakeFocus();
    EditItemForReceiverNumber(row, 1, m_pClickEditor);
    m_nCurrentEditRow = row;
  }
}

void CReceiverListControl::OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  if (pResult) *pResult = 0;
  LVHITTESTINFO hit{};
  hit.pt = nm->ptAction;
  int row = SubItemHitTest(&hit);
  if (row < 0 || hit.iSubItem == 0) return;
  TakeFocus();
  if (hit.iSubItem == 1) EditItemForReceiverNumber(row, 1, m_pDoubleClickEditor);
}

void CReceiverListControl::EditItemForReceiverNumber(int nRow, int nColumn, CEdit* pEdit) {
  auto* editor = dynamic_cast<CEditItem*>(pEdit);
  if (!m_bEditingAllowed || !editor) return;
  if (nRow < 0 || nRow >= GetItemCount() || !EnsureVisible(nRow, TRUE)) return;
  CRect rc;
  if (!GetSubItemRect(nRow, nColumn, LVIR_BOUNDS, rc)) return;
  CRect client;
  GetClientRect(&client);
  if (rc.left < client.left || rc.left > client.right) {
    Scroll(CSize(rc.left, 0));
    rc.left = 0;
  }
  rc.right = std::min<int>(rc.left + GetColumnWidth(nColumn), client.right);
  if (CGlobalFunction::GetOSVersion() == OS_VERSION_VISTA) {
    rc.top += 1;
    rc.bottom += 1;
  } else {
    rc.top += 2;
  }
  int format = nColumn < kMaxColumns ? m_nColumnFormats[nColumn] : LVCFMT_LEFT;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
  switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: style |= ES_RIGHT; break;
    case LVCFMT_CENTER: style |= ES_CENTER; break;
    default: style |= ES_LEFT; break;
  }
  RowRecord* record = RecordOf(nRow);
  CString number = record ? record->strNumber : CString();
  editor->SetItemData(nRow, nColumn, number);
  if (m_bNumberOnly) editor->SetNumberOnlyInEditItem(TRUE);
  if (editor->GetSafeHwnd()) editor->DestroyWindow();
  if (!editor->Create(style, rc, this, kEditorId)) return;
  editor->SetSel(0, -1);
  editor->Clear();
  editor->SetWindowText(CGlobalFunction::InsertHypenInTheNumber(number));
  editor->SetFocus();
  editor->SetSel(number.GetLength(), number.GetLength());
}

void CReceiverListControl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
  if (pResult) *pResult = 0;
  if (!IsWindowVisible()) return;
  int row = info->item.iItem, column = info->item.iSubItem;
  RowRecord* record = RecordOf(row);
  if (row != -1 && info->item.pszText && record) {
    CString number = WithoutHyphens(info->item.pszText);
    if (number.IsEmpty()) {
      record->strNumber.Empty();
      SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
      SetItemText(row, column, u"");
      return;
    }
    if (!(row == m_nCurrentEditRow && number == record->strNumber)) {
      if (!FindDuplicateOf(row, number).IsEmpty()) {
        m_bDuplicateFound = true;
        EditItemForReceiverNumber(row, 1, m_pDuplicateEditor);
        AfxMessageBox(CGlobalFunction::GetStringFromResource(178));
      } else {
        record->strNumber = number;
        SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
        SetItemText(row, column, CString(u" ") + CGlobalFunction::InsertHypenInTheNumber(number));
      }
    }
    if (column != 0) SetItemText(row, 0, GetItemText(row, 0).Left(16));
  }
  m_bDuplicateFound = false;
  if (row >= 0 && row < GetItemCount()) RedrawItems(row, row);
}

void CReceiverListControl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  TakeFocus();
  CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CReceiverListControl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  TakeFocus();
  CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CReceiverListControl::OnMouseWheel(UINT nFlags, short zDelta, POINT pt) {
  TakeFocus();
  return CListCtrl::OnMouseWheel(nFlags, zDelta, pt);
}
