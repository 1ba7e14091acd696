// CEditItem: the in-place editor a list opens over a cell to change it. It
// reports the result to the list's parent as LVN_ENDLABELEDITW when it loses
// the focus, then destroys its window.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CEditItem : public CEdit {
  DECLARE_DYNAMIC(CEditItem)
 public:
  CEditItem();
  CEditItem(int nItem, int nSubItem, const CString& strInitText);
  ~CEditItem() override;

  void SetItemData(int nItem, int nSubItem, const CString& strText);
  void SetNumberOnlyInEditItem(int bNumberOnly) { m_bNumberOnly = bNumberOnly; }
  // Phone-book mode keeps the given limit (plus one per '-' in a number).
  void SetPhoneBookEdit(int nMode, int nLimit);
  void SetReadReceiveConfirm(int bSet) { m_bReadReceiveConfirm = bSet; }
  int CheckVaildChar(WCHAR ch);
  void InvalidateMsg() {}

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChange();
  afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The limit for one character typed at caret into text in number-only mode,
  // -1 when the character is dropped.
  int LimitFor(WCHAR ch, const CString& text, int caret) const;
  // The limit the text allows as it stands: the base plus one per '-'.
  int CountedLimit(const CString& text) const;
  void RecountLimit();

  int m_nItem = 0;
  int m_nSubItem = 0;
  CString m_strInitText;
  int m_bCancelled = 0;
  int m_bNumberOnly = 1;
  int m_nPhoneBookMode = 0;
  int m_nTextLimit = 20;
  int m_bReadReceiveConfirm = 0;
  int m_nPhoneBookLimit = 20;  // the limit given with phone-book mode, before hyphens
};
