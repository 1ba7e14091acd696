// CEditItemForTree: the in-place editor a tree opens over an item to rename
// it. It reports the result to the tree's parent as TVN_ENDLABELEDITW when it
// loses the focus, destroys its window and deletes itself.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CEditItemForTree : public CEdit {
  DECLARE_DYNAMIC(CEditItemForTree)
 public:
  CEditItemForTree(HTREEITEM hItem, const CString& strInitText);
  ~CEditItemForTree() override;

  void SetNumberOnlyInEditItem(int bNumberOnly) { m_bNumberOnly = bNumberOnly; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  int LimitFor(WCHAR ch, const CString& text, int caret) const;
  void WidenToText();

  CString m_strInitText;
  int m_bCancelled = 0;
  HTREEITEM m_hItem = nullptr;
  int m_bNumberOnly = 0;
};
