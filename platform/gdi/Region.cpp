// Rectangle helpers and the region calls.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "GdiInternal.h"

using namespace tav::gdi;

namespace tav::gdi {

// Spans of the ellipse inscribed in [l, r) x [t, b), one per row, as Windows
// rasterises it: symmetric, every row of the box covered except where the
// curve leaves it empty.
std::vector<std::pair<int, int>> EllipseRows(int l, int t, int r, int b) {
  std::vector<std::pair<int, int>> rows;
  int w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return rows;
  rows.resize(h);
  double a = w / 2.0, c = h / 2.0;
  // Only the upper half is computed and then mirrored, which makes the shape symmetric. With an
  // odd height the middle row is written twice with the same values.
  for (int i = 0; i < (h + 1) / 2; ++i) {
    // In a 4 by 4 box row 0 has dy = 0.75 and half = 1.32, so x1 = lround(0.68) = 1 and the span
    // is 1 to 3. Row 1 has dy = 0.25 and spans 0 to 4.
    double dy = (c - (i + 0.5)) / c;  // from the centre, at the pixel centre
    double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    int x1 = (int)std::lround(a - half);
    int x2 = w - x1;
    // Near the tip of a narrow ellipse the rounding can leave no pixel. The row then gets one
    // centre pixel for an odd width, or two for an even one: in a box 2 wide and 20 high, row 0
    // has x1 = x2 = 1 and is widened to 0 to 2.
    if (x2 <= x1) {
      x1 = w / 2;
      x2 = x1 + (w & 1 ? 1 : 0);
      if (x2 == x1 && w > 0) {
        x1 = w / 2 - 1 < 0 ? 0 : w / 2 - 1;
        x2 = std::min(w, x1 + 2);
      }
    }
    rows[i] = {l + x1, l + x2};
    rows[h - 1 - i] = {l + x1, l + x2};
  }
  return rows;
}

// Takes each row's inset from an ellipse of the corner size, and rows between the corners get
// none. Reversed edges are swapped, and the corner is limited to the rectangle, so the ellipse
// rows always fit. A corner under 2 pixels either way gives a plain rectangle.
Rgn RoundRectRgn(int l, int t, int r, int b, int ew, int eh) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  int w = r - l, h = b - t;
  ew = std::min(std::abs(ew), w);
  eh = std::min(std::abs(eh), h);
  if (ew < 2 || eh < 2) return Rgn::FromRect(l, t, r, b);
  auto corner = EllipseRows(0, 0, ew, eh);
  std::vector<std::vector<int>> rows(h);
  for (int y = 0; y < h; ++y) {
    int inset = 0;
    // The bottom rows use the ellipse's lower half, aligned to its last row: with h = 20 and eh =
    // 6, row 17 reads corner[3] and row 19 reads corner[5].
    if (y < eh / 2) inset = corner[y].first;
    else if (y >= h - eh / 2) inset = corner[eh - (h - y)].first;
    int x1 = l + inset, x2 = r - inset;
    if (x1 < x2) rows[y] = {x1, x2};
  }
  return Rgn::FromRows(t, rows);
}

