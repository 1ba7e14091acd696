// CSyncCtrlHeader: the sync grid's column header. It shows the columns
// from the grid's first visible column on, with the sort arrow on the
// sorted column when that one is in view, and tells the grid when a column
// resize ends so the rows follow the new widths.
#pragma once

#include "controls/FlatHeaderCtrlEx.h"

class AFX_EXT_CLASS CSyncCtrlHeader : public CXTFlatHeaderCtrlEx {
  DECLARE_DYNAMIC(CSyncCtrlHeader)
 public:
  CSyncCtrlHeader();
  ~CSyncCtrlHeader() override;

  // The format is always set; a text adds HDF_STRING, an image of 0 or
  // more HDF_IMAGE; a width of -1 leaves the width unset.
  int InsertItem(int nPos, const WCHAR* pszText, int nImage, int nWidth, int nFormat);
  void DeleteAll();
  int GetColumnWidth(int nItem) const;
  // Moves the sort arrow to the sorted column as seen from the first
  // visible column (no arrow while that column is scrolled off to the left).
  void UpdateSortedColumn();

  int m_nFirstVisibleCol;
  int m_bTracking;
  int m_nSortedCol;

 protected:
  afx_msg BOOL OnBeginTrack(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnEndTrack(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
