// CViewMain: the photo editor's picture view. The picture lies under a
// fixed crop frame centred in the view; the user drags it, zooms it in 30
// slider steps (1/12 to 5.2), turns it and fits it. Each paint records the
// part of the picture under the frame, which the dialog saves.
//
// Offsets are view pixels of the picture's top-left corner; the rectangle
// under the frame is in picture pixels.
#pragma once

#include <afxwin.h>

#include "cbRect.h"
#include "drawing/GdiImage.h"

#include <map>

class AFX_EXT_CLASS CViewMain : public CScrollView {
  DECLARE_DYNAMIC(CViewMain)
 public:
  enum { IDC_VIEW = 5171, IDC_HAND_CURSOR = 11216 };

  CViewMain();
  ~CViewMain() override;

  // The zoom and the step number of a slider position (0 to 29).
  static float ZoomOfPosition(int nPos);
  static int StepOfPosition(int nPos);
  // The picture rectangle under a frame at (fx, fy) of size (fw, fh) for a
  // picture of (pw, ph) drawn at (px, py) with the zoom.
  static CRect RectUnderFrame(int fx, int fy, int fw, int fh, int px, int py, float zoom, int pw, int ph);

  // Loads the working picture, its "%dx%d" text and the centring offsets.
  BOOL LoadImageFile(const CString& strPath);
  void ResetZoom();
  void SetZoomStep(int nPos);
  void RotateLeft();
  void RotateRight();
  // Fits the picture into the view at zoom 1 (the picture is resized).
  void FitToView();
  void SetCropSize(int w, int h);
  void SetFixedFrame(BOOL bFixed) { m_bFixedFrame = bFixed; }
  CRect GetImageRectUnderFrame();

  CGdiImage* GetImage() const { return m_pImage; }
  float GetZoom() const { return m_fZoom; }
  int GetZoomStep() const { return m_nZoomStep; }
  CPoint GetPictureOffset() const { return m_ptOffset; }
  CPoint GetCenterOffset() const { return m_ptCenter; }
  CSize GetCropSize() const { return m_cropSize; }
  const CString& GetDimensionText() const { return m_strDimension; }
  const CString& GetFilePath() const { return m_strFilePath; }
  CRect GetLastRectUnderFrame() const { return m_rcUnderFrame; }
  // Where the frame stands in the view now.
  CPoint FramePosition() const;

  void OnDraw(CDC* pDC) override;

 protected:
  void PostNcDestroy() override {}  // the dialog owns the view
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void CalcCenterOffset();
  CSize ClientSize() const;
  CSize PictureSize() const;

  CGdiImage* m_pImage = nullptr;
  CString m_strDimension;
  CString m_strFilePath;
  float m_fZoom = 1.0f;
  int m_nZoomStep = 1;
  CPoint m_ptCenter{0, 0};
  CPoint m_ptOffset{0, 0};
  CPoint m_ptDrag{0, 0};
  CPoint m_ptDown{0, 0};
  CPoint m_ptCur{0, 0};
  BOOL m_bDragging = FALSE;
  cbRect m_frame;
  CSize m_cropSize{0, 0};
  CRect m_rcUnderFrame{0, 0, 0, 0};
  std::map<int, CPoint> m_offsets;
  CBitmap m_back;
  CSize m_backSize{0, 0};
  CFont m_font;
  BOOL m_bFixedFrame = FALSE;
};
