// CGradient: two-colour and multi-colour gradient fills of rectangles and
// regions (straight, diagonal, radial), one GDI brush or pen per line, with
// optional gamma correction of each channel.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CGradient {
 public:
  CGradient() {}
  CGradient(const CGradient&) {}
  CGradient& operator=(const CGradient&) { return *this; }
  virtual ~CGradient() {}

  // Rectangles are filled shrunk by one pixel on every side; the first
  // colour is at the left (top), the second at the right (bottom).
  void HorizontalGradient(HDC hDC, RECT* lpRect, COLORREF sColor, COLORREF eColor, BOOL bGamma = FALSE,
                          double gamma = 1.0);
  void VerticalGradient(HDC hDC, RECT* lpRect, COLORREF sColor, COLORREF eColor, BOOL bGamma = FALSE,
                        double gamma = 1.0);
  // Regions: over the bounding box, only the runs inside the region.
  void HorizontalGradient(HDC hDC, HRGN hRgn, COLORREF sColor, COLORREF eColor, BOOL bGamma = FALSE,
                          double gamma = 1.0);
  void VerticalGradient(HDC hDC, HRGN hRgn, COLORREF sColor, COLORREF eColor, BOOL bGamma = FALSE,
                        double gamma = 1.0);
  // First colour at the top-left (forward) or bottom-left (backward) corner.
  void ForwardDiagonalGradient(HDC hDC, RECT* lpRect, COLORREF sColor, COLORREF eColor, BOOL bGamma = FALSE,
                               double gamma = 1.0);
  void BackwardDiagonalGradient(HDC hDC, RECT* lpRect, COLORREF sColor, COLORREF eColor, BOOL bGamma = FALSE,
                                double gamma = 1.0);
  void RadialGradient(HDC hDC, RECT* lpRect, COLORREF outerColor, COLORREF innerColor, BOOL bCircle = TRUE,
                      BOOL bGamma = FALSE, double gamma = 1.0);
  void MulticolorHorizontalGradient(HDC hDC, RECT* lpRect, COLORREF* colors, int count, BOOL bGamma = FALSE,
                                    double gamma = 1.0);
  void MulticolorVerticalGradient(HDC hDC, RECT* lpRect, COLORREF* colors, int count, BOOL bGamma = FALSE,
                                  double gamma = 1.0);
  void MulticolorHorizontalGradient(HDC hDC, HRGN hRgn, COLORREF* colors, int count, BOOL bGamma = FALSE,
                                    double gamma = 1.0);
  void MulticolorVerticalGradient(HDC hDC, HRGN hRgn, COLORREF* colors, int count, BOOL bGamma = FALSE,
                                  double gamma = 1.0);
  void MulticolorRadialGradient(HDC hDC, RECT* lpRect, COLORREF* colors, int count, BOOL bCircle = TRUE,
                                BOOL bGamma = FALSE, double gamma = 1.0);
};