// Tests each pixel row along its centre line: it collects the edges crossed, sorts them by x and
// turns the inside stretches into spans. The last point joins back to the first. Fewer than three
// points give an empty region.
Rgn PolygonRgn(const POINT* pts, int n, int mode) {
  Rgn g;
  if (!pts || n < 3) return g;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, (int)pts[i].y);
    ymax = std::max(ymax, (int)pts[i].y);
  }
  std::vector<std::pair<double, int>> xs;
  for (int y = ymin; y < ymax; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (int i = 0; i < n; ++i) {
      POINT a = pts[i], b = pts[(i + 1) % n];
      // A horizontal edge can't cross a row's centre line, and it would divide by zero below.
      if (a.y == b.y) continue;
      // The direction must be read before the swap, which loses it. WINDING needs the sign, while
      // the swap lets the interpolation assume a is the upper end.
      int dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      // Vertices are whole numbers and yc ends in .5, so a centre line never passes through a
      // vertex and no crossing is counted twice.
      if (yc < a.y || yc >= b.y) continue;
      double x = a.x + (yc - a.y) * (double)(b.x - a.x) / (double)(b.y - a.y);
      xs.emplace_back(x, dir);
    }
    std::sort(xs.begin(), xs.end());
    // Pixel x is inside when its centre is: x in [ceil(a - 0.5), ceil(b - 0.5)).
    std::vector<std::pair<int, int>> pr;
    int wind = 0;
    double start = 0;
    for (size_t k = 0; k < xs.size(); ++k) {
      // In the alternate mode every crossing toggles inside and outside, so the parity of k is
      // enough. In WINDING mode a stretch is inside while the sum of directions isn't zero, so two
      // nested outlines drawn the same way stay filled at a sum of 2.
      bool was = mode == WINDING ? wind != 0 : (k & 1);
      wind += xs[k].second;
      bool now = mode == WINDING ? wind != 0 : !(k & 1);
      if (!was && now) start = xs[k].first;
      else if (was && !now) pr.emplace_back((int)std::ceil(start - 0.5), (int)std::ceil(xs[k].first - 0.5));
    }
    std::vector<int> row;
    // Spans that rounded to nothing are dropped and touching ones joined, which keeps the row
    // sorted and free of overlaps, as band lookups need.
    for (auto& sp : pr) {
      if (sp.first >= sp.second) continue;
      if (!row.empty() && sp.first <= row.back()) row.back() = std::max(row.back(), sp.second);
      else {
        row.push_back(sp.first);
        row.push_back(sp.second);
      }
    }
    g.PushBand(y, y + 1, std::move(row));
  }
  return g;
}

}  // namespace tav::gdi

// Moves the shape into a registered object. The caller owns the handle and ends it with
// DeleteObject.
static HRGN NewRegion(Rgn&& r) {
  auto* o = new Region();
  o->rgn = std::move(r);
  Register(o);
  return (HRGN)o;
}

extern "C" {

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
  return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

// Negative values shrink the rectangle. Shrinking too far makes the edges cross, which IsRectEmpty
// then reports as empty.
BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Null and reversed rectangles count as empty too.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

// The right and bottom edges are outside: (10, 10) isn't in the rectangle 0, 0, 10, 10.
BOOL PtInRect(const RECT* r, POINT pt) {
  return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

// Compares coordinates only, so two empty rectangles at different places aren't equal.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst) return FALSE;
  // The >= tests mean that rectangles which only share an edge don't intersect.
  if (!a || !b || IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right || b->left >= a->right ||
      a->top >= b->bottom || b->top >= a->bottom) {
    SetRectEmpty(dst);
    return FALSE;
  }
  // Built in a local first, because dst may be the same rectangle as a or b.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  *dst = r;
  return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst) return FALSE;
  // An empty or null input is left out altogether, so its coordinates can't stretch the union.
  bool ea = !a || IsRectEmpty(a), eb = !b || IsRectEmpty(b);
  if (ea && eb) {
    SetRectEmpty(dst);
    return FALSE;
  }
  if (ea) {
    *dst = *b;
    return TRUE;
  }
  if (eb) {
    *dst = *a;
    return TRUE;
  }
  RECT r{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
         std::max(a->bottom, b->bottom)};
  *dst = r;
  return TRUE;
}

// Removes b from a only where b covers the full width or height up to an edge. 0, 0, 10, 10 minus
// 0, 0, 4, 10 gives 4, 0, 10, 10, but minus the corner 0, 0, 4, 4 it stays whole. dst may be a,
// which is copied first.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a) return FALSE;
  RECT src = *a;
  if (IsRectEmpty(&src)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  RECT in;
  if (b && IntersectRect(&in, &src, b)) {
    // Only a cut that leaves a rectangle changes it.
    if (in.top == src.top && in.bottom == src.bottom) {
      if (in.left == src.left) src.left = in.right;
      else if (in.right == src.right) src.right = in.left;
    } else if (in.left == src.left && in.right == src.right) {
      if (in.top == src.top) src.top = in.bottom;
      else if (in.bottom == src.bottom) src.bottom = in.top;
    }
  }
  *dst = src;
  // If b covers a completely, the cut sets left to right, and the result is reported here as
  // empty.
  if (IsRectEmpty(dst)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  return TRUE;
}

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(Rgn::FromRect(l, t, r, b)); }

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return NewRegion(RoundRectRgn(l, t, r, b, w, h)); }

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  // Swapped here because EllipseRows returns no rows for a reversed box.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  auto rows = EllipseRows(l, t, r, b);
  std::vector<std::vector<int>> xs(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].first < rows[i].second) xs[i] = {rows[i].first, rows[i].second};
  return NewRegion(Rgn::FromRows(t, xs));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

