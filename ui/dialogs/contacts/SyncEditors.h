// The sync grid's in-place editors. Each lives from its opening until it
// loses the focus; then it tells the grid's parent the new text with a
// LVN_ENDLABELEDITW notice sent in the grid's name (a null text when the
// edit was cancelled with Escape) and goes away, deleting itself.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CSyncComboItem : public CComboBox {
 public:
  CSyncComboItem(int nRow, int nCol, CStringList* pChoices, CString strText);
  ~CSyncComboItem() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  CFont m_font;
  CStringList m_choices;
  int m_nCol;
  int m_nRow;
  CString m_strInitText;
  int m_bCancel;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnCloseUp();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bEnded = false;
};

class AFX_EXT_CLASS CSyncEditItem : public CEdit {
 public:
  CSyncEditItem(int nRow, int nCol, CString& strText);
  ~CSyncEditItem() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  CFont m_font;
  int m_nRow;
  int m_nCol;
  CString m_strInitText;
  int m_bCancel;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  // Widens the box to the text, never past the grid's client width.
  void FitToText();
  bool m_bEnded = false;
};
