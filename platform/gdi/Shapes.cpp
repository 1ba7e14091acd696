// Lines and shapes, aliased on integer coordinates as GDI draws them: a line
// leaves out its end pixel; Rectangle's outline runs on the inner edge of the
// rectangle (right and bottom exclusive); a null pen shrinks the filled area
// by one pixel on the right and bottom.
#include <algorithm>
#include <cmath>

#include "GdiInternal.h"

namespace tav::gdi {
// One [first, second) pixel span per row, row 0 being t. EllipseRgnRows takes a pair with first >=
// second as an empty row.
std::vector<std::pair<int, int>> EllipseRows(int l, int t, int r, int b);
Rgn RoundRectRgn(int l, int t, int r, int b, int ew, int eh);
Rgn PolygonRgn(const POINT* pts, int n, int mode);
}  // namespace tav::gdi

using namespace tav::gdi;

namespace {

// Pixels of one primitive, collected before they are written so that a pixel
// is touched once even where wide strokes overlap (matters for XOR modes).
struct PixelSet {
  // y sits in the high 32 bits and x in the low ones, so pixel (3, 2) is 0x0000000200000003 and
  // equal keys mean the same pixel.
  std::vector<uint64_t> keys;
  std::vector<uint32_t> colors;  // parallel to keys, before sorting
  void Add(int x, int y, uint32_t c) {
    // The casts through uint32_t keep a negative x from sign-extending into the half that holds y;
    // Flush turns both halves back into signed values.
    keys.push_back(((uint64_t)(uint32_t)y << 32) | (uint32_t)x);
    colors.push_back(c);
  }
  void Flush(DC* dc, int rop2) {
    // Indices are sorted instead of the keys so that colors stays parallel. The sort is stable, so
    // among equal keys the colour added first comes first and is the one written.
    std::vector<size_t> idx(keys.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    uint64_t last = ~0ull;
    for (size_t i : idx) {
      if (keys[i] == last) continue;
      last = keys[i];
      PutPixelRop2(dc, (int)(int32_t)(uint32_t)keys[i], (int)(int32_t)(keys[i] >> 32), colors[i], rop2);
    }
    // Emptying the set lets it collect again without writing the old pixels a second time.
    keys.clear();
    colors.clear();
  }
};

// One drawing operation with the DC's pen: construct it, check Visible(), add lines, then call
// Flush(), without which nothing reaches the surface. The dash position carries over from one Line
// to the next, so a pattern runs on around corners. Without a pen the fields keep their defaults
// and Visible() is false.
struct Stroke {
  DC* dc;
  Pen* pen;
  uint32_t color = 0, bk = 0;
  bool opaque = false;
  int width = 1;
  // Lengths count calls of Dot; empty means a solid line. Even entries are drawn and odd ones are
  // gaps, so the list needs an even length for this to hold after it wraps round.
  std::vector<int> dashes;  // on, off, on, off...
  int dashIdx = 0, dashLeft = 0;
  PixelSet px;

  explicit Stroke(DC* d) : dc(d), pen(CurrentPen(d)) {
    if (!pen) return;
    COLORREF c = pen->dcPen ? d->st.dcPenColor : pen->color;
    color = ToPixel(Resolve(c));
    bk = ToPixel(Resolve(d->st.bkColor));
    opaque = d->st.bkMode == OPAQUE;
    width = std::max(1, pen->width);
    switch (pen->style) {
      case PS_DASH: dashes = {18, 6}; break;
      case PS_DOT: dashes = {3, 3}; break;
      case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
      case PS_ALTERNATE: dashes = {1, 1}; break;
      case PS_USERSTYLE:
        for (DWORD v : pen->user) dashes.push_back((int)std::max<DWORD>(v, 1));
        if (dashes.size() & 1) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
        break;
      default: break;
    }
    if (!dashes.empty()) dashLeft = dashes[0];
  }
  bool Visible() const { return pen && pen->style != PS_NULL; }

