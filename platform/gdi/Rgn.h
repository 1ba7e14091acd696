// Regions as y-x bands: a sorted list of horizontal bands, each with sorted,
// disjoint, non-touching [x1, x2) spans. Neighbouring bands with equal spans
// are merged, so two equal point sets have equal representations.
#pragma once

#include <vector>

#include "win/types.h"

namespace tav::gdi {

struct Band {
  int top = 0;
  int bottom = 0;
  std::vector<int> xs;  // x1, x2, x1, x2, ...
  bool operator==(const Band& o) const { return top == o.top && bottom == o.bottom && xs == o.xs; }
};

class Rgn {
 public:
  std::vector<Band> bands;

  Rgn() = default;
  static Rgn FromRect(int l, int t, int r, int b);
  static Rgn FromRect(const RECT& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
  // Any set of rectangles (they may overlap); empty ones are skipped.
  static Rgn FromRects(const std::vector<RECT>& rects);
  // Rows of spans: rows[i] holds the spans of row top + i.
  static Rgn FromRows(int top, const std::vector<std::vector<int>>& rows);

  bool Empty() const { return bands.empty(); }
  RECT Box() const;
  int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;
  void Offset(int dx, int dy);
  std::vector<RECT> Rects() const;
  // The spans of row y (null when none).
  const std::vector<int>* RowSpans(int y) const;
  bool operator==(const Rgn& o) const { return bands == o.bands; }

  static Rgn Combine(const Rgn& a, const Rgn& b, int mode);
  Rgn And(const Rgn& o) const { return Combine(*this, o, 1); }
  Rgn Or(const Rgn& o) const { return Combine(*this, o, 2); }
  Rgn Diff(const Rgn& o) const { return Combine(*this, o, 4); }

  // Appends a band below the last one, merging it when it continues it.
  void PushBand(int top, int bottom, std::vector<int>&& xs);
};

}  // namespace tav::gdi
