// CContentsBoard: the edit that holds a message's text; it caps the length
// (a line break counts once) and tells its parent about mouse actions,
// focus and pastes.
#pragma once

#include <afxwin.h>

#include "MessageTable.h"

class AFX_EXT_CLASS CContentsBoard : public CEdit {
  DECLARE_DYNAMIC(CContentsBoard)
 public:
  CContentsBoard();
  ~CContentsBoard() override;

  void SetMaxLength(UINT length) { m_maxLength = length; }
  void SetFocusToParent() { m_reportFocus = true; }
  void DisableDragAndDrop() { m_dragEnabled = false; }

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual int IsWordHyper(const CString& word);

  // Characters as counted against the cap: a CR LF pair is one.
  static int CountedLength(const CString& text);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnSetFocusReflect();
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  void Notify(UINT message);
  void DecideAccept(UINT key);
  void PasteCapped();

  UINT m_maxLength = 2295;
  bool m_reportFocus = false;
  bool m_dragEnabled = true;
  int m_accept = 1;
};