  // Uses up one step of the dash pattern per call, before the nib is applied, so a wide pen does
  // not stretch its dashes. Gaps are dropped, or painted in the background colour when the mode is
  // OPAQUE.
  void Dot(int x, int y) {
    uint32_t c = color;
    if (!dashes.empty()) {
      // Read before the pattern advances, so the pixel belongs to the entry it uses up: with {3,
      // 3}, calls 1 to 3 are on and 4 to 6 are off.
      bool on = (dashIdx & 1) == 0;
      if (--dashLeft <= 0) {
        dashIdx = (dashIdx + 1) % (int)dashes.size();
        dashLeft = dashes[dashIdx];
      }
      if (!on) {
        if (!opaque) return;
        c = bk;
      }
    }
    if (width <= 1) {
      px.Add(x, y, c);
      return;
    }
    // A round nib of the pen's width.
    double r = width / 2.0;
    // The nib spans exactly width pixels: -1..1 for width 3, -2..1 for width 4.
    int lo = -(width / 2), hi = (width - 1) / 2;
    // An even nib has its centre between two pixels. Width 4 tests against 4.25: a corner is 1.5
    // away on both axes, giving 4.5, so the four corners drop out and 12 pixels remain.
    double cx = (width % 2) ? 0.0 : -0.5;
    for (int j = lo; j <= hi; ++j)
      for (int i = lo; i <= hi; ++i) {
        double dx = i - cx, dy = j - cx;
        if (dx * dx + dy * dy <= r * r + 0.25) px.Add(x + i, y + j, c);
      }
  }

  // Surface coordinates; the end pixel is left out.
  void Line(int x0, int y0, int x1, int y1, bool lastToo = false) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // One pixel is made per step along the longer axis, which leaves no gaps. n is at least 1 past
    // the next check, so the divisors below are never zero.
    int n = std::max(dx, dy);
    if (n == 0) {
      if (lastToo) Dot(x0, y0);
      return;
    }
    for (int i = 0; i < n + (lastToo ? 1 : 0); ++i) {
      int x, y;
      if (dx >= dy) {
        x = x0 + sx * i;
        // Rounds to the nearest row, with halves going towards the start: for dx = 4 and dy = 2
        // the steps 0 to 3 give offsets 0, 0, 1, 1. 2LL keeps the product from overflowing int.
        y = y0 + sy * (int)((2LL * i * dy + dx - 1) / (2LL * dx));
      } else {
        y = y0 + sy * i;
        x = x0 + sx * (int)((2LL * i * dx + dy - 1) / (2LL * dy));
      }
      Dot(x, y);
    }
  }

  void Flush() { px.Flush(dc, dc->st.rop2); }
};

// Takes a region in surface coordinates and uses the DC's own brush and raster operation.
void FillRowsBrush(DC* dc, const Rgn& r) {
  Brush* b = CurrentBrush(dc);
  FillRgnSurface(dc, r, b, dc->st.rop2);
}

// Pixels of r that touch its outside (4-neighbours), i.e. a 1-pixel outline.
Rgn Outline(const Rgn& r) {
  // e shrinks to the pixels whose four neighbours are all in r: each shifted copy tests one side,
  // the copy moved right by 1 testing the left neighbour. A 4 x 3 rectangle keeps 2 x 1 inside,
  // leaving a ring of 10 pixels.
  Rgn e = r;
  Rgn t = r;
  t.Offset(1, 0);
  e = e.And(t);
  t = r;
  t.Offset(-1, 0);
  e = e.And(t);
  t = r;
  t.Offset(0, 1);
  e = e.And(t);
  t = r;
  t.Offset(0, -1);
  e = e.And(t);
  return r.Diff(e);
}

// Paints every pixel of ring in the pen's colour. It bypasses Dot, so dashes and nib have no
// effect here; the caller has already built the pen's width into the region.
void StrokeRgn(DC* dc, const Rgn& ring) {
  Stroke s(dc);
  if (!s.Visible()) return;
  for (const Band& b : ring.bands)
    for (int y = b.top; y < b.bottom; ++y)
      for (size_t i = 0; i < b.xs.size(); i += 2)
        for (int x = b.xs[i]; x < b.xs[i + 1]; ++x) s.px.Add(x, y, s.color);
  s.Flush();
}

Rgn EllipseRgnRows(int l, int t, int r, int b) {
  auto rows = EllipseRows(l, t, r, b);
  std::vector<std::vector<int>> xs(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].first < rows[i].second) xs[i] = {rows[i].first, rows[i].second};
  return Rgn::FromRows(t, xs);
}

