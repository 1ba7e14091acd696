// CBaseDialog: the skinned dialog most windows derive from. It draws its own
// caption, borders and corners from bitmaps, cuts the window to their
// outline, has its own close and minimise buttons and an optional menu bar in
// the caption, fades in and out and casts a shadow. Its client area is a grey
// page on which derived dialogs draw white panels.
#pragma once

#include <afxwin.h>

#include "CaptionLayout.h"
#include "drawing/ContourBitmap.h"
#include "drawing/Gradient.h"
#include "controls/HoverButton.h"
#include "LayeredFade.h"
#include "controls/WndShadow.h"

#include "MessageTable.h"

// Timers of the base; a derived dialog passes every other timer on.
#define IDT_BASEDLG_FADEIN 2
#define IDT_BASEDLG_MINIMIZE 34

// Bitmaps of the skin in the resource chain.
#define IDB_BASEDLG_BORDER_BOTTOM 11040
#define IDB_BASEDLG_CAPTION_MIDDLE 11041
#define IDB_BASEDLG_CLOSE 11042
#define IDB_BASEDLG_CAPTION_LEFT 11043
#define IDB_BASEDLG_LOGO 11044
#define IDB_BASEDLG_CAPTION_RIGHT 11045
#define IDB_BASEDLG_BORDER_LEFT 11046
#define IDB_BASEDLG_BORDER_RIGHT 11047
#define IDB_BASEDLG_BUTTON_SMALL 11048
#define IDB_BASEDLG_BUTTON 11049
#define IDB_BASEDLG_MINIMIZE 11061
#define IDB_BASEDLG_CORNER_RIGHT 11077
#define IDB_BASEDLG_CORNER_LEFT 11078
#define IDB_BASEDLG_BOTTOM_LOGO 11098

class AFX_EXT_CLASS CBaseDialog : public CDialog {
 public:
  CBaseDialog(UINT nIDTemplate, CWnd* pParent);
  explicit CBaseDialog(CWnd* pParent);
  ~CBaseDialog() override;
  CBaseDialog(const CBaseDialog&) = delete;
  CBaseDialog& operator=(const CBaseDialog&) = delete;

  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override { return CDialog::Create(nIDTemplate, pParentWnd); }

  CFont* GetFontTitle() { return m_pFontTitle; }
  CFont* GetFontBody() { return m_pFontBody; }
  void SetViewMenuHide() { m_bViewHidden = TRUE; }
  void DisableShadowEffect() { m_bShadow = FALSE; }
  void DisableFadeEffect() { m_bFade = FALSE; }
  void VisibleCloseSysBtn(BOOL b) { m_bCloseVisible = b; }
  void VisibleMinimizeSysBtn(BOOL b) { m_bMinimizeVisible = b; }
  void VisibleBottomLogo(BOOL b) { m_bBottomLogo = b; }
  void VisibleMenu(BOOL b) { m_bMenuVisible = b; }
  void LocateTitleCenter(BOOL b) { m_bTitleCenter = b; }
  void ChangeLogoIcon(UINT nBitmapID);

  // The pause after each fade step: Sleep, or a fake clock in tests.
  static void SetFadeSleep(rootwin::FadeSleep sleep) { s_fadeSleep = sleep; }
  static rootwin::FadeSleep GetFadeSleep();

  // Caption state, for the owner of the frame and for tests.
  int GetPressedElement() const { return m_clicks.Pressed(); }
  int GetHoverElement() const { return m_clicks.Hover(); }
  BOOL IsFrameRepaintPending() const { return m_clicks.RepaintPending(); }
  const CaptionLayout& GetCaptionLayout() const { return m_layout; }

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnNcPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

 protected:
  void DoDataExchange(CDataExchange*) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override { return CDialog::PreTranslateMessage(pMsg); }
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void RoundPaint(CDC* pDC, int left, int top, int right, int bottom, BOOL bBottomBar);
  void RoundPaint(CDC* pDC, CRect rc, BOOL bBottomBar) { RoundPaint(pDC, rc.left, rc.top, rc.right, rc.bottom, bBottomBar); }
  void RectPaint(CDC* pDC, int left, int top, int right, int bottom, BOOL bBottomBar);
  void DrawBG(CDC* pDC, CRect rc);
  // Dresses a hover button (text, tooltip, strip 11049 for style 1, else
  // 11048) and places it in the bottom row: alignment 0 from the right, 1 a
  // centred group of nCount, 2 from the left; index -1 keeps its place.
  void BitmapBtn(CHoverButtonString* pBtn, int nAlign, int nIndex, int nCount, CString strText, int nStyle);

  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(POINT point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, POINT point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, POINT point);
  afx_msg void OnNcMouseMove(UINT nHitTest, POINT point);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnLButtonUp(UINT nFlags, POINT point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);

  // The outline of the window for a size (owned by the caller).
  HRGN MakeWindowRgn(const CRect& rc);
  int GetSysButtonsHitTest(CPoint screen);
  RECT m_rcFrame{4, 4, 4, 4};

 private:
  void Init();
  void RedrawFrame();
  void PlaceCaption(int clientWidth);
  void PanelDefaults(int& left, int& top, int& right, int& bottom, BOOL bBottomBar);
  void Fill(CDC* pDC, const CRect& rc, COLORREF c);
  void EndWithFade(bool ok);

  CWndShadow m_shadow;
  CContourBitmap m_bmpClose, m_bmpMinimize;
  CContourBitmap m_bmpBorder[3];  // left, bottom, right
  CContourBitmap m_bmpCornerLeft, m_bmpCornerRight;
  CContourBitmap m_bmpLogo, m_bmpBottomLogo;
  CContourBitmap m_bmpCaption[3];  // left end, middle, right end
  int m_nButtonGap = 5;
  CFont* m_pFontTitle = nullptr;
  CFont* m_pFontBody = nullptr;
  CaptionLayout m_layout;
  CaptionClicks m_clicks;
  int m_nBottomBar = 0;
  BOOL m_bCloseVisible = TRUE;
  BOOL m_bMinimizeVisible = FALSE;
  BOOL m_bTitleCenter = FALSE;
  BOOL m_bBottomLogo = TRUE;
  BOOL m_bMenuVisible = FALSE;
  BOOL m_bViewHidden = FALSE;
  BOOL m_bShadow = TRUE;
  BOOL m_bFade = TRUE;
  CGradient m_gradient;
  // Caption left, middle, right, bottom-left, bottom-right corner, bottom border.
  HRGN m_hRgn[6]{};
  CBrush m_hollowBrush;
  CBrush* m_pWhiteBrush = nullptr;

  static rootwin::FadeSleep s_fadeSleep;

  DECLARE_MESSAGE_MAP()
};
