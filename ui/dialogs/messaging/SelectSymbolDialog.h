// CSelectSymbolDialog: the modeless symbol picker. It shows one of three
// fixed tables (emoticons, pictures made of characters, typing snippets) in
// a grid of equal cells and hands the chosen piece to its owner with
// WM_ADD_SYMBOL; it stays open while the user goes on writing. Once its
// window is gone it tells the owner (WM_SYMBOL_DIALOG_DESTROYED) and deletes
// itself.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"

// The grid: cells 18 pixels high, 10 pixels between columns, 5 between rows.
class AFX_EXT_CLASS CSymbolListWnd : public CWnd {
  DECLARE_DYNAMIC(CSymbolListWnd)
 public:
  enum { kCellHeight = 18 };

  CSymbolListWnd();
  ~CSymbolListWnd() override;

  void SetGroup(int nGroup);
  CString GetSelectedSymbol() const;
  int GetSelectedIndex() const { return m_nSelected; }
  int GetGroup() const { return m_nGroup; }
  int GetColumns() const { return m_nColumns; }
  int GetCellWidth() const { return m_nCellWidth; }
  int GetCount() const { return (int)m_entries.GetCount(); }
  CRect CellRect(int index) const;
  int HitTest(CPoint p) const;

  // The tables, in order.
  static const std::vector<CString>& Table(int nGroup);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateCellWidth();

  int m_nSelected = -1;
  CStringList m_entries{10};
  int m_nColumnGap = 10;
  int m_nRowGap = 5;
  CFont m_font;
  int m_nColumns = 1;
  int m_nCellWidth = 30;
  int m_nGroup = 0;
};

class AFX_EXT_CLASS CSelectSymbolDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CSelectSymbolDialog)
 public:
  enum { IDD = 11079, IDC_GROUP_COMBO = 20002, IDC_INSERT = 20001 };

  explicit CSelectSymbolDialog(CWnd* pOwner);
  ~CSelectSymbolDialog() override;

  CSymbolListWnd* GetGrid() const { return m_pGrid; }
  CComboBox& GetCombo() { return m_combo; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnInsertSymbol();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnOK() override {}
  void PostNcDestroy() override;
  afx_msg void OnComboGroup();
  afx_msg LRESULT OnSelectedSymbol(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pOwner;
  CComboBox m_combo;
  CHoverButtonString m_btnInsert;
  CHoverButtonString m_btnClose;
  CSymbolListWnd* m_pGrid = nullptr;
};
