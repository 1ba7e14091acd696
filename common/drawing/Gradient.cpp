#include "drawing/Gradient.h"

#include <algorithm>
#include <cmath>

namespace {

// One channel of b * num / den + a * (den - num) / den, truncated once (so
// that equal colours give exactly that colour: the solid page and panel
// fills), kept to 8 bits, then gamma-corrected. A line with no span to
// spread over (den 0: a single line, or fewer lines than colour pairs) gets
// colour a.
int Channel(int a, int b, long num, long den, BOOL bGamma, double power) {
  int v = den > 0 ? (int)((b * num + a * (den - num)) / den) : a;
  v &= 0xFF;
  if (bGamma) v = (int)(255.0 * std::pow(v / 255.0, power));
  return std::clamp(v, 0, 255);
}

COLORREF Mix(COLORREF a, COLORREF b, long num, long den, BOOL bGamma, double power) {
  return RGB(Channel(GetRValue(a), GetRValue(b), num, den, bGamma, power),
             Channel(GetGValue(a), GetGValue(b), num, den, bGamma, power),
             Channel(GetBValue(a), GetBValue(b), num, den, bGamma, power));
}

void FillLine(HDC hDC, int l, int t, int r, int b, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  RECT rc{l, t, r, b};
  FillRect(hDC, &rc, brush);
  DeleteObject(brush);
}

void PenLine(HDC hDC, POINT from, POINT to, COLORREF c) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(hDC, pen);
  MoveToEx(hDC, from.x, from.y, nullptr);
  LineTo(hDC, to.x, to.y);
  SelectObject(hDC, old);
  DeleteObject(pen);
}

void Ring(HDC hDC, int l, int t, int r, int b, COLORREF c, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, c);
  HGDIOBJ old = SelectObject(hDC, pen);
  Ellipse(hDC, l, t, r, b);
  SelectObject(hDC, old);
  DeleteObject(pen);
}

void Straight(HDC hDC, const RECT* rc, COLORREF first, COLORREF second, bool horizontal, BOOL bGamma,
              double power) {
  if (!rc) return;
  int len = horizontal ? rc->right - rc->left : rc->bottom - rc->top;
  if (len < 3) return;
  int n = len - 3;
  for (int i = 0; i <= n; ++i) {
    COLORREF c = Mix(first, second, i, n, bGamma, power);
    if (horizontal) FillLine(hDC, rc->left + i + 1, rc->top + 1, rc->left + i + 2, rc->bottom - 1, c);
    else FillLine(hDC, rc->left + 1, rc->top + i + 1, rc->right - 1, rc->top + i + 2, c);
  }
}

// Fills the runs of line `offset` (a column or a row of the box) inside the region.
void RegionLine(HDC hDC, HRGN rgn, const RECT& box, int offset, bool horizontal, COLORREF c) {
  if (horizontal) {
    int x = box.left + offset;
    for (int y = box.top; y < box.bottom;) {
      if (!PtInRegion(rgn, x, y)) {
        ++y;
        continue;
      }
      int y0 = y;
      while (y < box.bottom && PtInRegion(rgn, x, y)) ++y;
      FillLine(hDC, x, y0, x + 1, y, c);
    }
  } else {
    int y = box.top + offset;
    for (int x = box.left; x < box.right;) {
      if (!PtInRegion(rgn, x, y)) {
        ++x;
        continue;
      }
      int x0 = x;
      while (x < box.right && PtInRegion(rgn, x, y)) ++x;
      FillLine(hDC, x0, y, x, y + 1, c);
    }
  }
}

void StraightRegion(HDC hDC, HRGN rgn, COLORREF first, COLORREF second, bool horizontal, BOOL bGamma,
                    double power) {
  RECT box{};
  if (!rgn || GetRgnBox(rgn, &box) == ERROR) return;
  int len = horizontal ? box.right - box.left : box.bottom - box.top;
  if (len < 2) return;
  int n = len - 1;
  for (int i = 0; i < n; ++i) RegionLine(hDC, rgn, box, i, horizontal, Mix(first, second, i, n, bGamma, power));
}

