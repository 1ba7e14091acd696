// CGdiAniWnd: a child window that plays a CGdiAni by itself while shown and
// not stopped, and reports mouse hover and leave to its parent.
#pragma once

#include <afxwin.h>

#include "drawing/GdiAni.h"

class AFX_EXT_CLASS CGdiAniWnd : public CWnd {
 public:
  // The window's frame timer.
  static const UINT_PTR kTimerID = 0x20000001;

  CGdiAniWnd();
  virtual ~CGdiAniWnd();

  BOOL LoadGifFromResource(UINT nID, HINSTANCE hInstance);
  CSize GetImageSize();
  // bHide hides the window; neither stopping nor hiding shows it.
  void AniStop(BOOL bStop, BOOL bHide);
  virtual BOOL PreTranslateMessage(MSG* pMsg);

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  BOOL m_bStop;
  CGdiAni m_Ani;

 private:
  void RestartTimer(UINT nElapse);
};
