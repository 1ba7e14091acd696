#include "ListCellRules.h"

#include <toolkit/BufferDC.h>

namespace listcraft {

BOOL SubItemRect(CListCtrl& list, int nRow, int nColumn, int nArea, CRect& rc) {
  CHeaderCtrl* header = list.GetHeaderCtrl();
  int columns = header ? header->GetItemCount() : 0;
  if (nRow < 0 || nColumn < 0 || nRow >= list.GetItemCount() || nColumn >= columns) return FALSE;
  RECT r{};
  BOOL ok = list.GetSubItemRect(nRow, nColumn, nArea, r);
  rc = r;
  if (nColumn == 0) {
    CRect item0;
    header->GetItemRect(0, &item0);
    int left = rc.left;
    rc.left = item0.left + left;
    rc.right = item0.right + left;
  }
  rc.bottom -= 1;
  return ok;
}

UINT TextFormat(int nColumnFormat) {
  UINT f = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX;
  switch (nColumnFormat & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_CENTER: f |= DT_CENTER; break;
    case LVCFMT_RIGHT: f |= DT_RIGHT; break;
    default: break;
  }
  return f;
}

// A null check: probing the memory behind a pointer costs system calls on
// every cell and proves nothing about the next instant anyway.
bool IsReadableText(const WCHAR* text) { return text != nullptr; }

CSize SetRowPitch(CListCtrl& list, CImageList& images, UINT nBitmapId, COLORREF crTransparent) {
  images.DeleteImageList();
  images.Create(1, 20, ILC_COLOR24, 20, 1);
  CBitmap pitch;
  BITMAP bm{};
  CSize size(0, 0);
  if (pitch.LoadBitmap(nBitmapId) && pitch.GetBitmap(&bm)) {
    images.Add(&pitch, crTransparent);
    size = CSize(bm.bmWidth, bm.bmHeight);
  }
  list.SetImageList(&images, LVSIL_SMALL);
  return size;
}

bool InsertColumnsAndSort(CListCtrl& list, CXTFlatHeaderCtrlEx& header, const _COLUMN_CONTENTS* pColumns,
                          UINT nColumns, int* pFormats, UINT nMaxColumns, int nSortColumn, BOOL bAscending,
                          int nSortType, BOOL* pLock) {
  bool subclassed = header.GetSafeHwnd() != nullptr;
  CHeaderCtrl* own = list.GetHeaderCtrl();
  if (!subclassed && own && own->GetSafeHwnd()) subclassed = header.SubclassWindow(own->GetSafeHwnd()) != FALSE;
  nColumns = nColumns < nMaxColumns ? nColumns : nMaxColumns;
  if (pLock) *pLock = TRUE;
  for (UINT i = 0; i < nColumns; ++i) {
    if (pLock && i + 1 == nColumns) *pLock = FALSE;
    const _COLUMN_CONTENTS& c = pColumns[i];
    list.InsertColumn(c.nColumn, c.strHeading, c.nFormat, c.nWidth);
    pFormats[i] = c.nFormat;
    if (c.nHeaderBitmapId && subclassed) header.SetBitmap((int)i, c.nHeaderBitmapId, FALSE, c.crMask);
  }
  if (pLock) *pLock = FALSE;
  if (subclassed) {
    header.SetSortImage(nSortColumn, bAscending);
    CXTSortClass sorter(&list, nSortColumn);
    sorter.Sort(bAscending, nSortType);
  }
  return subclassed;
}

void PaintPanelList(CListCtrl& list) {
  CPaintDC paint(&list);
  CRect client;
  list.GetClientRect(&client);
  bool report = (list.GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
  CHeaderCtrl* header = list.GetHeaderCtrl();
  // A hidden header (a list without column header) covers nothing.
  bool liveHeader = header && ::IsWindow(header->GetSafeHwnd()) && header->IsWindowVisible();
  if (report && liveHeader) {
    CRect hr;
    header->GetWindowRect(&hr);
    list.ScreenToClient(&hr);
    paint.ExcludeClipRect(&hr);
  }
  const COLORREF panel = RGB(0xEB, 0xEB, 0xEB);
  COLORREF back = list.IsWindowEnabled() ? panel : ::GetSysColor(COLOR_BTNFACE);
  {
    CXTPPaintManagerColorGradient gradient(back);
    CXTMemDC mem(&paint, client, gradient, FALSE);
    mem.FillSolidRect(client, back);
    FillColumns(list, &mem, client, [&](int) { return panel; });
    // The list paints its rows (through custom draw) over what lies there.
    list.DefWindowProc(WM_PRINTCLIENT, (WPARAM)mem.GetSafeHdc(), PRF_CLIENT);
  }
  if (report && liveHeader) {
    header->Invalidate(TRUE);
    header->UpdateWindow();
  }
}

}  // namespace listcraft