void MultiStraight(HDC hDC, const RECT* rc, const COLORREF* colors, int count, bool horizontal, BOOL bGamma,
                   double power) {
  if (!rc || !colors || count < 2) return;
  int lo = horizontal ? rc->left : rc->top, hi = horizontal ? rc->right : rc->bottom;
  int w = hi - lo - 1;
  int seg = w / (count - 1);
  auto line = [&](int pos, COLORREF c) {
    if (horizontal) FillLine(hDC, pos, rc->top + 1, pos + 1, rc->bottom - 1, c);
    else FillLine(hDC, rc->left + 1, pos, rc->right - 1, pos + 1, c);
  };
  for (int j = 1; j < count; ++j)
    for (int i = 0; i <= seg; ++i) {
      int pos = std::min(lo + (j - 1) * seg + i + 1, hi - 2);
      line(pos, Mix(colors[j - 1], colors[j], i, seg, bGamma, power));
    }
  if (seg * (count - 1) < w) {
    COLORREF last = Mix(colors[count - 1], colors[count - 1], 0, 1, bGamma, power);
    for (int pos = lo + seg * (count - 1) + 2; pos < hi - 1; ++pos) line(pos, last);
  }
}

void MultiStraightRegion(HDC hDC, HRGN rgn, const COLORREF* colors, int count, bool horizontal, BOOL bGamma,
                         double power) {
  RECT box{};
  if (!rgn || !colors || count < 2 || GetRgnBox(rgn, &box) == ERROR) return;
  int len = horizontal ? box.right - box.left : box.bottom - box.top;
  int seg = (len - 1) / (count - 1);
  for (int j = 1; j < count; ++j)
    for (int i = 0; i <= seg; ++i) {
      int offset = std::min((j - 1) * seg + i, len - 1);
      RegionLine(hDC, rgn, box, offset, horizontal, Mix(colors[j - 1], colors[j], i, seg, bGamma, power));
    }
}

// Forward diagonal in the rectangle's own orientation; `mirror` flips it top
// to bottom for the backward one.
void Diagonal(HDC hDC, const RECT* rc, COLORREF first, COLORREF second, bool mirror, BOOL bGamma,
              double power) {
  if (!rc) return;
  int left = rc->left, top = rc->top, right = rc->right, bottom = rc->bottom;
  int n = right - left - 1;
  if (n <= 0 || bottom - top < 1) return;
  double s = (double)(bottom - top - 1) / n;
  auto flip = [&](POINT p) { return mirror ? POINT{p.x, top + bottom - 1 - p.y} : p; };
  POINT prevA1{}, prevB1{}, prevA2{}, prevB2{};
  for (int k = 0; k <= n; ++k) {
    int t = (int)(s * k);
    POINT a1{left + 1, std::min(top + 1 + t, bottom - 2)}, b1{std::min(left + 1 + k, right - 2), top + 1};
    POINT a2{std::max(right - 2 - k, left + 1), bottom - 2}, b2{right - 2, std::max(bottom - 2 - t, top + 1)};
    COLORREF c1 = Mix(first, second, k, 2L * n, bGamma, power);
    COLORREF c2 = Mix(second, first, k, 2L * n, bGamma, power);
    PenLine(hDC, flip(a1), flip(b1), c1);
    if (k > 0) {
      PenLine(hDC, flip(prevA1), flip(a1), c1);
      PenLine(hDC, flip(prevB1), flip(b1), c1);
    }
    PenLine(hDC, flip(a2), flip(b2), c2);
    if (k > 0) {
      PenLine(hDC, flip(prevA2), flip(a2), c2);
      PenLine(hDC, flip(prevB2), flip(b2), c2);
    }
    prevA1 = a1, prevB1 = b1, prevA2 = a2, prevB2 = b2;
  }
}

}  // namespace

void CGradient::HorizontalGradient(HDC hDC, RECT* lpRect, COLORREF s, COLORREF e, BOOL bGamma, double gamma) {
  Straight(hDC, lpRect, s, e, true, bGamma, gamma);
}
void CGradient::VerticalGradient(HDC hDC, RECT* lpRect, COLORREF s, COLORREF e, BOOL bGamma, double gamma) {
  Straight(hDC, lpRect, s, e, false, bGamma, gamma);
}
void CGradient::HorizontalGradient(HDC hDC, HRGN hRgn, COLORREF s, COLORREF e, BOOL bGamma, double gamma) {
  StraightRegion(hDC, hRgn, s, e, true, bGamma, gamma);
}
void CGradient::VerticalGradient(HDC hDC, HRGN hRgn, COLORREF s, COLORREF e, BOOL bGamma, double gamma) {
  StraightRegion(hDC, hRgn, s, e, false, bGamma, gamma);
}
void CGradient::ForwardDiagonalGradient(HDC hDC, RECT* lpRect, COLORREF s, COLORREF e, BOOL bGamma, double gamma) {
  Diagonal(hDC, lpRect, s, e, false, bGamma, gamma);
}
void CGradient::BackwardDiagonalGradient(HDC hDC, RECT* lpRect, COLORREF s, COLORREF e, BOOL bGamma, double gamma) {
  Diagonal(hDC, lpRect, s, e, true, bGamma, gamma);
}

