#include <gtest/gtest.h>

#include "drawing/Gradient.h"
#include "drawing/MemDCEx.h"
#include "drawing/MemNewDC.h"
#include "Pixels.h"

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), B = RGB(0, 0, 255);
const std::map<COLORREF, char> kLegend = {{W, '.'}, {K, 'k'}, {R, 'r'}, {B, 'b'}};

std::vector<std::string> Grid(const tavtest::Canvas& c) { return tavtest::Grid(c, kLegend); }

TEST(CGradient, StraightFillsTheShrunkRectangleLineByLine) {
  CGradient g;
  {
    // 2 rows: nothing.
    tavtest::Canvas c(4, 2, W);
    RECT r{0, 0, 4, 2};
    g.VerticalGradient(c.dc(), &r, K, B);
    EXPECT_EQ(Grid(c), (std::vector<std::string>{"....", "...."}));
  }
  {
    // 4 rows: the inner two, first colour on top.
    tavtest::Canvas c(4, 4, W);
    RECT r{0, 0, 4, 4};
    g.VerticalGradient(c.dc(), &r, K, B);
    EXPECT_EQ(Grid(c), (std::vector<std::string>{"....", ".kk.", ".bb.", "...."}));
  }
  {
    // Equal colours: a solid fill of the shrunk rectangle.
    tavtest::Canvas c(5, 4, W);
    RECT r{0, 0, 5, 4};
    g.HorizontalGradient(c.dc(), &r, R, R);
    EXPECT_EQ(Grid(c), (std::vector<std::string>{".....", ".rrr.", ".rrr.", "....."}));
  }
  {
    // 3 long: one line, which has no span to spread the colours over; it
    // takes the first colour (the weights would be 0/0).
    tavtest::Canvas c(3, 3, W);
    RECT r{0, 0, 3, 3};
    g.HorizontalGradient(c.dc(), &r, R, B);
    EXPECT_EQ(c.at(1, 1), R);
  }
  {
    // Channels mix with truncation; gamma maps each channel after mixing.
    tavtest::Canvas c(5, 3, W);
    RECT r{0, 0, 5, 3};
    g.HorizontalGradient(c.dc(), &r, RGB(0, 0, 0), RGB(255, 100, 3));
    EXPECT_EQ(c.at(2, 1), RGB(127, 50, 1));
    g.HorizontalGradient(c.dc(), &r, RGB(0, 0, 0), RGB(255, 100, 3), TRUE, 2.0);
    EXPECT_EQ(c.at(2, 1), RGB(63, 9, 0));
    EXPECT_EQ(c.at(3, 1), RGB(255, 39, 0));
  }
}

TEST(CGradient, RegionFillsOnlyItsRunsAndLeavesTheLastLine) {
  CGradient g;
  tavtest::Canvas c(6, 5, W);
  // An L shape: rows 0-4 of columns 0-1, and row 4 across.
  HRGN a = CreateRectRgn(0, 0, 2, 5), b = CreateRectRgn(0, 4, 6, 5);
  CombineRgn(a, a, b, RGN_OR);
  g.VerticalGradient(c.dc(), a, R, R);
  EXPECT_EQ(Grid(c), (std::vector<std::string>{"rr....", "rr....", "rr....", "rr....", "......"}));
  g.HorizontalGradient(c.dc(), a, B, B);
  EXPECT_EQ(Grid(c), (std::vector<std::string>{"bb....", "bb....", "bb....", "bb....", "bbbbb."}));
  DeleteObject(a);
  DeleteObject(b);
}

