// CBaseFrame: the skinned base of the main window. It draws its own caption,
// borders and minimise, maximise and close buttons from bitmaps, cuts the
// window to their outline, fades in and out and casts a shadow, and shows the
// modem's state in the caption: signal strength, network type (animated),
// roaming and a blinking new-message icon. A derived frame passes the timers
// it does not own to OnTimer.
#pragma once

#include <afxwin.h>
#include <toolkit/FrameWnd.h>

#include "CaptionLayout.h"
#include "drawing/ContourBitmap.h"
#include "LayeredFade.h"
#include "controls/WndShadow.h"

// Network types as the caption shows them.
enum _NET_CONNECT_TYPE : int {
  NET_CONNECT_TYPE_GSM = 0,
  NET_CONNECT_TYPE_EDGE = 1,
  NET_CONNECT_TYPE_3G = 2,
  NET_CONNECT_TYPE_3G_PLUS = 3,
  NET_CONNECT_TYPE_DISCONNECTED = 4,
};

// Timers of the base.
#define IDT_BASEFRAME_FADEIN 2
#define IDT_BASEFRAME_NETTYPE 5
#define IDT_BASEFRAME_NEWMESSAGE 6
#define IDT_BASEFRAME_MINIMIZE 34

// Bitmaps of the skin in the resource chain.
#define IDB_BASEFRAME_CAPTION_MIDDLE 11000
#define IDB_BASEFRAME_CLOSE 11001
#define IDB_BASEFRAME_MAXIMIZE 11002
#define IDB_BASEFRAME_CAPTION_LEFT 11003
#define IDB_BASEFRAME_MINIMIZE 11004
#define IDB_BASEFRAME_CAPTION_RIGHT 11005
#define IDB_BASEFRAME_BORDER_BOTTOM 11006
#define IDB_BASEFRAME_BORDER_LEFT 11007
#define IDB_BASEFRAME_BORDER_RIGHT 11008
#define IDB_BASEFRAME_SIGNAL_1 11018  // to 11024 for the levels 1 to 7
#define IDB_BASEFRAME_NEWMESSAGE_LIT 11025
#define IDB_BASEFRAME_NEWMESSAGE 11026
#define IDB_BASEFRAME_SIGNAL_NONE 11027
#define IDB_BASEFRAME_BOTTOM_BAR 11074
#define IDB_BASEFRAME_BOTTOM_BAR_PLAIN 11075
#define IDB_BASEFRAME_ROAMING 11283
#define IDB_BASEFRAME_ROAMING_ON 5641
#define IDB_BASEFRAME_ROAMING_OFF 5642

class AFX_EXT_CLASS CBaseFrame : public CXTPFrameWnd {
  DECLARE_DYNCREATE(CBaseFrame)
 public:
  CBaseFrame();
  ~CBaseFrame() override;
  CBaseFrame(const CBaseFrame&) = delete;
  CBaseFrame& operator=(const CBaseFrame&) = delete;

  void UpdateRSSILevelUI(int nLevel);
  void SetCurrentNetTypeForIcon(_NET_CONNECT_TYPE type);
  void SetAniNetType(int nAnimate);
  void UpdateRoamingStatusUI(BOOL bRoaming);
  void SetCurrentMessageIconStatus(BOOL bOn);
  void SetShowHideButtonRegion(BOOL bShown);
  void RedrawShadow();

  // The pause after each fade step: Sleep, or a fake clock in tests.
  static void SetFadeSleep(rootwin::FadeSleep sleep) { s_fadeSleep = sleep; }

  // What the caption shows, for the derived frame and for tests.
  CFont* GetCaptionFont() { return &m_fontCaption; }
  int GetSignalImageIndex() const { return m_nSignalIndex; }
  UINT GetNetTypeFrameID() const;
  UINT GetNewMessageIconID() const { return m_nNewMessageID; }
  UINT GetRoamingIconID() const { return m_nRoamingID; }
  BOOL IsNewMessageBlinking() const { return m_bNewMessageBlink; }
  int GetPressedElement() const { return m_clicks.Pressed(); }
  int GetHoverElement() const { return m_clicks.Hover(); }
  BOOL IsFrameRepaintPending() const { return m_clicks.RepaintPending(); }
  const FrameCaptionLayout& GetCaptionLayout() const { return m_layout; }

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnNcMouseMove(UINT nHitTest, POINT point);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

 protected:
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(POINT point);
  afx_msg void OnNcPaint();
  afx_msg void OnNcLButtonDown(UINT nHitTest, POINT point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, POINT point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, POINT point);
  afx_msg void OnLButtonUp(UINT nFlags, POINT point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

  // The outline of the window for a size (owned by the caller).
  HRGN MakeWindowRgn(CRect& rc);
  int GetSysButtonsHitTest(CPoint screen);

 private:
  void PressButton(UINT nHitTest, POINT point, bool doubleClick);
  void DrawCaptionStatus(CDC* pDC, CPoint& pt);
  void RedrawFrame();
  void ReplaceBitmap(CContourBitmap& bmp, UINT& id, UINT newID);

  CWndShadow m_shadow;
  RECT m_rcFrame{4, 4, 4, 4};
  FrameCaptionLayout m_layout;  // button gap, button sizes and rectangles
  CContourBitmap m_bmpCaption[3];  // left end, middle, right end
  CContourBitmap m_bmpButton[3];   // maximise, minimise, close
  CContourBitmap m_bmpBorder[3];   // left, bottom (not painted), right
  CContourBitmap m_bmpBottomBar;
  CContourBitmap m_bmpBottomBarPlain;
  // Caption left, middle, right, bottom bar, bottom bar without button area.
  HRGN m_hRgn[5]{};
  int m_nCaptionHeight = 0;
  int m_nCaptionLeftWidth = 0, m_nCaptionRightWidth = 0;
  CaptionClicks m_clicks;  // pressed and hover element, frame repaint pending
  int m_nSignalIndex = 0;
  CFont m_fontCaption;
  CContourBitmap m_bmpSignal[8];
  CContourBitmap m_bmpNewMessage;
  UINT m_nNewMessageID = 0;
  CContourBitmap m_bmpNetType[20];
  CContourBitmap m_bmpRoaming;
  UINT m_nRoamingID = 0;
  _NET_CONNECT_TYPE m_eNetType = NET_CONNECT_TYPE_DISCONNECTED;
  int m_nAniNetType = 0;
  CContourBitmap* m_pNetTypeFrame = nullptr;
  int m_bNewMessageBlink = 0;
  int m_bButtonRegionShown = 1;

  // Shared by every frame: the animation step and the blink phase.
  static int s_nAniFrame;
  static bool s_bBlinkLit;
  static rootwin::FadeSleep s_fadeSleep;

  DECLARE_MESSAGE_MAP()
};