void Normalise(int& l, int& t, int& r, int& b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
}

// Draws a closed shape given by a region builder for a box: the fill inside
// the outline, then the outline with the pen.
template <class Make>
BOOL DrawBoxShape(HDC hdc, int l, int t, int r, int b, Make make) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  l = dc->Sx(l);
  r = dc->Sx(r);
  t = dc->Sy(t);
  b = dc->Sy(b);
  // Must come after the mapping and before the box is shrunk or grown below: on swapped edges, r -
  // 1 would widen the box instead.
  Normalise(l, t, r, b);
  Pen* pen = CurrentPen(dc);
  bool nullPen = !pen || pen->style == PS_NULL;
  if (nullPen) {
    // With no outline to draw, a box of 0, 0, 10, 10 fills 9 x 9 pixels.
    FillRowsBrush(dc, make(l, t, r - 1, b - 1));
    return TRUE;
  }
  int w = std::max(1, pen->width);
  if (pen->style == PS_INSIDEFRAME || w == 1) {
    Rgn outer = make(l, t, r, b);
    // The ring lies wholly inside the box. For 0, 0, 10, 10 and width 1 it has 36 pixels and the
    // fill 64; for width 3 the inner box is 3, 3, 7, 7.
    Rgn ring = w == 1 ? Outline(outer) : outer.Diff(make(l + w, t + w, r - w, b - w));
    // Fill and ring share no pixel, so with a mixing raster operation the brush never shows
    // through the outline.
    FillRowsBrush(dc, outer.Diff(ring));
    StrokeRgn(dc, ring);
    return TRUE;
  }
  // A wide pen is centred on the outline.
  int lo = (w - 1) / 2, hi = w / 2;
  // For a box from 0 to 10 and width 3, lo and hi are 1: outer runs from -1 to 11 and inner from 2
  // to 8, so the strokes cover -1..1 and 8..10, centred on the edge pixels 0 and 9.
  Rgn outer = make(l - lo, t - lo, r + hi, b + hi);
  Rgn inner = make(l - lo + w, t - lo + w, r + hi - w, b + hi - w);
  FillRowsBrush(dc, inner);
  StrokeRgn(dc, outer.Diff(inner));
  return TRUE;
}

double AngleOf(double x, double y, double cx, double cy) {
  // Counter-clockwise angle on screen (y grows downwards).
  return std::atan2(-(y - cy), x - cx);
}

// Tells whether a lies on the counter-clockwise way from a0 to a1; equal ends mean the full turn.
// Adding two turns keeps fmod's argument positive for atan2 angles. From 170 to -170 degrees s is
// 20: 180 gives d = 10 and is inside, 0 gives d = 190 and is not.
bool InSweep(double a, double a0, double a1) {
  const double two = 2 * M_PI;
  double s = std::fmod(a1 - a0 + 2 * two, two);
  double d = std::fmod(a - a0 + 2 * two, two);
  if (s == 0) return true;
  return d <= s;
}

}  // namespace

