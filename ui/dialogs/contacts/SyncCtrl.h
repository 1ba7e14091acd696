// CSyncCtrl: a small owner-drawn grid with a sortable header, in-place
// editors (an edit box and a drop-down list) and an optional check-box
// column; it shows the conflicting contacts of a two-way Outlook sync.
//
// Rows are arrays of CSyncCtrlItem cells owned by the grid, each with one
// 32-bit row data value (-1 for a new row). The grid reports to its parent
// only by sent messages (WM_SYNC_*, in MessageTable.h); the answer to
// WM_SYNC_ITEM_CHANGED decides whether an edit is kept.
//
// Files: SyncCtrl.cpp holds the rows, columns, selection and sort;
// SyncCtrlView.cpp the window side: painting, printing, scrolling, the
// mouse, the keys and the editors.
//
// Out-of-range row, column and selection indexes throw the framework's
// invalid-argument exception, except where an operation gives a result for
// them (negative rows, missing cells).
#pragma once

#include <afxwin.h>

#include "MessageTable.h"
#include "SyncCtrlHeader.h"
#include "SyncCtrlItem.h"
#include "SyncEditors.h"


// One column of the grid.
struct AFX_EXT_CLASS CSyncColumn {
  enum { KIND_TEXT = 0, KIND_EDIT = 1, KIND_COMBO = 2, KIND_MULTILINE = 3 };
  int m_nLeft = 0;
  int m_nWidth = 0;
  int m_nKind = KIND_TEXT;
  int m_nFormat = 0;
  CString m_strHeading;
  CStringList m_choices;
};

class AFX_EXT_CLASS CSyncCtrl : public CWnd {
  DECLARE_DYNCREATE(CSyncCtrl)
 public:
  static constexpr const WCHAR* kClassName = u"HC_ReportControlSync";
  enum { IDC_SYNC_HEADER = 40000, IDC_SYNC_EDIT = 4660, IDC_SYNC_COMBO = 4661 };

  CSyncCtrl();
  explicit CSyncCtrl(int nCtrlId);
  ~CSyncCtrl() override;

  // Grids alive in the process; the window class lives as long as one does.
  static int LiveGridCount();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void Initialize();

  // ---- columns ----
  int InsertColumn(int nPos, const WCHAR* pszHeading, int nImage, int nWidth, int nFormat, int nKind,
                   CStringList* pChoices);
  void ResetColumn();
  int ChangeColumn(int nPos, const WCHAR* pszHeading, int nImage, int nWidth, int nFormat);
  int GetColumnCount() const { return static_cast<int>(m_columns.GetSize()); }
  int GetColumnWidth(int nCol) const;

  // ---- rows ----
  int AddRowItems(CSyncCtrlItem* pItems, int nCount, bool bRedraw);
  int InsertRowItems(int nPos, CSyncCtrlItem* pItems, int nCount, bool bRedraw);
  int ModifyRowItems(int nRow, CSyncCtrlItem* pItems, int nCount, bool bRedraw);
  int DeleteRow(int nRow, bool bRedraw);
  void RemoveAll(bool bRedraw);
  int GetRowItems(int nRow, CSyncCtrlItem* pOut, int nCount);
  CSyncCtrlItem* GetCtrlItem(int nRow, int nCol);
  CObArray* GetSelectObArrayData(int nRow);
  int GetRowCount() const { return static_cast<int>(m_rows.GetSize()); }
  int GetRowHeight() const { return m_nRowHeight; }
  void SetRowHeight(int nRow, int nHeader);
  void SetRowItemData(int nRow, DWORD dwValue);
  DWORD GetRowItemData(int nRow) const;
  DWORD GetSelectedItemData() const;
  int GetIndexWithData(DWORD dwValue) const;
  int FindStringExact(const WCHAR* pszText, int nCol) const;

  // ---- selection ----
  void Select(int nRow, UINT nMsg, CPoint point);
  void SetRowSelected(int nRow);
  void SelectAll();
  void ClearSelect();
  void SetMultiselectOn(bool bOn) { m_bMultiSelect = bOn ? 1 : 0; }
  int GetSelectRowIndex() const { return m_nCurRow; }
  int GetSelectedRowCount() const { return static_cast<int>(m_selIndex.GetSize()); }
  CDWordArray* GetMultiSelectIndex() { return &m_selIndex; }
  CDWordArray* GetMultiSelectData() { return &m_selData; }

  // ---- sort ----
  // nOrder 0 ascending, 1 descending.
  void SortList(int nOrder, int nCol);
  int GetCurrentSortCol() const { return m_nSortCol; }
  int GetCurrentSortMethod() const { return m_nSortOrder; }

