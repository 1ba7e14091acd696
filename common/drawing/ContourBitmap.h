// CContourBitmap: a skin bitmap that paints itself plainly, in part,
// stretched or with a transparent colour, and builds the window region of
// its pixels that are not of a transparent colour.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CContourBitmap : public CBitmap {
 public:
  CSize GetSize();
  // Each returns the blit's result; 0 without DC, DC handle or bitmap.
  BOOL Paint(CDC* pDC, int x, int y);
  BOOL SinglePaint(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc);
  BOOL StretchPaint(CDC* pDC, int x, int y, int nWidth, int nHeight);
  BOOL TransparentPaint(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth,
                        int nSrcHeight, COLORREF crTransparent);
  // The region of the pixels not of that colour; 0xFF000000 takes the colour
  // of pixel (0, 0). The caller owns the region; null without bitmap.
  HRGN CreateRegion(COLORREF crTransparent);
  // The same with the colour of the pixel at pt; null when there is none.
  HRGN CreateRegion(CPoint pt);
  // A new region: hRgn scaled through its region data, then moved by (dx, dy).
  HRGN CreateStretchRgn(HRGN hRgn, float xScale, float yScale, int dx, int dy);

 private:
  BOOL Blit(CDC* pDC, int kind, int x, int y, int w, int h, int sx, int sy, int sw, int sh, COLORREF key);
};
