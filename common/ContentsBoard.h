// CContentsBoard: the edit that holds a message's text; it caps the length
// (a line break counts once) and tells its parent about mouse actions,
// focus and pastes.
#pragma once

#include <afxwin.h>

#define WM_CONTENTS_BOARD_CONTEXT_MENU (WM_USER + 24)
#define WM_CONTENTS_BOARD_RBUTTON_DOWN (WM_USER + 25)
#define WM_CONTENTS_BOARD_DBLCLK (WM_USER + 26)
#define WM_CONTENTS_BOARD_START_DRAG (WM_USER + 27)
#define WM_CONTENTS_BOARD_FOCUSED (WM_USER + 28)
#define WM_CONTENTS_BOARD_LBUTTON_UP (WM_USER + 29)
#define WM_CONTENTS_BOARD_RECOUNT (WM_USER + 203)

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
