// CMessageEdit: the chat window's message edit. Its word-break procedure calls
// every character a delimiter, so long words wrap at any character.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CMessageEdit : public CEdit {
  DECLARE_DYNAMIC(CMessageEdit)
 public:
  CMessageEdit();
  ~CMessageEdit() override;

  static int CALLBACK EditWordBreakProc(LPTSTR lpszEditText, int ichCurrent, int cchEditText, int wActionCode);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()
};