extern "C" {

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.pos;
  // The position is kept in logical coordinates; LineTo maps it when it draws.
  dc->st.pos = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) {
  DC* dc = GetDC(hdc);
  if (!dc || !pt) return FALSE;
  *pt = dc->st.pos;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  // A new Stroke per call starts the dash pattern afresh, whereas Polyline runs one pattern
  // through all its segments.
  Stroke s(dc);
  if (s.Visible()) {
    s.Line(dc->Sx(dc->st.pos.x), dc->Sy(dc->st.pos.y), dc->Sx(x), dc->Sy(y));
    s.Flush();
  }
  // The position moves even when the pen draws nothing.
  dc->st.pos = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int n) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !pts || n < 2) return FALSE;
  Stroke s(dc);
  if (!s.Visible()) return TRUE;
  // Each segment leaves out its end pixel and the next one starts on it, so joints are not doubled
  // and only the last point stays undrawn.
  for (int i = 0; i + 1 < n; ++i) s.Line(dc->Sx(pts[i].x), dc->Sy(pts[i].y), dc->Sx(pts[i + 1].x), dc->Sy(pts[i + 1].y));
  s.Flush();
  return TRUE;
}

// Starts from the current position and leaves it at the last point, since each step is a LineTo; n
// = 0 succeeds and changes nothing.
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD n) {
  DC* dc = GetDC(hdc);
  if (!dc || !pts) return FALSE;
  for (DWORD i = 0; i < n; ++i) LineTo(hdc, pts[i].x, pts[i].y);
  return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys) {
  if (!pts || !counts) return FALSE;
  for (DWORD i = 0; i < polys; ++i) {
    Polyline(hdc, pts, (int)counts[i]);
    pts += counts[i];
  }
  return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys) {
  if (!pts || !counts) return FALSE;
  for (int i = 0; i < polys; ++i) {
    Polygon(hdc, pts, counts[i]);
    pts += counts[i];
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int n) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !pts || n < 2) return FALSE;
  std::vector<POINT> sp(pts, pts + n);
  for (POINT& p : sp) p = POINT{dc->Sx(p.x), dc->Sy(p.y)};
  // The fill goes first because the outline runs over its edge pixels.
  FillRowsBrush(dc, PolygonRgn(sp.data(), n, dc->st.polyFill));
  Stroke s(dc);
  if (s.Visible()) {
    // The modulo closes the figure with an edge from the last point back to the first, so every
    // vertex is drawn as the start of an edge.
    for (int i = 0; i < n; ++i) s.Line(sp[i].x, sp[i].y, sp[(i + 1) % n].x, sp[(i + 1) % n].y);
    s.Flush();
  }
  return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  return DrawBoxShape(hdc, l, t, r, b, [](int l, int t, int r, int b) { return Rgn::FromRect(l, t, r, b); });
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
  return DrawBoxShape(hdc, l, t, r, b, [w, h](int l, int t, int r, int b) { return RoundRectRgn(l, t, r, b, w, h); });
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
  return DrawBoxShape(hdc, l, t, r, b, [](int l, int t, int r, int b) { return EllipseRgnRows(l, t, r, b); });
}

