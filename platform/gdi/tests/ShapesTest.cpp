/*
 * Checks lines, filled shapes, the user-level drawing helpers and brushes against exact pictures.
 * Most tests draw on a small white canvas, turn it into rows of characters with kLegend and
 * compare those with the expected rows. The off-by-one rules matter most here: which end pixels,
 * right and bottom edges and pen widths count. Pens and brushes made by a test are replaced by
 * stock objects before being deleted if they were selected.
 */
#include <gtest/gtest.h>

#include "Pixels.h"
#include "win/gdi.h"

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), B = RGB(0, 0, 255);
const std::map<COLORREF, char> kLegend = {{W, '.'}, {K, 'k'}, {R, 'r'}, {B, 'b'}};

using Rows = std::vector<std::string>;

TEST(Lines, EndPixelIsLeftOut) {
  tavtest::Canvas c(6, 6);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 5, 0);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 0, 5);
  MoveToEx(c.dc(), 1, 1, nullptr);
  LineTo(c.dc(), 5, 5);
  POINT cur;
  GetCurrentPositionEx(c.dc(), &cur);
  // The position moves to the end point even though that pixel is not drawn, so a following LineTo
  // would start there and fill it.
  EXPECT_EQ(cur.x, 5);
  EXPECT_EQ(tavtest::Grid(c, kLegend), (Rows{"kkkkk.", "kk....", "k.k...", "k..k..", "k...k.", "......"}));
}

