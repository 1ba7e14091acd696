// CMyEdit: an edit for a phone number. Only the characters of a number can be
// typed or pasted; the number is held to 20 characters after a leading '+';
// a multi-line one keeps its line centred vertically.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CMyEdit : public CEdit {
  DECLARE_DYNAMIC(CMyEdit)
 public:
  CMyEdit();
  ~CMyEdit() override;

  // Stored for the owner; the edit behaves the same either way.
  void SetMessenger(int bMessenger) { m_bMessenger = bMessenger; }
  void SetNetworkInfo(int nType) { m_nNetworkInfoType = nType; }
  int CheckVaildChar(WCHAR ch);
  void InvalidateMsg();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  virtual LRESULT OnPaste(WPARAM wParam, LPARAM lParam);

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnUpdate();
  afx_msg LRESULT OnLimitText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The limit for text with [start, end) replaced by something holding
  // hyphens '-': the owner's limit plus one per '-' the result keeps.
  int LimitBeside(const CString& text, int start, int end, int hyphens);
  void ApplyLimit(int limit);
  // The limit follows the hyphens of the text as it stands.
  void RecountLimit();

  int m_bMessenger = 0;
  int m_nNetworkInfoType = 0;
  bool m_bHolding = false;  // the length rule is setting the text again
  int m_nBaseLimit = -1;    // the owner's limit before hyphens; -1 until read
  bool m_bApplying = false;  // the edit itself is setting the limit
};