// Two points pass this test but give an empty region, since PolygonRgn needs three.
HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
  if (!pts || count < 2) return nullptr;
  return NewRegion(PolygonRgn(pts, count, mode));
}

// dst must be an existing region and may also be a source, because Combine returns a new value
// before the assignment. b isn't looked at for RGN_COPY, so it may be null there. The lock is held
// throughout, so DeleteObject can't free an operand midway.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Region* d = Get<Region>(dst);
  Region* ra = Get<Region>(a);
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->rgn = ra->rgn;
    return d->rgn.Complexity();
  }
  Region* rb = Get<Region>(b);
  if (!rb) return ERROR;
  d->rgn = Rgn::Combine(ra->rgn, rb->rgn, mode);
  return d->rgn.Complexity();
}

int OffsetRgn(HRGN h, int dx, int dy) {
  Region* r = Get<Region>(h);
  if (!r) return ERROR;
  r->rgn.Offset(dx, dy);
  return r->rgn.Complexity();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  Region* r = Get<Region>(h);
  return r && r->rgn.Contains(x, y);
}

// Reversed edges are put in order first, because Intersects assumes them so. Touching along an
// edge isn't enough.
BOOL RectInRegion(HRGN h, const RECT* rc) {
  Region* r = Get<Region>(h);
  if (!r || !rc) return FALSE;
  RECT n = *rc;
  if (n.left > n.right) std::swap(n.left, n.right);
  if (n.top > n.bottom) std::swap(n.top, n.bottom);
  return r->rgn.Intersects(n);
}

// An empty region gives an all-zero box and NULLREGION.
int GetRgnBox(HRGN h, LPRECT box) {
  Region* r = Get<Region>(h);
  if (!r || !box) return ERROR;
  *box = r->rgn.Box();
  return r->rgn.Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Region* ra = Get<Region>(a);
  Region* rb = Get<Region>(b);
  if (!ra || !rb) return ERROR;
  return ra->rgn == rb->rgn;
}

// Replaces the shape inside the existing object, so the handle stays the same.
BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  Region* g = Get<Region>(h);
  if (!g) return FALSE;
  g->rgn = Rgn::FromRect(l, t, r, b);
  return TRUE;
}

// Meant to be called twice: with null data it returns the size needed, then it fills the buffer. A
// buffer that is too small gives 0 and isn't written to.
DWORD GetRegionData(HRGN h, DWORD size, LPRGNDATA data) {
  Region* g = Get<Region>(h);
  if (!g) return 0;
  std::vector<RECT> rects = g->rgn.Rects();
  DWORD need = (DWORD)(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  if (!data) return need;
  if (size < need) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = (DWORD)rects.size();
  data->rdh.nRgnSize = (DWORD)(rects.size() * sizeof(RECT));
  data->rdh.rcBound = g->rgn.Box();
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return need;
}

// Accepts rectangles in any order, overlapping or not, since FromRects sorts and merges them.
HRGN ExtCreateRegion(const XFORM* xf, DWORD size, const RGNDATA* data) {
  if (!data || size < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES) return nullptr;
  DWORD n = data->rdh.nCount;
  if (size < data->rdh.dwSize + n * sizeof(RECT)) return nullptr;
  const RECT* rs = reinterpret_cast<const RECT*>(reinterpret_cast<const char*>(data) + data->rdh.dwSize);
  std::vector<RECT> out;
  out.reserve(n);
  for (DWORD i = 0; i < n; ++i) {
    RECT r;
    std::memcpy(&r, rs + i, sizeof r);
    if (xf) {
      if (xf->eM12 != 0 || xf->eM21 != 0) return nullptr;  // only scaling and moving
      double l = r.left * xf->eM11 + xf->eDx, rr = r.right * xf->eM11 + xf->eDx;
      double t = r.top * xf->eM22 + xf->eDy, b = r.bottom * xf->eM22 + xf->eDy;
      // A negative scale swaps the edges, so they are ordered again: left 2 and right 5 scaled by
      // -1 become -5 and -2.
      r = RECT{(LONG)std::lround(std::min(l, rr)), (LONG)std::lround(std::min(t, b)),
               (LONG)std::lround(std::max(l, rr)), (LONG)std::lround(std::max(t, b))};
    }
    out.push_back(r);
  }
  return NewRegion(Rgn::FromRects(out));
}

}  // extern "C"
