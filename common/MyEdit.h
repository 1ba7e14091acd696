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
  DECLARE_MESSAGE_MAP()

 private:
  int m_bMessenger = 0;
  int m_nNetworkInfoType = 0;
  bool m_bHolding = false;  // the length rule is setting the text again
};
