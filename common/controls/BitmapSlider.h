// CBitmapSlider: a slider drawn from bitmaps, a channel (with an optional
// second look before the thumb) and a thumb (with an optional second look
// while dragged), each optionally transparent through a mask. It posts its
// movements to the parent.
#pragma once

#include <afxwin.h>

// Posts WM_BITMAP_SLIDER_MOVING while the thumb is dragged and the position
// changes, and WM_BITMAP_SLIDER_MOVED after a release or a navigation key:
// wParam the control id, lParam the position.
#include "MessageTable.h"

class AFX_EXT_CLASS CBitmapSlider : public CStatic {
  DECLARE_DYNAMIC(CBitmapSlider)
 public:
  CBitmapSlider();
  ~CBitmapSlider() override;

  // A key of 0xFF000000 takes the colour of the image's pixel (keyX, keyY).
  BOOL SetBitmapChannel(UINT nChannelID, UINT nActiveID = 0, BOOL bTransparent = FALSE,
                        COLORREF clrpTransColor = 0xFF000000, int iTransPixelX = 0, int iTransPixelY = 0);
  BOOL SetBitmapThumb(UINT nThumbID, UINT nActiveID = 0, BOOL bTransparent = FALSE,
                      COLORREF clrpTransColor = 0xFF000000, int iTransPixelX = 0, int iTransPixelY = 0);

  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  void GetRange(int& nMin, int& nMax) const {
    nMin = m_nMin;
    nMax = m_nMax;
  }
  int GetRangeMin() const { return m_nMin; }
  int GetRangeMax() const { return m_nMax; }
  void SetPos(int nPos);
  int GetPos() const { return m_nPos; }
  int SetPageSize(int nSize);
  void SetMargin(int nLeft, int nTop, int nRight, int nBottom);
  void SetMarginLeft(int nMargin) { m_nMarginLeft = nMargin; }
  void SetMarginTop(int nMargin) { m_nMarginTop = nMargin; }
  void SetMarginRight(int nMargin) { m_nMarginRight = nMargin; }
  void SetMarginBottom(int nMargin) { m_nMarginBottom = nMargin; }
  void SetVertical(BOOL bVertical) { m_bVertical = bVertical; }
  void Enable(BOOL bEnable = TRUE);
  void DrawFocusRect(BOOL bDraw = TRUE, BOOL bRedraw = FALSE);
  BOOL IsMouseLButtonDown() const { return m_bLButtonDown; }

 protected:
  int Pos2Pixel(int nPos);
  int Pixel2Pos(int nPixel);
  void CopyBackground(CDC* pDC, int nXSrc, int nYSrc, int nWidth, int nHeight, CBitmap* pBmDst);
  void RestoreBackground(CDC* pDC, int nXDst, int nYDst, int nWidth, int nHeight, CBitmap* pBmSrc);
  void DrawBitmap(CDC* pDC, int xStart, int yStart, int wWidth, int wHeight, CDC* pTmpDC, int xSource,
                  int ySource, CBitmap* bmMask, BOOL bTransparent);
  void DrawTransparentBitmap(CDC* pDC, int xStart, int yStart, int wWidth, int wHeight, CDC* pTmpDC,
                             int xSource, int ySource, CBitmap* bmMask);
  void PrepareMask(CBitmap* pBmpSource, CBitmap* pBmpMask, COLORREF clrpTransColor, int iTransPixelX,
                   int iTransPixelY);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:

  void PostToParent(UINT message);
  void FreeChannel();
  void FreeThumb();

  int m_nMax = 100;
  int m_nMin = 0;
  int m_nPos = 0;
  int m_nPage = 20;
  CRect m_rect;
  int m_nWidth = 0, m_nHeight = 0;
  int m_nThumbWidth = 0, m_nThumbHeight = 0;
  int m_nMarginLeft = 0, m_nMarginRight = 0, m_nMarginTop = 0, m_nMarginBottom = 0;
  int m_nThumbBgX = -1, m_nThumbBgY = -1;
  int m_nMouseOffset = 0;
  BOOL m_bVertical = FALSE;
  BOOL m_bChannelActive = FALSE;
  BOOL m_bThumbActive = FALSE;
  BOOL m_bTransparentChannel = FALSE;
  BOOL m_bTransparentThumb = FALSE;
  BOOL m_bThumb = FALSE;
  BOOL m_bChannel = FALSE;
  BOOL m_bLButtonDown = FALSE;
  BOOL m_bFocus = FALSE;
  BOOL m_bFocusRect = FALSE;
  BOOL m_bDrawFocusRect = TRUE;
  BOOL m_bEnable = TRUE;

  CBitmap m_bmChannel;
  CBitmap m_bmChannelMask;
  CBitmap m_bmChannelActive;
  CBitmap m_bmChannelActiveMask;
  CBitmap m_bmThumb;
  CBitmap m_bmThumbMask;
  CBitmap m_bmThumbActive;
  CBitmap m_bmThumbActiveMask;
  CBitmap m_bmThumbBg;
};