TEST(Lines, PolylineJoinsAndStyledPens) {
  tavtest::Canvas c(5, 3);
  POINT pts[] = {{0, 0}, {4, 0}, {4, 2}};
  // The corner (4, 0) is drawn as the start of the second segment, while the final point (4, 2) is
  // left out.
  Polyline(c.dc(), pts, 3);
  EXPECT_EQ(tavtest::Grid(c, kLegend), (Rows{"kkkkk", "....k", "....."}));
  tavtest::Canvas d(12, 1);
  HPEN dot = CreatePen(PS_DOT, 1, R);
  SelectObject(d.dc(), dot);
  SetBkMode(d.dc(), TRANSPARENT);
  MoveToEx(d.dc(), 0, 0, nullptr);
  LineTo(d.dc(), 12, 0);
  // In transparent mode the gaps of the dotted pen keep the canvas's white, here in steps of three
  // pixels.
  EXPECT_EQ(tavtest::Grid(d, kLegend)[0], "rrr...rrr...");
  SetBkMode(d.dc(), OPAQUE);
  // In opaque mode the gaps are painted with the background colour, so the same line now
  // alternates red and blue.
  SetBkColor(d.dc(), B);
  MoveToEx(d.dc(), 0, 0, nullptr);
  LineTo(d.dc(), 12, 0);
  EXPECT_EQ(tavtest::Grid(d, kLegend)[0], "rrrbbbrrrbbb");
  SelectObject(d.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(dot);
  // XOR lines drawn twice leave nothing.
  tavtest::Canvas x(4, 4);
  // R2_NOT inverts the destination and ignores the pen colour, so white turns black and then white
  // again.
  SetROP2(x.dc(), R2_NOT);
  MoveToEx(x.dc(), 0, 0, nullptr);
  LineTo(x.dc(), 4, 4);
  EXPECT_EQ(x.at(2, 2), K);
  MoveToEx(x.dc(), 0, 0, nullptr);
  LineTo(x.dc(), 4, 4);
  EXPECT_EQ(x.at(2, 2), W);
}

TEST(Shapes, RectangleOutlineFillAndNullPen) {
  tavtest::Canvas c(6, 5);
  HBRUSH red = CreateSolidBrush(R);
  SelectObject(c.dc(), red);
  // Right and bottom are exclusive, so the outline runs along columns 0 and 4 and rows 0 and 3.
  Rectangle(c.dc(), 0, 0, 5, 4);
  EXPECT_EQ(tavtest::Grid(c, kLegend), (Rows{"kkkkk.", "krrrk.", "krrrk.", "kkkkk.", "......"}));
  tavtest::Canvas n(6, 5);
  SelectObject(n.dc(), red);
  SelectObject(n.dc(), GetStockObject(NULL_PEN));
  Rectangle(n.dc(), 0, 0, 5, 4);  // one pixel smaller without a pen
  EXPECT_EQ(tavtest::Grid(n, kLegend), (Rows{"rrrr..", "rrrr..", "rrrr..", "......", "......"}));
  tavtest::Canvas h(6, 5);
  SelectObject(h.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(h.dc(), 1, 1, 6, 5);
  EXPECT_EQ(tavtest::Grid(h, kLegend), (Rows{"......", ".kkkkk", ".k...k", ".k...k", ".kkkkk"}));
  // red is selected into both c and n, so both must let go of it before it is deleted.
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(n.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(Shapes, EllipseRoundRectAndPolygon) {
  tavtest::Canvas c(8, 8);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Ellipse(c.dc(), 0, 0, 8, 8);
  auto rows = tavtest::Grid(c, kLegend);
  EXPECT_EQ(rows[0], "..kkkk..");
  EXPECT_EQ(rows[3], "k......k");
  // Row y must mirror row 7 - y, which catches an ellipse that sits half a pixel off centre.
  for (size_t y = 0; y < rows.size(); ++y) EXPECT_EQ(rows[y], rows[7 - y]);
  tavtest::Canvas rr(10, 6);
  HBRUSH red = CreateSolidBrush(R);
  SelectObject(rr.dc(), red);
  SelectObject(rr.dc(), GetStockObject(NULL_PEN));
  // Without a pen the shape loses one pixel each way, so 11x7 is passed to cover the 10x6 canvas
  // exactly.
  RoundRect(rr.dc(), 0, 0, 11, 7, 4, 4);
  auto r2 = tavtest::Grid(rr, kLegend);
  EXPECT_EQ(r2[0], ".rrrrrrrr.");
  EXPECT_EQ(r2[2], "rrrrrrrrrr");
  tavtest::Canvas p(5, 5);
  SelectObject(p.dc(), red);
  POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
  // Polygon draws the closing side from (0, 4) back to (0, 0) itself. With a closed outline no end
  // pixel is missing, hence the black pixel in row 4.
  Polygon(p.dc(), tri, 3);
  auto r3 = tavtest::Grid(p, kLegend);
  EXPECT_EQ(r3[0], "kkkkk");
  EXPECT_EQ(r3[1].substr(0, 2), "kr");
  EXPECT_EQ(r3[1][3], 'k');
  EXPECT_EQ(r3[4], "k....");
  SelectObject(rr.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(p.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(UserDrawing, FillFrameInvertAndFocus) {
  tavtest::Canvas c(6, 4);
  HBRUSH red = CreateSolidBrush(R);
  RECT r{1, 0, 5, 4};
  FrameRect(c.dc(), &r, red);
  EXPECT_EQ(tavtest::Grid(c, kLegend), (Rows{".rrrr.", ".r..r.", ".r..r.", ".rrrr."}));
  RECT in{0, 0, 2, 2};
  // Of the four inverted pixels, (0, 0) was white and turns black, while (1, 0) was red from the
  // frame and turns cyan, (0, 255, 255).
  InvertRect(c.dc(), &in);
  EXPECT_EQ(c.at(0, 0), K);
  EXPECT_EQ(c.at(1, 0), RGB(0, 255, 255));
  // DrawFocusRect inverts every other pixel; drawing it again erases it.
  tavtest::Canvas f(5, 3);
  RECT fr{0, 0, 5, 3};
  DrawFocusRect(f.dc(), &fr);
  // The pixels inverted are those on the border where x + y is even, so the sides of row 1, at x =
  // 0 and x = 4, stay white.
  EXPECT_EQ(tavtest::Grid(f, kLegend), (Rows{"k.k.k", ".....", "k.k.k"}));
  DrawFocusRect(f.dc(), &fr);
  EXPECT_EQ(tavtest::Grid(f, kLegend), (Rows{".....", ".....", "....."}));
  // System colour brushes as (HBRUSH)(index + 1).
  tavtest::Canvas s(2, 2, K);
  RECT all{0, 0, 2, 2};
  // The added one keeps system colour 0 from looking like a null brush handle.
  FillRect(s.dc(), &all, (HBRUSH)(uintptr_t)(5 + 1));  // COLOR_WINDOW
  EXPECT_EQ(s.at(1, 1), W);
  DeleteObject(red);
}

TEST(UserDrawing, DrawEdgeColours) {
  tavtest::Canvas c(4, 4, K);
  RECT r{0, 0, 4, 4};
  DrawEdge(c.dc(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  // A raised edge has an outer and an inner line. BF_ADJUST moves each side in by those 2 pixels,
  // and on a 4x4 rectangle that leaves nothing.
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{2, 2, 2, 2}));
  EXPECT_EQ(c.at(0, 0), RGB(227, 227, 227));  // 3D light, top left outer
  EXPECT_EQ(c.at(3, 3), RGB(105, 105, 105));  // dark shadow, bottom right outer
  EXPECT_EQ(c.at(1, 1), RGB(255, 255, 255));  // highlight, inner
  EXPECT_EQ(c.at(2, 2), RGB(160, 160, 160));  // shadow, inner
  EXPECT_EQ(c.at(3, 0), RGB(105, 105, 105));  // the top-right corner belongs to the right side
}

TEST(Brushes, HatchAndPatternFollowTheBrushOrigin) {
  tavtest::Canvas c(8, 2);
  HBRUSH h = CreateHatchBrush(HS_VERTICAL, R);
  SelectObject(c.dc(), h);
  SetBkColor(c.dc(), B);
  PatBlt(c.dc(), 0, 0, 8, 2, PATCOPY);
  // The vertical line falls on column 4 of the 8-pixel hatch cell, and opaque mode fills the rest
  // with the background colour.
  EXPECT_EQ(tavtest::Grid(c, kLegend)[0], "bbbbrbbb");
  SetBkMode(c.dc(), TRANSPARENT);
  SetBrushOrgEx(c.dc(), 1, 0, nullptr);
  RECT all{0, 0, 8, 2};
  // The canvas is cleared first because a transparent hatch leaves the gaps untouched, so the
  // earlier blue would otherwise remain.
  FillRect(c.dc(), &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  PatBlt(c.dc(), 0, 0, 8, 2, PATCOPY);
  // Moving the brush origin by 1 shifts the line from column 4 to column 5.
  EXPECT_EQ(tavtest::Grid(c, kLegend)[1], ".....r..");
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(h);
  // A monochrome pattern takes the text and background colours.
  const uint8_t bits[] = {0x80, 0, 0x40, 0};
  // Rows of bitmap data passed to CreateBitmap are padded to 16 bits, so each two-pixel row takes
  // two bytes.
  HBITMAP pat = CreateBitmap(2, 2, 1, 1, bits);
  HBRUSH pb = CreatePatternBrush(pat);
  tavtest::Canvas p(4, 2);
  SetTextColor(p.dc(), R);
  SetBkColor(p.dc(), B);
  SelectObject(p.dc(), pb);
  PatBlt(p.dc(), 0, 0, 4, 2, PATCOPY);
  // Set bits take the background colour, blue, and clear bits the text colour, red. The 2x2 cell
  // repeats across the four columns.
  EXPECT_EQ(tavtest::Grid(p, kLegend), (Rows{"brbr", "rbrb"}));
  SelectObject(p.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pb);
  DeleteObject(pat);
}

}  // namespace
