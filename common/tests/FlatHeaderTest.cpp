/*
 * Paints a flat header control and checks it through pixels read back from its window and the text
 * rectangles of its last paint. The fixture builds a header 200 pixels wide with columns of 50 and
 * 60, so 90 pixels stay free at the right. Changes of sort, press or column order are followed by
 * Paint before pixels or rectangles are read.
 */
#include <gtest/gtest.h>

#include "controls/FlatHeaderCtrlEx.h"
#include "tav/user.h"

namespace {

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr);
  }
};

class FlatHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Make());
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ, CRect(0, 0, 200, 20), &host, 3));
    Add(0, u"Name", 50, HDF_LEFT);
    Add(1, u"A very long number column", 60, HDF_RIGHT);
  }
  void TearDown() override { host.DestroyWindow(); }
  void Add(int i, const WCHAR* text, int width, int fmt) {
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<WCHAR*>(text);
    item.cxy = width;
    item.fmt = fmt;
    header.InsertItem(i, &item);
  }
  void Paint() {
    // Marks the whole header invalid, so that UpdateWindow has something to paint; it then sends
    // WM_PAINT at once, without a message loop.
    header.Invalidate();
    header.UpdateWindow();
  }
  COLORREF At(int x, int y) {
    HDC dc = ::GetDC(header.GetSafeHwnd());
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(header.GetSafeHwnd(), dc);
    return c;
  }
  Host host;
  CXTFlatHeaderCtrlEx header;
};

// A separator takes the last pixel of its column: 50 - 1 = 49 and 50 + 60 - 1 = 109.
TEST_F(FlatHeader, SeparatorsAfterColumnsAndAtTheRightEdge) {
  Paint();
  EXPECT_EQ(At(49, 10), RGB(255, 255, 255));
  EXPECT_EQ(At(109, 10), RGB(255, 255, 255));
  EXPECT_EQ(At(199, 10), RGB(255, 255, 255));
  EXPECT_NE(At(150, 10), RGB(255, 255, 255)) << "the tile fills the rest";
}

TEST_F(FlatHeader, TextAreasBySortPressAndOrder) {
  Paint();
  // Column 1 spans 50 to 110, and a margin of 6 on both sides leaves 56 to 104.
  CRect wide = header.LastTextRect(1);
  EXPECT_EQ(wide.left, 56) << "a right-aligned text too wide starts at the area's left";
  EXPECT_EQ(wide.right, 104);
  CRect name = header.LastTextRect(0);
  EXPECT_EQ(name.left, 6);

  header.SetSortImage(1, TRUE);
  Paint();
  EXPECT_EQ(header.LastTextRect(1).right, 104 - 28);

  header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  EXPECT_TRUE(header.ItemPressed(0));
  Paint();
  EXPECT_EQ(header.LastTextRect(0).left, 7);
  EXPECT_EQ(header.LastTextRect(0).top, name.top + 1);
  header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  EXPECT_FALSE(header.ItemPressed(0));

  // Column 1, 60 wide, moves in front, so column 0 starts at 60 and its text at 66. LastTextRect
  // still counts by column, not by position.
  int order[] = {1, 0};
  header.SetOrderArray(2, order);
  Paint();
  EXPECT_EQ(header.LastTextRect(1).left, 6) << "column 1 now comes first";
  EXPECT_EQ(header.LastTextRect(0).left, 66);
}

// The sort arrow stands 10 pixels right of the text, 8 wide and 7 high:
// ascending has its light base below and a shadowed left slope, descending
// its shadowed base on top and a light right slope; pressing moves it by 1.
TEST_F(FlatHeader, SortArrowPixelsByDirectionAndPress) {
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  struct Case {
    BOOL ascending;
    bool pressed;
  } cases[] = {{TRUE, false}, {FALSE, false}, {TRUE, true}, {FALSE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ascending " << c.ascending << " pressed " << c.pressed);
    header.SetSortImage(0, c.ascending);
    if (c.pressed) header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    Paint();
    CRect r = header.LastTextRect(0);
    // A press also shifts the text by 1. That is taken back first, and the arrow's own shift is
    // added below.
    if (c.pressed) r.OffsetRect(-1, -1);
    int x0 = r.right + 10, top = r.top + (r.Height() - 7) / 2 - 1;
    if (c.pressed) ++x0, ++top;
    int bottom = top + 7, middle = x0 + 4;
    if (c.ascending) {
      EXPECT_EQ(At(x0 + 4, bottom), light);
      EXPECT_EQ(At(x0 + 8, bottom), light);
      EXPECT_EQ(At(x0, bottom), shadow);
      EXPECT_EQ(At(middle, top), light);
    } else {
      EXPECT_EQ(At(x0, top), shadow);
      EXPECT_EQ(At(x0 + 5, top), shadow);
      // Either of two neighbouring pixels passes, so the slope's exact column is left open.
      EXPECT_TRUE(At(x0 + 7, top + 1) == light || At(x0 + 8, top + 1) == light) << "the right slope";
      EXPECT_EQ(At(middle, bottom), light);
    }
    // Released here so that the next case does not start with a pressed column.
    if (c.pressed) header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  }
}

}  // namespace
