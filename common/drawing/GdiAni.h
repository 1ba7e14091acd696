// CGdiAni: an animated GIF from a module resource of type "ANIGIF", with its
// frames and frame delays, drawn one frame per call.
#pragma once

#include <afxwin.h>
#include <gdiplus.h>

class AFX_EXT_CLASS CGdiAni {
 public:
  CGdiAni();
  // Copies hold their own picture and delay list.
  CGdiAni(const CGdiAni& other);
  CGdiAni& operator=(const CGdiAni& other);
  virtual ~CGdiAni();

  // A null module means the resource chain. A missing or empty resource, or
  // one that is no picture, leaves the animation empty (FALSE).
  BOOL LoadGifFromResource(UINT nID, HINSTANCE hInstance);
  // Draws the next frame at the DC's origin at the picture's own size and
  // sets the current delay: the frame's delay, and 50 ms for one of 20 ms or
  // less or none at all.
  void DrawAnimation(HDC hDC, CRect* pRect);
  CSize GetImageSize();

  int m_nFrameCount;
  int m_nCurrentFrame;
  Gdiplus::PropertyItem* m_pFrameDelays;  // malloc'd; one 32-bit delay per frame in 1/100 s
  int m_nCurrentDelay;                     // milliseconds until the next frame
  Gdiplus::Bitmap* m_pImage;

 private:
  void Free();
  void CopyFrom(const CGdiAni& other);
};
