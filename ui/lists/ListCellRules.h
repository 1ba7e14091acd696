// What the lists share: the cell rectangle rule, the text format of a
// column, and the paint of the grey-panel lists (detail and receiver lists)
// whose cells are drawn through custom draw.
#pragma once

#include <afxcmn.h>

#include "ColumnContents.h"
#include "controls/FlatHeaderCtrlEx.h"

namespace listcraft {

// The list's own sub-item rectangle for nArea, except that column 0 spans
// only header item 0 (shifted by the rectangle's own left edge, which holds
// the scroll position) and the bottom is one pixel higher. FALSE for a row
// or column out of range.
BOOL SubItemRect(CListCtrl& list, int nRow, int nColumn, int nArea, CRect& rc);

// DT_ flags of a cell text: one line, centred vertically, word ellipsis, no
// prefix, aligned as the column's LVCFMT_ format says.
UINT TextFormat(int nColumnFormat);

// True for a text pointer that may be read (not null).
bool IsReadableText(const WCHAR* text);

// A 1-pixel-wide strip of the bitmap as the list's small images: its height
// becomes the row height. The bitmap's size, or 0 by 0 when it is missing.
CSize SetRowPitch(CListCtrl& list, CImageList& images, UINT nBitmapId, COLORREF crTransparent);

// Subclasses the list's header with the flat header (once), inserts the
// columns in array order (at most nMaxColumns) keeping their formats, gives
// header items their bitmaps and, with a header, shows the sort image and
// sorts the rows once. pLock, when given, is set during the insertions and
// cleared before the last one. True when the list has the flat header.
bool InsertColumnsAndSort(CListCtrl& list, CXTFlatHeaderCtrlEx& header, const _COLUMN_CONTENTS* pColumns,
                          UINT nColumns, int* pFormats, UINT nMaxColumns, int nSortColumn, BOOL bAscending,
                          int nSortType, BOOL* pLock = nullptr);

// The grey panel: 0xEBEBEB (COLOR_BTNFACE when disabled) over the client,
// 0xEBEBEB under every column, then the list's own painting into the same
// off-screen bitmap, which drives the custom draw of the cells; the header
// repaints over it.
void PaintPanelList(CListCtrl& list);

// Fills every column of the list in display order from the client's left
// edge less the horizontal scroll position; colorOf(displayPosition) gives
// the colour. Columns of zero width are skipped.
template <typename ColorOf>
void FillColumns(CListCtrl& list, CDC* dc, const CRect& client, ColorOf colorOf) {
  CHeaderCtrl* header = list.GetHeaderCtrl();
  if (!header || !::IsWindow(header->GetSafeHwnd())) return;
  int count = header->GetItemCount();
  if (count <= 0) return;
  int* order = new int[count];
  header->GetOrderArray(order, count);
  int x = client.left - ::GetScrollPos(list.GetSafeHwnd(), SB_HORZ);
  for (int i = 0; i < count; ++i) {
    CRect item;
    header->GetItemRect(order[i], &item);
    int w = item.Width();
    if (w <= 0) continue;
    dc->FillSolidRect(x, client.top, w, client.Height(), colorOf(i));
    x += w;
  }
  delete[] order;
}

}  // namespace listcraft
