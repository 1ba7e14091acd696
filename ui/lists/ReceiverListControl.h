// CReceiverListControl: the numbered list of receivers of the compose
// dialog and of the spam lists. Each row has a running number, a phone
// number typed into an in-place editor, and a button that clears the row.
// A number that another row holds is refused; the owner reads all numbers
// as one ";"-separated text.
#pragma once

#include <afxcmn.h>

#include "ColumnContents.h"
#include "controls/EditItem.h"
#include "controls/FlatHeaderCtrlEx.h"

class AFX_EXT_CLASS CReceiverListControl : public CListCtrl {
  DECLARE_DYNAMIC(CReceiverListControl)
 public:
  enum { kMaxColumns = 10, kEditorId = 5034, kReadRows = 20 };

  // The item data of each row, owned by the row.
  struct RowRecord {
    int nRow = 0;
    int nReserved = 0;
    CString strNumber;  // without hyphens
  };

  CReceiverListControl();
  ~CReceiverListControl() override;

  void Initialize(_COLUMN_CONTENTS* pColumns, UINT nColumns);
  void InsertListItem(UINT nRow, UINT nColumn, const WCHAR* pszText);
  // Image 0 on empty rows, image 1 on rows with a number.
  void SetImageListForImageButton(UINT nBitmapId, UINT nWidth, UINT nHeight);
  void DeleteAllListItem();
  void EraseListItem(UINT nRow);
  void EditItemForReceiverNumber(int nRow, int nColumn, CEdit* pEdit);
  int GetCurrentEditItemBoxIndex() const { return m_nCurrentEditRow; }
  void DisableEditItem(bool allowed) { m_bEditingAllowed = allowed; }
  // The numbers of rows 0 to 19, each followed by ";".
  void GetAllReceiverNumbers(CString& out);

  // The number another row (of those the owner reads) already holds, or
  // empty; the row itself is never compared with its own number.
  CString FindDuplicateOf(int nRow, const CString& number);
  CEditItem* ClickEditor() { return m_pClickEditor; }
  CEditItem* DoubleClickEditor() { return m_pDoubleClickEditor; }
  CEditItem* DuplicateEditor() { return m_pDuplicateEditor; }

 protected:
  BOOL GetSubItemRect(int nRow, int nColumn, int nArea, CRect& rc);
  COLORREF GetDrawBkColor(int nColumn) const { return (nColumn % 2) ? RGB(0xF5, 0xF5, 0xF5) : RGB(0xFF, 0xFF, 0xFF); }

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawCell(CDC* pDC, int nRow, int nColumn);
  RowRecord* RecordOf(int nRow) const;
  void FreeRecords();
  void TakeFocus();

  HFONT m_hTextFont = nullptr;
  CImageList m_rowImages;
  BOOL m_bSortAscending = TRUE;
  int m_nNumericFirstColumn = 0;
  int m_nSortColumn = 0;
  int m_nColumnFormats[kMaxColumns] = {};
  bool m_bNumberOnly = true;
  int m_nCurrentEditRow = -1;
  bool m_bDuplicateFound = false;
  bool m_bEditingAllowed = true;
  CXTFlatHeaderCtrlEx m_header;
  CImageList m_buttonImages;
  CEditItem* m_pClickEditor = nullptr;
  CEditItem* m_pDoubleClickEditor = nullptr;
  CEditItem* m_pDuplicateEditor = nullptr;
};
