/*
 * Keeps an area as bands from top to bottom, each a range of rows that share one sorted list of x
 * values, read in pairs as start and excluded end. Builders that make several bands pass them
 * through PushBand, which drops empty ones and joins equal neighbours. The lookups depend on this
 * order, as they binary-search the bands by row and then the x values by column. Combine sweeps
 * two such lists at once and builds a new one. Nothing here locks, so callers that share a region
 * between threads must do it themselves.
 */
#include "Rgn.h"

#include <algorithm>
#include <climits>

#include "win/gdi.h"

namespace tav::gdi {

// Reversed edges are swapped. A rectangle without area adds no band, so an empty region has an
// empty list.
Rgn Rgn::FromRect(int l, int t, int r, int b) {
  Rgn g;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l < r && t < b) g.bands.push_back(Band{t, b, {l, r}});
  return g;
}

// Bands must arrive from top to bottom with sorted xs; neither is checked here. Rows 3 to 4 and 4
// to 5 that both hold {0, 8} become one band from 3 to 5.
void Rgn::PushBand(int top, int bottom, std::vector<int>&& xs) {
  if (xs.empty() || top >= bottom) return;
  if (!bands.empty()) {
    Band& last = bands.back();
    if (last.bottom == top && last.xs == xs) {
      last.bottom = bottom;
      return;
    }
  }
  bands.push_back(Band{top, bottom, std::move(xs)});
}

// Sorted union of possibly overlapping spans (pairs in any order).
static std::vector<int> NormaliseSpans(std::vector<std::pair<int, int>>& spans) {
  // Once sorted by start, a span can only meet the last one written: {1,4}, {3,6} and {6,8} become
  // {1, 8}. Spans that just touch are joined too.
  std::sort(spans.begin(), spans.end());
  std::vector<int> out;
  for (auto& s : spans) {
    if (s.first >= s.second) continue;
    if (!out.empty() && s.first <= out.back()) {
      out.back() = std::max(out.back(), s.second);
    } else {
      out.push_back(s.first);
      out.push_back(s.second);
    }
  }
  return out;
}

// Cuts the plane at every distinct top and bottom. Within one such strip the set of covering
// rectangles can't change, so a single list of spans describes it.
Rgn Rgn::FromRects(const std::vector<RECT>& rects) {
  std::vector<int> ys;
  std::vector<RECT> rs;
  rs.reserve(rects.size());
  for (RECT r : rects) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    // Empty rectangles are dropped before they can add needless cuts.
    if (r.left >= r.right || r.top >= r.bottom) continue;
    rs.push_back(r);
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  Rgn g;
  if (rs.empty()) return g;
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::sort(rs.begin(), rs.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  // Holds pointers into rs, so rs must not change from here on.
  std::vector<const RECT*> active;
  size_t next = 0;
  std::vector<std::pair<int, int>> spans;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y0 = ys[i], y1 = ys[i + 1];
    while (next < rs.size() && rs[next].top <= y0) active.push_back(&rs[next++]);
    // Every bottom is itself a cut, so a rectangle that is still active covers the whole strip. A
    // strip that none covers gives no spans, and PushBand skips it.
    active.erase(std::remove_if(active.begin(), active.end(), [&](const RECT* r) { return r->bottom <= y0; }),
                 active.end());
    spans.clear();
    for (const RECT* r : active) spans.emplace_back(r->left, r->right);
    g.PushBand(y0, y1, NormaliseSpans(spans));
  }
  return g;
}

// Row i covers y = top + i. Each row must already be sorted and free of overlaps; an empty row
// leaves a gap.
Rgn Rgn::FromRows(int top, const std::vector<std::vector<int>>& rows) {
  Rgn g;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<int> xs = rows[i];
    g.PushBand(top + (int)i, top + (int)i + 1, std::move(xs));
  }
  return g;
}

RECT Rgn::Box() const {
  RECT r{0, 0, 0, 0};
  if (bands.empty()) return r;
  r.top = bands.front().top;
  r.bottom = bands.back().bottom;
  r.left = INT_MAX;
  r.right = INT_MIN;
  for (const Band& b : bands) {
    // The xs are sorted, so the first and last values are the band's outer edges.
    r.left = std::min(r.left, (LONG)b.xs.front());
    r.right = std::max(r.right, (LONG)b.xs.back());
  }
  return r;
}

int Rgn::Complexity() const {
  if (bands.empty()) return NULLREGION;
  // One band with one span is a plain rectangle.
  if (bands.size() == 1 && bands[0].xs.size() == 2) return SIMPLEREGION;
  return COMPLEXREGION;
}

// Finds the first band that ends below y, then checks its top, since y may lie in a gap. The
// pointer is valid only until the bands change.
static const Band* FindBand(const std::vector<Band>& bands, int y) {
  auto it = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
  if (it == bands.end() || it->top > y) return nullptr;
  return &*it;
}

const std::vector<int>* Rgn::RowSpans(int y) const {
  const Band* b = FindBand(bands, y);
  return b ? &b->xs : nullptr;
}

