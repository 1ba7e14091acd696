// CPBEditControl: a field of the phone-book and code dialogs. In number-only
// mode only the characters of a number can be typed or pasted (a paste loses
// its spaces and hyphens); otherwise any text.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CPBEditControl : public CEdit {
  DECLARE_DYNAMIC(CPBEditControl)
 public:
  CPBEditControl();
  ~CPBEditControl() override;

  void SetNumberOnly(int bNumberOnly) { m_bNumberOnly = bNumberOnly; }
  void SetType(UINT nType) { m_nType = nType; }
  int CheckVaildChar(WCHAR ch);
  void InvalidateMsg();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  int CheckThePasteString();

  int m_bNumberOnly = 0;
  UINT m_nType = 0;
};
