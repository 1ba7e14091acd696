#include "DetailViewListCtrl.h"

#include "GlobalFunction.h"
#include "ListCellRules.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDetailViewListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CDetailViewListCtrl, CListCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CDetailViewListCtrl::OnCustomDraw)
  ON_NOTIFY_REFLECT(NM_CLICK, &CDetailViewListCtrl::OnClick)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CDetailViewListCtrl::OnColumnClick)
  ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

namespace {

// Copies a whole bitmap (or part of it) onto the DC.
void Blit(CDC* dc, CBitmap& bmp, int x, int y, int w, int h) {
  if (!bmp.GetSafeHandle() || w <= 0 || h <= 0) return;
  CDC src;
  src.CreateCompatibleDC(dc);
  CBitmap* old = src.SelectObject(&bmp);
  dc->BitBlt(x, y, w, h, &src, 0, 0, SRCCOPY);
  src.SelectObject(old);
}

CSize SizeOf(CBitmap& bmp) {
  BITMAP bm{};
  if (!bmp.GetSafeHandle() || !bmp.GetBitmap(&bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

}  // namespace

CDetailViewListCtrl::CDetailViewListCtrl() {
  LOGFONTW lf{};
  lf.lfHeight = 13;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  m_hTextFont = ::CreateFontIndirectW(&lf);
}

CDetailViewListCtrl::~CDetailViewListCtrl() {
  if (m_hTextFont) ::DeleteObject(m_hTextFont);
}

void CDetailViewListCtrl::Initialize(_COLUMN_CONTENTS* pColumns, UINT nColumns) {
  listcraft::SetRowPitch(*this, m_rowImages, 11106, RGB(255, 255, 255));
  m_bar.DeleteObject();
  m_leftCap.DeleteObject();
  m_rightCap.DeleteObject();
  m_bar.LoadBitmap(11101);
  m_leftCap.LoadBitmap(11102);
  m_rightCap.LoadBitmap(11103);

  CBitmap boxes, boxMask;
  boxes.LoadBitmap(11104);
  boxMask.LoadBitmap(11105);
  m_checkImages.DeleteImageList();
  m_checkImages.Create(15, 18, ILC_COLOR24 | ILC_MASK, 3, 1);
  if (boxes.GetSafeHandle()) m_checkImages.Add(&boxes, boxMask.GetSafeHandle() ? &boxMask : nullptr);

  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // The list paints no background of its own: the panel lies under it.
  SetBkColor(CLR_NONE);
  listcraft::InsertColumnsAndSort(*this, m_header, pColumns, nColumns, m_nColumnFormats, kMaxColumns, m_nSortColumn,
                                  m_bSortAscending,
                                  m_nNumericFirstColumn ? CXTSortClass::SORT_INT : CXTSortClass::SORT_STRING);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CDetailViewListCtrl::InsertCommonItem(UINT nRow, UINT nColumn, const WCHAR* pszText, DWORD dwData) {
  if (!listcraft::IsReadableText(pszText)) return;
  CString text;
  text.Format(u"%s", pszText);
  if (nColumn == 0) InsertItem((int)nRow, text, 0);
  else SetItemText((int)nRow, (int)nColumn, text);
  SetItemData((int)nRow, dwData);
  SetCheck((int)nRow, FALSE);
}

void CDetailViewListCtrl::SetAllChecked() {
  int n = GetItemCount();
  for (int i = 0; i < n; ++i) SetCheck(i, TRUE);
}

BOOL CDetailViewListCtrl::GetSubItemRect(int nRow, int nColumn, int nArea, CRect& rc) {
  return listcraft::SubItemRect(*this, nRow, nColumn, nArea, rc);
}

void CDetailViewListCtrl::OnPaint() { listcraft::PaintPanelList(*this); }

void CDetailViewListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  ::SelectObject(cd->nmcd.hdc, m_hTextFont);
  switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT: *pResult = CDRF_NOTIFYSUBITEMDRAW; break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      CDC* dc = CDC::FromHandle(cd->nmcd.hdc);
      DrawCell(dc, (int)cd->nmcd.dwItemSpec, cd->iSubItem);
      *pResult = CDRF_SKIPDEFAULT;
      break;
    }
    default: *pResult = 0; break;
  }
}

void CDetailViewListCtrl::DrawCell(CDC* pDC, int nRow, int nColumn) {
  CRect rc;
  if (!GetSubItemRect(nRow, nColumn, LVIR_BOUNDS, rc)) return;
  if (nColumn == 0 && m_bCheckBox) rc.left += 15;
  CSize bar = SizeOf(m_bar);
  if (bar.cx > 0) {
    int copies = rc.Width() / bar.cx + 1;
    for (int i = 0; i < copies; ++i) Blit(pDC, m_bar, rc.left + i * bar.cx, rc.top + 1, bar.cx, rc.Height());
  }
  CSize left = SizeOf(m_leftCap), right = SizeOf(m_rightCap);
  Blit(pDC, m_leftCap, rc.left, rc.top + 1, left.cx, left.cy);
  Blit(pDC, m_rightCap, rc.right - right.cx, rc.top + 1, right.cx, right.cy);

  CString text = GetItemText(nRow, nColumn);
  if (!text.IsEmpty()) {
    pDC->SetTextColor(RGB(0x66, 0x66, 0x66));
    int mode = pDC->SetBkMode(TRANSPARENT);
    int format = nColumn < kMaxColumns ? m_nColumnFormats[nColumn] : LVCFMT_LEFT;
    pDC->DrawText(text, &rc, listcraft::TextFormat(format));
    pDC->SetBkMode(mode);
  }
  if (nColumn == 0 && m_bCheckBox && m_checkImages.GetSafeHandle()) {
    CRect icon;
    GetItemRect(nRow, &icon, LVIR_ICON);
    m_checkImages.DrawEx(pDC, GetDrawCheckBoxIndex(nRow), CPoint(icon.left, icon.top), CSize(15, 18), CLR_NONE,
                         CLR_NONE, ILD_TRANSPARENT);
  }
}

void CDetailViewListCtrl::OnClick(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (!m_bCheckBox) return;
  DWORD pos = ::GetMessagePos();
  CPoint pt(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
  ScreenToClient(&pt);
  LVHITTESTINFO hit{};
  hit.pt = pt;
  int row = SubItemHitTest(&hit);
  if (row < 0) return;
  CRect icon;
  GetItemRect(row, &icon, LVIR_ICON);
  if (pt.x >= icon.left && pt.x <= icon.left + 15) SetCheck(row, !GetCheck(row));
}

void CDetailViewListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  m_bSortAscending = !m_bSortAscending;
  m_nSortColumn = nm->iSubItem;
  if (m_header.GetSafeHwnd()) m_header.SetSortImage(m_nSortColumn, m_bSortAscending);
  int type = (m_nSortColumn == 0 && m_nNumericFirstColumn) ? CXTSortClass::SORT_INT : CXTSortClass::SORT_STRING;
  CXTSortClass sorter(this, m_nSortColumn);
  sorter.Sort(m_bSortAscending, type);
  int n = GetItemCount();
  for (int i = 0; i < n; ++i) SetItemState(i, 0, LVIS_SELECTED);
  if (pResult) *pResult = 0;
}

void CDetailViewListCtrl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  ModifyStyle(WS_HSCROLL, 0);
  CListCtrl::OnNcCalcSize(bCalcValidRects, lpncsp);
}