bool Rgn::Contains(int x, int y) const {
  const Band* b = FindBand(bands, y);
  if (!b) return false;
  // Counts the edges at or left of x; an odd count means inside. With {2, 5}, x = 2 counts 1 and
  // is inside, while x = 5 counts 2 and is outside.
  auto it = std::upper_bound(b->xs.begin(), b->xs.end(), x);
  return ((it - b->xs.begin()) & 1) == 1;
}

// r must have its edges in order. The early break relies on the bands being sorted.
bool Rgn::Intersects(const RECT& r) const {
  for (const Band& b : bands) {
    if (b.bottom <= r.top) continue;
    if (b.top >= r.bottom) break;
    for (size_t i = 0; i < b.xs.size(); i += 2)
      if (b.xs[i] < r.right && b.xs[i + 1] > r.left) return true;
  }
  return false;
}

void Rgn::Offset(int dx, int dy) {
  for (Band& b : bands) {
    b.top += dy;
    b.bottom += dy;
    for (int& x : b.xs) x += dx;
  }
}

std::vector<RECT> Rgn::Rects() const {
  std::vector<RECT> out;
  for (const Band& b : bands)
    for (size_t i = 0; i < b.xs.size(); i += 2) out.push_back(RECT{b.xs[i], b.top, b.xs[i + 1], b.bottom});
  return out;
}

// One-dimensional boolean operation on two span lists.
static void CombineSpans(const std::vector<int>* a, const std::vector<int>* b, int mode, std::vector<int>& out) {
  // Stands in for a missing operand, so the sweep needs no null cases.
  static const std::vector<int> none;
  const std::vector<int>& A = a ? *a : none;
  const std::vector<int>& B = b ? *b : none;
  out.clear();
  size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  while (i < A.size() || j < B.size()) {
    int x;
    if (j >= B.size() || (i < A.size() && A[i] <= B[j])) x = A[i];
    else x = B[j];
    // Both lists are moved past x before the result is judged, so {0, 5} OR {5, 9} gives {0, 9}
    // with no break at 5.
    while (i < A.size() && A[i] == x) {
      inA = !inA;
      ++i;
    }
    while (j < B.size() && B[j] == x) {
      inB = !inB;
      ++j;
    }
    bool now;
    switch (mode) {
      case RGN_AND: now = inA && inB; break;
      case RGN_OR: now = inA || inB; break;
      case RGN_XOR: now = inA != inB; break;
      case RGN_DIFF: now = inA && !inB; break;
      default: now = inA; break;
    }
    // Writes an edge only when the result changes, which keeps the output sorted, paired and free
    // of touching spans.
    if (now != inOut) {
      out.push_back(x);
      inOut = now;
    }
  }
}

// The cases with an empty operand must be settled first, because the sweep reads the first and
// last band of both.
Rgn Rgn::Combine(const Rgn& a, const Rgn& b, int mode) {
  if (mode == RGN_COPY) return a;
  Rgn out;
  if (mode == RGN_AND && (a.Empty() || b.Empty())) return out;
  if (b.Empty() && mode != RGN_AND) return a;
  if (a.Empty() && (mode == RGN_DIFF)) return out;
  if (a.Empty()) return b;  // OR, XOR
  // Sweep the y boundaries of both; between two boundaries both are constant.
  size_t ia = 0, ib = 0;
  int y = std::min(a.bands.front().top, b.bands.front().top);
  int yEnd = std::max(a.bands.back().bottom, b.bands.back().bottom);
  std::vector<int> xs;
  out.bands.reserve(a.bands.size() + b.bands.size());
  while (y < yEnd) {
    while (ia < a.bands.size() && a.bands[ia].bottom <= y) ++ia;
    while (ib < b.bands.size() && b.bands[ib].bottom <= y) ++ib;
    // Null means that y lies in a gap of that region or outside it.
    const Band* ba = (ia < a.bands.size() && a.bands[ia].top <= y) ? &a.bands[ia] : nullptr;
    const Band* bb = (ib < b.bands.size() && b.bands[ib].top <= y) ? &b.bands[ib] : nullptr;
    // Each step ends at the nearest boundary of either region: bands 0 to 10 and 5 to 15 are
    // handled as 0 to 5, 5 to 10 and 10 to 15.
    int next = yEnd;
    if (ba) next = std::min(next, ba->bottom);
    else if (ia < a.bands.size()) next = std::min(next, a.bands[ia].top);
    if (bb) next = std::min(next, bb->bottom);
    else if (ib < b.bands.size()) next = std::min(next, b.bands[ib].top);
    if (ba || bb) {
      CombineSpans(ba ? &ba->xs : nullptr, bb ? &bb->xs : nullptr, mode, xs);
      // Passes a copy, because PushBand takes the vector over and xs is used again in the next
      // step.
      if (!xs.empty()) out.PushBand(y, next, std::vector<int>(xs));
    }
    y = next;
  }
  return out;
}

}  // namespace tav::gdi
