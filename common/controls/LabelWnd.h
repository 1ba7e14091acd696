// CLabelWnd: a one-line label on a colour or a background image. A text
// wider than the window is clipped, scrolls as a marquee, or is offered whole
// in an info tip, as the mode says.
#pragma once

#include <afxwin.h>

#include "drawing/ContourBitmap.h"
#include "controls/XInfoTip.h"

enum enMarqueMode {
  MARQUE_MODE_NONE = 0,
  MARQUE_MODE_SCROLL = 1,
  MARQUE_MODE_TIP = 2,
};

class AFX_EXT_CLASS CLabelWnd : public CWnd {
  DECLARE_DYNAMIC(CLabelWnd)
 public:
  static const UINT kScrollPeriod = 50;
  static const UINT kScrollResolution = 100;
  // Pixels between the end of the scrolling text and its next copy.
  static const int kScrollGap = 40;

  CLabelWnd();
  ~CLabelWnd() override;

  void SetLable(CString text);
  void SetMode(enMarqueMode mode);
  // A copy of the font's description becomes the label's own font.
  void SetFont(CFont* font);
  void SetAlign(DWORD horizontal, DWORD vertical) { m_dwAlign = horizontal | vertical; }
  void SetTextColor(COLORREF color) { m_crText = color; }
  void SetBGColor(COLORREF color) { m_crBG = color; }
  void SetTransMode(int mode) { m_nTransMode = mode; }
  void SetBGImage(UINT resourceId);
  void ResetBGImage();
  void LockScroll(int lock);

  BOOL PreTranslateMessage(MSG* msg) override;
  static void CALLBACK TimerProc(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

 protected:
  void CheckScroll();
  void DrawBG(CDC* dc);
  void StartScrollTimer();
  void StopScrollTimer();

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_szLabel;
  int m_bOverflow = 0;
  CFont* m_pFont = nullptr;
  UINT m_nScrollTimer = 0;
  int m_nScrollOffset = 0;
  int m_nTextWidth = 0;
  int m_nTextHeight = 0;
  CBitmap m_bmpSpare;
  COLORREF m_crText = RGB(0, 0, 0);
  COLORREF m_crBG = RGB(255, 255, 255);
  DWORD m_dwAlign = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  int m_nTransMode = 0;
  int m_bScrollLock = 0;
  enMarqueMode m_enMode = MARQUE_MODE_SCROLL;
  CXInfoTip* m_pTip = nullptr;
  CContourBitmap m_bmpBG;
  int m_bImageLoaded = 0;
};
