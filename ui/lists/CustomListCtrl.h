// CCustomListCtrl: the report list of every sortable table of the program.
// It paints itself whole into one off-screen bitmap (striped columns, grid
// lines, selection and check bars, check boxes, row images, one font), wears
// the flat header, sorts on header clicks and hands the date column's sort
// to its parent (WM_LIST_COLUMN_SORT), posting WM_LIST_DELAYED_SORT 500 ms
// after every sort so the parent can bring its copy of the rows in order.
// Derived lists add the rows' contents and a menu through ContextMenu.
#pragma once

#include <afxcmn.h>

#include "ColumnContents.h"
#include "drawing/ContourBitmap.h"
#include "controls/FlatHeaderCtrlEx.h"

class AFX_EXT_CLASS CCustomListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CCustomListCtrl)
 public:
  enum { kMaxColumns = 10, kDelayedSortTimer = 19, kDelayedSortMs = 500 };

  CCustomListCtrl();
  ~CCustomListCtrl() override;

  // Sets the list up once its window exists; at most kMaxColumns columns.
  void Initialize(_COLUMN_CONTENTS* pColumns, UINT nColumns, UINT nBitmapId, UINT nMaskBitmapId, UINT nImageWidth,
                  UINT nImageHeight, UINT nInitialImages);
  // One cell; column 0 inserts a new row at nRow. nImage 0xFFFFFFFF: no image.
  void InsertListCtrlItem(UINT nRow, UINT nColumn, const WCHAR* pszText, UINT nImage);

  void EnableCheckBox(bool enable) { m_bCheckBox = enable; }
  void DisableHScroll() { m_bNoHScroll = true; }
  void SetDisableContextMenu() { m_bContextMenuDisabled = TRUE; }
  void SetSingleSelectionOnly() { m_bSingleSelection = TRUE; }
  void SetTimeDateSortDecended(int nColumn) {
    m_nSortColumn = nColumn;
    m_bSortAscending = FALSE;
  }
  void SetTimeDateSortPossible(UINT nColumn) {
    m_bDateColumnSet = TRUE;
    m_nDateColumn = (int)nColumn;
  }
  void SetDisableColumnResize(UINT n);
  int GetLockUpdate() const { return m_bLockUpdate; }
  void SetLockUpdate(int lock) { m_bLockUpdate = lock; }

  void SetAllChecked();
  void SetAllItemsSelected();
  void SetAllItemsUnSelected();
  BOOL IsItemSelectedAll();
  void ReorderingListCtrl();

  int GetSortColumn() const { return m_nSortColumn; }
  BOOL GetSortAscending() const { return m_bSortAscending; }

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Derived lists show their menu for the row under ptScreen.
  virtual void ContextMenu(int nItem, CPoint ptScreen) {}

  BOOL GetSubItemRect(int nRow, int nColumn, int nArea, CRect& rc);
  COLORREF GetDrawBkColor(int nColumn) const { return (nColumn % 2) ? RGB(0xF5, 0xF5, 0xF5) : RGB(0xFF, 0xFF, 0xFF); }
  int GetDrawCheckBoxIndex(int nRow) const { return GetCheck(nRow) ? 1 : 0; }

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnContextMenu(CWnd* pWnd, POINT pos);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 protected:
  void DrawCell(CDC* pDC, int nRow, int nColumn);
  // Without a horizontal scroll bar a column past the client's right edge
  // could never be seen: the last column then ends at that edge (at most as
  // wide as it was asked to be), so its text gets an ellipsis instead of
  // being cut off by the vertical scroll bar.
  void FitLastColumn();
  void SortRows(int nColumn, BOOL bAscending);
  void ClearSelectionLocked();
  void StartDelayedSort() { SetTimer(kDelayedSortTimer, kDelayedSortMs, nullptr); }

  HFONT m_hTextFont = nullptr;
  CImageList* m_pRowImages = nullptr;
  CContourBitmap m_checkedBar;   // 11165
  CContourBitmap m_selectedBar;  // 11166
  BOOL m_bSortAscending = TRUE;
  int m_nNumericFirstColumn = 0;
  int m_nSortColumn = 0;
  int m_nColumnFormats[kMaxColumns] = {};
  bool m_bCheckBox = false;
  bool m_bNoHScroll = false;
  CXTFlatHeaderCtrlEx m_header;
  CImageList m_checkImages;
  int m_nImageHeight = 0;
  int m_nImageWidth = 0;
  BOOL m_bContextMenuDisabled = FALSE;
  BOOL m_bDateColumnSet = FALSE;
  int m_nDateColumn = 0;
  BOOL m_bSingleSelection = FALSE;
  UINT m_nColumnCount = 0;
  BOOL m_bLockUpdate = FALSE;
  int m_nLastColumnWidth = 0;   // the last column's width from Initialize
  int m_nFittedWidth = -1;      // the width FitLastColumn last gave it
};