TEST(CGradient, MulticolourSegmentsAndTooFewLines) {
  CGradient g;
  COLORREF cols[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
  tavtest::Canvas c(7, 3, W);
  RECT r{0, 0, 7, 3};
  g.MulticolorHorizontalGradient(c.dc(), &r, cols, 3);
  EXPECT_EQ(c.at(0, 1), W);
  EXPECT_EQ(c.at(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(c.at(2, 1), RGB(85, 0, 0));
  EXPECT_EQ(c.at(4, 1), RGB(255, 0, 0));
  EXPECT_EQ(c.at(5, 1), RGB(0, 0, 255));
  EXPECT_EQ(c.at(6, 1), W);

  // Five colours over two lines: no line per pair (0/0 weights); each pair
  // paints its first colour, the last pair's wins.
  COLORREF many[] = {K, R, B, W, R};
  tavtest::Canvas d(3, 3, RGB(0, 255, 0));
  RECT s{0, 0, 3, 3};
  g.MulticolorVerticalGradient(d.dc(), &s, many, 5);
  EXPECT_EQ(d.at(1, 1), W);
  g.MulticolorVerticalGradient(d.dc(), &s, many, 1);  // fewer than two: nothing
  EXPECT_EQ(d.at(1, 1), W);

  // On a region: no inset, the box's own lines.
  tavtest::Canvas e(4, 3, W);
  HRGN rgn = CreateRectRgn(0, 0, 4, 3);
  COLORREF two[] = {R, B};
  g.MulticolorHorizontalGradient(e.dc(), rgn, two, 2);
  EXPECT_EQ(Grid(e)[0], "r??b");
  DeleteObject(rgn);
}

TEST(CGradient, DiagonalsRunCornerToCorner) {
  CGradient g;
  tavtest::Canvas c(10, 10, R);
  RECT r{0, 0, 10, 10};
  g.ForwardDiagonalGradient(c.dc(), &r, K, W);
  EXPECT_EQ(c.at(0, 0), R);  // outside the shrunk rectangle
  EXPECT_LT(GetRValue(c.at(1, 1)), 40);
  EXPECT_GT(GetRValue(c.at(8, 8)), 200);
  g.BackwardDiagonalGradient(c.dc(), &r, K, W);
  EXPECT_LT(GetRValue(c.at(1, 8)), 40);
  EXPECT_GT(GetRValue(c.at(8, 1)), 200);
  EXPECT_EQ(c.at(9, 9), R);
}

TEST(CGradient, RadialRingsAndTheTwoColourCase) {
  CGradient g;
  tavtest::Canvas c(20, 20, R);
  RECT r{0, 0, 20, 20};
  g.RadialGradient(c.dc(), &r, K, B, TRUE);
  EXPECT_EQ(c.at(0, 0), R);
  EXPECT_EQ(c.at(1, 1), K);     // the outer fill
  EXPECT_EQ(c.at(10, 3), K);    // the first ring: the outer colour
  EXPECT_GT(GetBValue(c.at(10, 10)), 200);  // the innermost: near the inner colour
  EXPECT_GT(GetBValue(c.at(10, 5)), 0);     // a ring between
  EXPECT_LT(GetBValue(c.at(10, 5)), 200);
  // Two colours: the radial fill with power 0.4.
  tavtest::Canvas a(16, 12, W), b(16, 12, W);
  RECT q{0, 0, 16, 12};
  COLORREF two[] = {K, B};
  g.MulticolorRadialGradient(a.dc(), &q, two, 2, FALSE, TRUE, 3.0);
  g.RadialGradient(b.dc(), &q, K, B, FALSE, TRUE, 0.4);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
  // More colours: the DC's brush comes back.
  tavtest::Canvas m(30, 30, W);
  RECT mr{0, 0, 30, 30};
  COLORREF three[] = {K, R, B};
  HGDIOBJ before = GetCurrentObject(m.dc(), OBJ_BRUSH);
  g.MulticolorRadialGradient(m.dc(), &mr, three, 3, FALSE);
  EXPECT_EQ(GetCurrentObject(m.dc(), OBJ_BRUSH), before);
  EXPECT_EQ(m.at(1, 1), K);
  EXPECT_EQ(m.at(15, 15), B);
}

// A CDC over a canvas, and its pixels.
struct Target {
  tavtest::Canvas canvas;
  CDC dc;
  Target(int w, int h, COLORREF fill) : canvas(w, h, fill) { dc.Attach(canvas.dc()); }
  ~Target() { dc.Detach(); }
};

TEST(CMemNewDC, DrawsOffScreenAndCopiesBackAtTheEnd) {
  Target t(6, 4, R);
  t.dc.SetBkColor(B);
  {
    CRect area(1, 1, 5, 3);
    CMemNewDC mem(&t.dc, &area);
    EXPECT_EQ(mem->GetSafeHdc() != t.dc.GetSafeHdc(), true);
    mem->SetPixel(2, 1, K);  // the target's logical units
    EXPECT_EQ(t.canvas.at(2, 1), R);  // nothing yet
  }
  EXPECT_EQ(tavtest::Grid(t.canvas, kLegend), (std::vector<std::string>{"rrrrrr", "rbkbbr", "rbbbbr", "rrrrrr"}));

  // Copy-first keeps what is there; without a rectangle the clip box is used.
  t.dc.IntersectClipRect(0, 0, 3, 4);
  {
    CMemNewDC mem(&t.dc, nullptr, TRUE);
    mem.SetPixel(0, 0, W);
  }
  EXPECT_EQ(tavtest::Grid(t.canvas, kLegend), (std::vector<std::string>{".rrrrr", "rbkbbr", "rbbbbr", "rrrrrr"}));
}

TEST(CMemNewDC, FollowsTheTargetsWindowOrigin) {
  Target t(6, 4, W);
  t.dc.SetWindowOrg(10, 10);  // logical (10, 10) is pixel (0, 0)
  {
    CRect area(11, 11, 13, 13);
    CMemNewDC mem(&t.dc, &area);
    mem.FillSolidRect(11, 11, 1, 1, R);
  }
  EXPECT_EQ(t.canvas.at(1, 1), R);
  EXPECT_EQ(t.canvas.at(2, 2), W);  // the target's background colour
  EXPECT_EQ(t.canvas.at(3, 3), W);
}

TEST(CMemNewDC, PrintingDrawsStraightOnTheTarget) {
  Target t(4, 4, W);
  t.dc.m_bPrinting = TRUE;
  {
    CRect area(0, 0, 2, 2);
    CMemNewDC mem(&t.dc, &area, TRUE);
    EXPECT_EQ(mem.GetSafeHdc(), t.dc.GetSafeHdc());
    EXPECT_TRUE(mem.IsPrinting());
    mem.SetPixel(1, 1, B);
    EXPECT_EQ(t.canvas.at(1, 1), B);
  }
  // The target's DC is only borrowed.
  EXPECT_EQ(GetObjectType(t.dc.GetSafeHdc()), (DWORD)OBJ_MEMDC);
  t.dc.m_bPrinting = FALSE;
}

TEST(CMemDCEx, AlwaysStartsWithTheBackgroundColour) {
  Target t(4, 3, R);
  t.dc.SetBkColor(K);
  {
    CRect area(0, 0, 3, 2);
    CMemDCEx mem(&t.dc, &area);
    mem.SetPixel(1, 1, B);
  }
  EXPECT_EQ(tavtest::Grid(t.canvas, kLegend), (std::vector<std::string>{"kkkr", "kbkr", "rrrr"}));
}

}  // namespace
