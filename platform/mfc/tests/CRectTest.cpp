/*
 * Checks the arithmetic of CRect, CPoint and CSize on small numbers that can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "afx.h"

TEST(CRect, GeometryAndOperators) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  r.TopLeft().Offset(1, 1);  // a reference into the rectangle
  EXPECT_EQ(r, CRect(11, 21, 30, 60));

  CRect d = r;
  d.DeflateRect(1, 1, 2, 2);
  EXPECT_EQ(d, CRect(12, 22, 28, 58));
  EXPECT_EQ(r + CPoint(1, 2), CRect(12, 23, 31, 62));
  EXPECT_EQ(r & CRect(0, 0, 15, 25), CRect(11, 21, 15, 25));
  // The union takes the outermost edges of both: 0, 0, 30 and 60.
  EXPECT_EQ(r | CRect(0, 0, 1, 1), CRect(0, 0, 30, 60));
  EXPECT_TRUE((r & CRect(100, 100, 110, 110)).IsRectEmpty());
  EXPECT_TRUE(r.PtInRect(CPoint(11, 21)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 21)));  // right edge is outside

  CRect n(5, 5, 1, 1);
  n.NormalizeRect();
  EXPECT_EQ(n, CRect(1, 1, 5, 5));
  // Moving keeps the size, which is 30 - 11 = 19 by 60 - 21 = 39.
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 19, 39));
  // 3 * 2 / 3 is 2, and 5 * 2 / 3 = 3.33 becomes 3.
  EXPECT_EQ(CRect(0, 0, 3, 5).MulDiv(2, 3), CRect(0, 0, 2, 3));

  CSize s = CPoint(5, 7) - CPoint(2, 3);
  EXPECT_EQ(s, CSize(3, 4));
  EXPECT_EQ(CPoint(MAKELPARAM(-3, 4)), CPoint(-3, 4));  // signed words of a mouse message
}
