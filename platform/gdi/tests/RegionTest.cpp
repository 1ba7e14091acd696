/*
 * Checks rectangle arithmetic and GDI regions: combining, comparing, curved and polygonal shapes,
 * serialising, and building an outline from pixel runs. Rows turns a region into text by probing
 * each pixel, so shapes can be compared as pictures. Rgn deletes its handle at the end of its
 * scope, which lets tests create many regions without cleanup lines. Rectangles are half-open
 * throughout: left and top are inside, right and bottom are not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/gdi.h"

namespace {

// The region as rows of '#' and '.', over [0, w) x [0, h).
std::vector<std::string> Rows(HRGN r, int w, int h) {
  std::vector<std::string> out;
  for (int y = 0; y < h; ++y) {
    std::string s;
    for (int x = 0; x < w; ++x) s += PtInRegion(r, x, y) ? '#' : '.';
    out.push_back(s);
  }
  return out;
}

// Owns one region handle and converts to HRGN for the GDI calls. Pass it through that conversion
// and do not copy it, because each Rgn deletes its handle when destroyed.
struct Rgn {
  HRGN h;
  explicit Rgn(HRGN r) : h(r) {}
  ~Rgn() { DeleteObject(h); }
  operator HRGN() const { return h; }
};

TEST(RectHelpers, Basics) {
  RECT a, b{2, 2, 6, 6}, c;
  SetRect(&a, 0, 0, 4, 4);
  EXPECT_TRUE(IntersectRect(&c, &a, &b));
  EXPECT_EQ((std::vector<LONG>{c.left, c.top, c.right, c.bottom}), (std::vector<LONG>{2, 2, 4, 4}));
  RECT distant{10, 10, 12, 12};
  EXPECT_FALSE(IntersectRect(&c, &a, &distant));
  // A failed intersection also empties the output, so c does not keep the earlier result.
  EXPECT_TRUE(IsRectEmpty(&c));
  EXPECT_TRUE(UnionRect(&c, &a, &b));
  EXPECT_EQ(c.right, 6);
  // Left equals right, so this is empty even though it is 4 high.
  RECT empty{5, 5, 5, 9};
  EXPECT_TRUE(UnionRect(&c, &a, &empty));  // empty rectangles do not grow the union
  EXPECT_TRUE(EqualRect(&c, &a));
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{4, 0}));  // right and bottom are outside
  OffsetRect(&a, 1, 2);
  InflateRect(&a, 1, 1);
  // From (0, 0, 4, 4), the offset gives (1, 2, 5, 6), and inflating by 1 moves each side outwards
  // to (0, 1, 6, 7).
  EXPECT_EQ((std::vector<LONG>{a.left, a.top, a.right, a.bottom}), (std::vector<LONG>{0, 1, 6, 7}));
}

TEST(RectHelpers, SubtractOnlyCutsWholeSides) {
  RECT src{0, 0, 10, 10}, out;
  RECT left{0, 0, 4, 10};
  // The cut spans the full height at the left edge, so what remains, (4, 0)-(10, 10), is still one
  // rectangle.
  EXPECT_TRUE(SubtractRect(&out, &src, &left));
  EXPECT_EQ(out.left, 4);
  RECT middle{3, 3, 5, 5};
  EXPECT_TRUE(SubtractRect(&out, &src, &middle));
  EXPECT_TRUE(EqualRect(&out, &src));  // a hole leaves the rectangle as it is
  RECT all{-1, -1, 11, 11};
  // Nothing of the source remains, which is reported as FALSE.
  EXPECT_FALSE(SubtractRect(&out, &src, &all));
}

TEST(Region, CombineModes) {
  // CombineRgn writes into an existing region and does not create one, so d starts as an empty
  // placeholder. The squares a and b overlap in (2, 2)-(4, 4).
  Rgn a(CreateRectRgn(0, 0, 4, 4)), b(CreateRectRgn(2, 2, 6, 6)), d(CreateRectRgn(0, 0, 0, 0));
  struct Case {
    int mode;
    int result;
    std::vector<std::string> rows;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {"......", "......", "..##..", "..##..", "......", "......"}},
      {RGN_OR, COMPLEXREGION, {"####..", "####..", "######", "######", "..####", "..####"}},
      {RGN_XOR, COMPLEXREGION, {"####..", "####..", "##..##", "##..##", "..####", "..####"}},
      {RGN_DIFF, COMPLEXREGION, {"####..", "####..", "##....", "##....", "......", "......"}},
      {RGN_COPY, SIMPLEREGION, {"####..", "####..", "####..", "####..", "......", "......"}},
  };
  for (const Case& c : cases) {
    // d is reused from case to case, so each pass also shows that the old contents are replaced.
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.result) << c.mode;
    EXPECT_EQ(Rows(d, 6, 6), c.rows) << c.mode;
  }
  // 9 is none of the five combine modes.
  EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
  Rgn distant(CreateRectRgn(10, 10, 12, 12));
  // An empty result is a success with its own code, distinct from ERROR.
  EXPECT_EQ(CombineRgn(d, a, distant, RGN_AND), NULLREGION);
}

TEST(Region, BoxOffsetEqualAndRectTests) {
  Rgn r(CreateRectRgn(0, 0, 3, 3)), s(CreateRectRgn(5, 1, 7, 2)), u(CreateRectRgn(0, 0, 0, 0));
  CombineRgn(u, r, s, RGN_OR);
  RECT box;
  EXPECT_EQ(GetRgnBox(u, &box), COMPLEXREGION);
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}), (std::vector<LONG>{0, 0, 7, 3}));
  // This fills the space between the two rectangles, x from 3 up to 5. It lies within the bounding
  // box and touches both edges but shares no pixel with the region.
  RECT gap{3, 0, 5, 3};
  EXPECT_FALSE(RectInRegion(u, &gap));
  // Only pixel (2, 2) is shared with the first rectangle, and that is enough.
  RECT touch{2, 2, 5, 5};
  EXPECT_TRUE(RectInRegion(u, &touch));
  OffsetRgn(u, 10, 20);
  EXPECT_TRUE(PtInRegion(u, 10, 20));
  EXPECT_FALSE(PtInRegion(u, 0, 0));
  // Equal point sets compare equal however they were built.
  Rgn p(CreateRectRgn(0, 0, 2, 4)), q(CreateRectRgn(2, 0, 4, 4)), pq(CreateRectRgn(0, 0, 0, 0));
  CombineRgn(pq, p, q, RGN_OR);
  Rgn whole(CreateRectRgn(4, 4, 0, 0));  // corners in any order
  EXPECT_TRUE(EqualRgn(pq, whole));
  // The two halves must have merged into one rectangle, or the result would be COMPLEXREGION.
  EXPECT_EQ(GetRgnBox(pq, &box), SIMPLEREGION);
  // The handle stays the same and only its contents are replaced.
  SetRectRgn(pq, 1, 1, 2, 2);
  EXPECT_FALSE(EqualRgn(pq, whole));
}

TEST(Region, EllipseAndRoundRect) {
  Rgn e(CreateEllipticRgn(0, 0, 8, 8));
  EXPECT_EQ(Rows(e, 8, 8), (std::vector<std::string>{
                               "..####..",
                               ".######.",
                               "########",
                               "########",
                               "########",
                               "########",
                               ".######.",
                               "..####..",
                           }));
  Rgn rr(CreateRoundRectRgn(0, 0, 10, 6, 4, 4));
  auto rows = Rows(rr, 10, 6);
  EXPECT_EQ(rows[0], ".########.");
  EXPECT_EQ(rows[2], "##########");
  EXPECT_EQ(rows[5], ".########.");
  // Symmetric left to right and top to bottom.
  for (size_t y = 0; y < rows.size(); ++y) {
    EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend()));
    EXPECT_EQ(rows[y], rows[rows.size() - 1 - y]);
  }
}

TEST(Region, PolygonFillModes) {
  // Pixels whose centres are inside are filled.
  POINT tri[] = {{0, 0}, {6, 0}, {0, 6}};
  Rgn t(CreatePolygonRgn(tri, 3, ALTERNATE));
  // The centre of pixel (4, 0) has x + y = 5, inside the slanted edge x + y = 6. The centre of (5,
  // 0) lies exactly on it and is left out, so row 0 has five pixels.
  EXPECT_EQ(Rows(t, 6, 6), (std::vector<std::string>{"#####.", "####..", "###...", "##....", "#.....", "......"}));
  // An outline that winds twice round the middle: ALTERNATE leaves the doubly
  // covered part out, WINDING fills it.
  POINT star[] = {{0, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 3}, {0, 3}};
  Rgn alt(CreatePolygonRgn(star, 8, ALTERNATE)), wind(CreatePolygonRgn(star, 8, WINDING));
  // Going right from the centre of (2, 2), the outline is crossed at x = 3 and x = 4, both times
  // downwards. Two crossings are even, so ALTERNATE leaves it out; the winding count is 2, not
  // zero, so WINDING fills it.
  EXPECT_FALSE(PtInRegion(alt, 2, 2));
  EXPECT_TRUE(PtInRegion(wind, 2, 2));
}

TEST(Region, RegionDataRoundTripAndScaling) {
  Rgn a(CreateRectRgn(0, 0, 4, 2)), b(CreateRectRgn(1, 2, 3, 4)), u(CreateRectRgn(0, 0, 0, 0));
  CombineRgn(u, a, b, RGN_OR);
  // A null buffer asks for the size needed.
  DWORD size = GetRegionData(u, 0, nullptr);
  // The rows of a are 4 wide and those of b are 2 wide, so they cannot merge and two rectangles
  // are stored.
  ASSERT_EQ(size, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
  std::vector<char> buf(size);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  EXPECT_EQ(GetRegionData(u, size - 1, data), 0u);  // too small
  ASSERT_EQ(GetRegionData(u, size, data), size);
  EXPECT_EQ(data->rdh.nCount, 2u);
  Rgn same(ExtCreateRegion(nullptr, size, data));
  EXPECT_TRUE(EqualRgn(same, u));
  // The fields are eM11, eM12, eM21, eM22, eDx, eDy: x is doubled, y tripled, and nothing is
  // moved.
  XFORM x2{2, 0, 0, 3, 0, 0};
  Rgn big(ExtCreateRegion(&x2, size, data));
  RECT box;
  GetRgnBox(big, &box);
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}), (std::vector<LONG>{0, 0, 8, 12}));
  // The lower part (1, 2)-(3, 4) becomes (2, 6)-(6, 12), so (2, 6) is its first pixel and (0, 6)
  // lies to its left.
  EXPECT_TRUE(PtInRegion(big, 2, 6));
  EXPECT_FALSE(PtInRegion(big, 0, 6));
}

TEST(Region, PerPixelRunsBuildTheShape) {
  // How skins build window outlines: a rectangle minus every transparent run.
  const char* mask[] = {"..XXXX..", ".XXXXXX.", "XXXXXXXX", "XXX..XXX"};
  Rgn r(CreateRectRgn(0, 0, 8, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8;) {
      // The loop header does not advance x. Either this branch steps over one opaque pixel or the
      // scan below moves past a whole transparent run.
      if (mask[y][x] == 'X') {
        ++x;
        continue;
      }
      int s = x;
      while (x < 8 && mask[y][x] != 'X') ++x;
      // The run is one row high. In the last row s = 3 and x = 5, which removes (3, 3)-(5, 4).
      Rgn run(CreateRectRgn(s, y, x, y + 1));
      CombineRgn(r, r, run, RGN_DIFF);
    }
  EXPECT_EQ(Rows(r, 8, 4), (std::vector<std::string>{"..####..", ".######.", "########", "###..###"}));
}

TEST(Region, InvalidHandlesFail) {
  RECT box;
  EXPECT_EQ(GetRgnBox(nullptr, &box), ERROR);
  // A bare handle is used instead of Rgn because the test deletes it itself and then uses it
  // again.
  HRGN r = CreateRectRgn(0, 0, 1, 1);
  EXPECT_TRUE(DeleteObject(r));
  EXPECT_FALSE(DeleteObject(r));  // already gone
  EXPECT_FALSE(PtInRegion(r, 0, 0));
}

}  // namespace