// Works pixel by pixel: builds the whole ellipse, splits it into a one-pixel ring and an inside,
// and keeps the pixels whose angle from the centre lies in the sweep.
static BOOL ArcPie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2, bool pie) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  int L = dc->Sx(l), T = dc->Sy(t), R = dc->Sx(r), B = dc->Sy(b);
  Normalise(L, T, R, B);
  // The right and bottom edges are exclusive, so for 0 to 10 the centre is 4.5, midway between
  // pixels 0 and 9.
  double cx = (L + R - 1) / 2.0, cy = (T + B - 1) / 2.0;
  // The two end points need not lie on the ellipse; only their direction from the centre counts.
  double a0 = AngleOf(dc->Sx(x1), dc->Sy(y1), cx, cy), a1 = AngleOf(dc->Sx(x2), dc->Sy(y2), cx, cy);
  Rgn full = EllipseRgnRows(L, T, R, B);
  auto sweep = [&](const Rgn& g) {
    std::vector<RECT> keep;
    for (const Band& bd : g.bands)
      for (int y = bd.top; y < bd.bottom; ++y)
        for (size_t i = 0; i < bd.xs.size(); i += 2)
          for (int x = bd.xs[i]; x < bd.xs[i + 1]; ++x)
            if (InSweep(AngleOf(x, y, cx, cy), a0, a1)) keep.push_back(RECT{x, y, x + 1, y + 1});
    return Rgn::FromRects(keep);
  };
  Rgn ring = Outline(full);
  if (pie) FillRowsBrush(dc, sweep(full.Diff(ring)));
  StrokeRgn(dc, sweep(ring));
  if (pie) {
    // Both radii go through one Stroke, so the centre pixel they share is written once.
    Stroke s(dc);
    if (s.Visible()) {
      int ix = (int)std::lround(cx), iy = (int)std::lround(cy);
      double rx = (R - L) / 2.0, ry = (B - T) / 2.0;
      s.Line(ix, iy, (int)std::lround(cx + rx * std::cos(a0)), (int)std::lround(cy - ry * std::sin(a0)));
      s.Line(ix, iy, (int)std::lround(cx + rx * std::cos(a1)), (int)std::lround(cy - ry * std::sin(a1)));
      s.Flush();
    }
  }
  return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcPie(hdc, l, t, r, b, x1, y1, x2, y2, false);
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcPie(hdc, l, t, r, b, x1, y1, x2, y2, true);
}

// Moves a copy to surface coordinates, leaving the region behind the handle where it is. On a bad
// handle it returns false and out is untouched.
static bool SurfaceRgn(DC* dc, HRGN h, Rgn& out) {
  Region* r = Get<Region>(h);
  if (!r) return false;
  out = r->rgn;
  out.Offset(dc->Sx(0), dc->Sy(0));
  return true;
}

BOOL FillRgn(HDC hdc, HRGN h, HBRUSH brush) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  Brush* b = Get<Brush>(brush);
  Rgn r;
  if (!dc || !b || !SurfaceRgn(dc, h, r)) return FALSE;
  // R2_COPYPEN ignores the DC's raster operation, which PaintRgn honours.
  FillRgnSurface(dc, r, b, R2_COPYPEN);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN h) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  Rgn r;
  if (!dc || !SurfaceRgn(dc, h, r)) return FALSE;
  FillRgnSurface(dc, r, CurrentBrush(dc), dc->st.rop2);
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN h, HBRUSH brush, int w, int ht) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  Brush* b = Get<Brush>(brush);
  Rgn r;
  if (!dc || !b || !SurfaceRgn(dc, h, r)) return FALSE;
  Rgn e = r;
  // Every shift from 1 to w is tested, not just w, so that holes narrower than the frame are
  // framed too. For a row from 0 to 10 and w = 2, pixels 2 to 7 stay inside and 0, 1, 8 and 9 form
  // the frame. Widths below 1 count as 1.
  for (int i = 1; i <= std::max(w, 1); ++i) {
    Rgn t = r;
    t.Offset(i, 0);
    e = e.And(t);
    t = r;
    t.Offset(-i, 0);
    e = e.And(t);
  }
  for (int j = 1; j <= std::max(ht, 1); ++j) {
    Rgn t = r;
    t.Offset(0, j);
    e = e.And(t);
    t = r;
    t.Offset(0, -j);
    e = e.And(t);
  }
  FillRgnSurface(dc, r.Diff(e), b, R2_COPYPEN);
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN h) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  Rgn r;
  if (!dc || !SurfaceRgn(dc, h, r)) return FALSE;
  // R2_NOT inverts what is on the surface whatever the brush's colour; the black brush only fills
  // the parameter.
  FillRgnSurface(dc, r, Get<Brush>(GetStockObject(BLACK_BRUSH)), R2_NOT);
  return TRUE;
}

}  // extern "C"