void CGradient::RadialGradient(HDC hDC, RECT* rc, COLORREF outer, COLORREF inner, BOOL bCircle, BOOL bGamma,
                               double gamma) {
  if (!rc) return;
  FillLine(hDC, rc->left + 1, rc->top + 1, rc->right - 1, rc->bottom - 1, Mix(outer, outer, 0, 1, bGamma, gamma));
  int w = rc->right - rc->left - 1, h = rc->bottom - rc->top - 1;
  int rings = std::min(w, h) / 2;
  if (rings < 1) return;
  int cx = (rc->left + rc->right) / 2, cy = (rc->top + rc->bottom) / 2;
  for (int i = 0; i < rings; ++i) {
    COLORREF c = Mix(outer, inner, i, rings, bGamma, gamma);
    if (bCircle) Ring(hDC, cx - rings + i + 2, cy - rings + i + 2, cx + rings - i - 2, cy + rings - i - 2, c, 2);
    else Ring(hDC, cx - w / 2 + i + 2, cy - h / 2 + i + 2, cx + w / 2 - i - 2, cy + h / 2 - i - 2, c, 2);
  }
}

void CGradient::MulticolorHorizontalGradient(HDC hDC, RECT* lpRect, COLORREF* colors, int count, BOOL bGamma,
                                             double gamma) {
  MultiStraight(hDC, lpRect, colors, count, true, bGamma, gamma);
}
void CGradient::MulticolorVerticalGradient(HDC hDC, RECT* lpRect, COLORREF* colors, int count, BOOL bGamma,
                                           double gamma) {
  MultiStraight(hDC, lpRect, colors, count, false, bGamma, gamma);
}
void CGradient::MulticolorHorizontalGradient(HDC hDC, HRGN hRgn, COLORREF* colors, int count, BOOL bGamma,
                                             double gamma) {
  MultiStraightRegion(hDC, hRgn, colors, count, true, bGamma, gamma);
}
void CGradient::MulticolorVerticalGradient(HDC hDC, HRGN hRgn, COLORREF* colors, int count, BOOL bGamma,
                                           double gamma) {
  MultiStraightRegion(hDC, hRgn, colors, count, false, bGamma, gamma);
}

void CGradient::MulticolorRadialGradient(HDC hDC, RECT* rc, COLORREF* colors, int count, BOOL bCircle,
                                         BOOL bGamma, double gamma) {
  if (!rc || !colors || count < 2) return;
  if (count == 2) {
    RadialGradient(hDC, rc, colors[0], colors[1], bCircle, bGamma, 0.4);
    return;
  }
  FillLine(hDC, rc->left + 1, rc->top + 1, rc->right - 1, rc->bottom - 1,
           Mix(colors[0], colors[0], 0, 1, bGamma, gamma));
  HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(HOLLOW_BRUSH));
  int L = rc->left, T = rc->top, R = rc->right, B = rc->bottom;
  int w = R - L - 1, h = B - T - 1, m = std::min(w, h);
  int band = m / count, bandW = w / count, bandH = h / count, steps = band / 2;
  for (int r = count - 1; r >= 1; --r) {
    COLORREF outer = colors[count - r - 1], inner = colors[count - r];
    int rw = bCircle ? (r - 1) * band : r * bandW;
    int rh = bCircle ? (r - 1) * band : r * bandH;
    if (!bCircle) {
      HPEN pen = CreatePen(PS_SOLID, 1, inner);
      HBRUSH brush = CreateSolidBrush(inner);
      HGDIOBJ op = SelectObject(hDC, pen), ob = SelectObject(hDC, brush);
      Ellipse(hDC, (L + R - rw) / 2 + 1, (T + B - rh) / 2 + 1, (L + R + rw) / 2 - 1, (T + B + rh) / 2 - 1);
      SelectObject(hDC, op);
      SelectObject(hDC, ob);
      DeleteObject(pen);
      DeleteObject(brush);
    }
    for (int i = 0; i <= steps; ++i)
      Ring(hDC, (L + R - rw) / 2 - i + 2, (T + B - rh) / 2 - i + 2, (L + R + rw) / 2 + i - 2,
           (T + B + rh) / 2 + i - 2, Mix(inner, outer, i, steps, bGamma, gamma), 2);
  }
  SelectObject(hDC, oldBrush);
}