  // ---- check boxes and colours ----
  void SetCheckBoxCol(int nCol) { m_nCheckBoxCol = nCol; }
  void SetCheckMark(int nCol) { m_nCheckMarkCol = nCol; }
  void ChangeCheckMark(int nRow, int nValue);
  void SetColorText(int nRow, COLORREF cr);
  void SetBackgroundColor(COLORREF cr);
  void SetContrastColor(COLORREF cr);
  void SetSelectColor(COLORREF cr);
  COLORREF GetContrastColor() const { return m_crContrast; }

  CImageList* SetImageList(CImageList* pList) { return m_header.SetImageList(pList); }
  CImageList* GetImageList() const { return m_header.GetImageList(); }
  CSyncCtrlHeader* GetHeaderCtrl() { return &m_header; }
  void SetCtrlID(int nId) { m_nCtrlId = nId; }

  // ---- editors, printing, repaint ----
  CSyncComboItem* CallComboItem(int nRow, int nCol, CString strText, int nDropDown);
  CSyncEditItem* CallEditItem(int nRow, int nCol);
  // The rows' texts into pDC at (x, y), scaled to w x h.
  void PrintDraw(CDC* pDC, int x, int y, int w, int h);
  void Redraw();

  // Rectangles of the editors of a cell (grid client coordinates), the
  // drop-down one with its list.
  CRect ComboRect(int nRow, int nCol) const;
  CRect EditRect(int nRow, int nCol) const;
  int GetFirstVisibleRow() const { return m_nFirstRow; }
  int GetFirstVisibleCol() const { return m_nFirstCol; }
  int GetCurrentCol() const { return m_nCurCol; }
  int GetReleasedRow() const { return m_nReleasedRow; }
  // The open drop-down editor, or null once it has closed.
  CWnd* GetActiveComboEditor() const;

 protected:
  void ButtonDown(UINT nMsg, UINT nFlags, CPoint point);
  int MultiSelect(int nRow);
  void SwapRows(int a, int b);
  int CompareRows(int a, int b, int nCol) const;
  static int CompareCells(const CSyncCtrlItem* a, const CSyncCtrlItem* b);
  void SortItemsAsc(int nCol, int lo, int hi);
  void SortItemsDesc(int nCol, int lo, int hi);
  void InvalidateRow(int nRow);
  int GetRowCountPerPage() const;
  void ScrollStateChange(UINT nCode, int nPos);
  void HScrollStateChange(UINT nCode, int nPos);
  int GetSubitemCountPerPage() const;
  int GetNextStartCol() const;
  int GetPrevStartCol() const;
  void ArrangeHeader();
  void SetSelectColIndex(int x);
  void DrawTextOrIcon(CDC* pDC, CSyncCtrlItem* pItem, CRect rc, int nFormat, int nColKind);
  void FillContrastArea(CDC* pDC, const CRect& rc);
  void FillSelectArea(CDC* pDC, const CRect& rc);
  void FillMultiSelectArea(CDC* pDC, const CRect& rc);
  void AddSelectedIndex(int nRow);
  void AddSelectedData(int nRow);
  void RemoveSelect(int nRow);
  int GetSelectArrayIndex(int nRow) const;
  void UpdateVScroll();
  void UpdateHScroll();
  int ColumnKind(int nCol) const;
  CSyncCtrlItem* CellOrNull(int nRow, int nCol) const;
  void DeleteRowCells(CObArray* pRow);
  CObArray* CopyRow(CSyncCtrlItem* pItems, int nCount) const;
  // Sends a message to the parent window of the moment.
  LRESULT Report(UINT nMsg, WPARAM wParam, LPARAM lParam);

  void PreSubclassWindow() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  int m_nCheckBoxCol;
  int m_nCheckMarkCol;
  CSyncCtrlHeader m_header;
  int m_nCtrlId;
  CFont* m_pFont;
  int m_nHeaderHeight;
  int m_nRowHeight;
  int m_nFirstRow;
  int m_nCurRow;
  int m_nCurCol;
  int m_nReleasedRow;
  int m_nFirstCol;
  COLORREF m_crBackground;
  COLORREF m_crContrast;
  COLORREF m_crSelect;
  COLORREF m_crSelectedText;
  BYTE m_bMultiSelect;
  int m_nSortCol;
  int m_nSortOrder;
  CWnd* m_pCombo;
  HWND m_hCombo = nullptr;
  CPtrArray m_rows;        // CObArray* of CSyncCtrlItem*
  CDWordArray m_rowData;
  CPtrArray m_columns;     // CSyncColumn*
  CDWordArray m_selIndex;  // in the order of selection
  CDWordArray m_selData;   // ascending, unsigned

 private:
  void Construct();
  void DrawRowTexts(CDC* pDC, int ox, int oy, int sx, int sy);
};
