// CDetailViewListCtrl: a read-only report list whose cells are drawn on
// bitmap bars in a grey panel, with optional check boxes in column 0. No
// selection highlight and no messages to its parent.
#pragma once

#include <afxcmn.h>

#include "ColumnContents.h"
#include "controls/FlatHeaderCtrlEx.h"

class AFX_EXT_CLASS CDetailViewListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CDetailViewListCtrl)
 public:
  enum { kMaxColumns = 10 };

  CDetailViewListCtrl();
  ~CDetailViewListCtrl() override;

  void Initialize(_COLUMN_CONTENTS* pColumns, UINT nColumns);
  // One cell; column 0 inserts a new row. The row's item data becomes dwData
  // and the row is unchecked.
  void InsertCommonItem(UINT nRow, UINT nColumn, const WCHAR* pszText, DWORD dwData);
  void EnableCheckBox(bool enable) { m_bCheckBox = enable; }
  void SetAllChecked();

 protected:
  BOOL GetSubItemRect(int nRow, int nColumn, int nArea, CRect& rc);
  COLORREF GetDrawBkColor(int nColumn) const { return (nColumn % 2) ? RGB(0xF5, 0xF5, 0xF5) : RGB(0xFF, 0xFF, 0xFF); }
  int GetDrawCheckBoxIndex(int nRow) const { return GetCheck(nRow) ? 1 : 0; }

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawCell(CDC* pDC, int nRow, int nColumn);

  HFONT m_hTextFont = nullptr;
  CImageList m_rowImages;
  BOOL m_bSortAscending = TRUE;
  int m_nNumericFirstColumn = 0;
  int m_nSortColumn = 0;
  int m_nColumnFormats[kMaxColumns] = {};
  bool m_bCheckBox = false;
  CBitmap m_bar, m_leftCap, m_rightCap;  // 11101, 11102, 11103
  CXTFlatHeaderCtrlEx m_header;
  CImageList m_checkImages;
};
