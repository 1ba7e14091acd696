#include <gtest/gtest.h>

#include "SkinProgress.h"
#include "tav/user.h"

namespace {

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr);
  }
};

class SkinProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Make());
    ASSERT_TRUE(place.Create(u"", WS_CHILD, CRect(10, 10, 210, 28), &host, 100));
    ASSERT_TRUE(text.Create(u"old", WS_CHILD | WS_VISIBLE, CRect(10, 40, 390, 60), &host, 101));
  }
  void TearDown() override { host.DestroyWindow(); }
  // Whether any pixel of the bar window is bar blue (blue well above red).
  bool AnyBlue(CWnd& bar) {
    bar.Invalidate();
    bar.UpdateWindow();
    CRect rc;
    bar.GetClientRect(&rc);
    HDC dc = ::GetDC(bar.GetSafeHwnd());
    bool found = false;
    for (int y = 0; y < rc.bottom && !found; ++y)
      for (int x = 0; x < rc.right && !found; ++x) {
        COLORREF c = ::GetPixel(dc, x, y);
        found = GetBValue(c) > GetRValue(c) + 60;
      }
    ::ReleaseDC(bar.GetSafeHwnd(), dc);
    return found;
  }
  Host host;
  CStatic place, text;
};

TEST_F(SkinProgressTest, PositionAndStartStayInRange) {
  CSkinProgress bar(&place, 100, nullptr, FALSE, &text, u"Copying", 1);
  ASSERT_TRUE(bar.GetSafeHwnd());
  EXPECT_FALSE(bar.IsVertical());
  EXPECT_EQ(bar.GetPartSize(), CSize(10, 16));
  bar.SetPos(150);
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetPos(30);
  bar.SetStart(20);
  bar.SetPos(10);
  EXPECT_EQ(bar.GetPos(), 20) << "not below the start";
  bar.SetStart(60);
  EXPECT_EQ(bar.GetStart(), 20) << "not above the position";
  bar.SetStart(0);
  bar.SetPos(50);
  EXPECT_EQ(bar.GetPos(TRUE), 12800);
  bar.SetRange(0, 200, 1, TRUE);
  EXPECT_EQ(bar.GetPos(), 100);
  EXPECT_EQ(bar.StepIt(), 100);
  EXPECT_EQ(bar.GetPos(), 101);
  // An empty range divides by nothing.
  bar.SetRange(5, 5, 1, TRUE);
  EXPECT_EQ(bar.GetPos(TRUE), 0);
  bar.RefreshPanes();
  bar.UpdateWindow();
}

TEST_F(SkinProgressTest, TextShowsThePercentageAndComesBack) {
  {
    CSkinProgress bar(&place, 100, nullptr, FALSE, &text, u"Copying", 1);
    bar.SetPos(40);
    CString t;
    text.GetWindowText(t);
    EXPECT_EQ(t, CString(u"Copying (40%)"));
    bar.SetProgress(-1);
    text.GetWindowText(t);
    EXPECT_EQ(t, CString(u"Copying 40%"));
  }
  CString t;
  text.GetWindowText(t);
  EXPECT_EQ(t, CString(u"old"));
}

TEST_F(SkinProgressTest, EmptyBarShowsNoCapsAndFillShowsBlue) {
  CSkinProgress bar(&place, 100, nullptr, FALSE, nullptr, u"", 0);
  EXPECT_FALSE(AnyBlue(bar));
  bar.SetPos(50);
  EXPECT_TRUE(AnyBlue(bar));
}

TEST_F(SkinProgressTest, TallPlaceholderTurnsTheParts) {
  CStatic tall;
  ASSERT_TRUE(tall.Create(u"", WS_CHILD, CRect(300, 10, 318, 210), &host, 102));
  CSkinProgress bar(&tall, 100, nullptr, FALSE, nullptr, u"", 0);
  EXPECT_TRUE(bar.IsVertical());
  EXPECT_EQ(bar.GetPartSize(), CSize(16, 10));
  bar.SetPos(70);
  EXPECT_TRUE(AnyBlue(bar));
}

TEST_F(SkinProgressTest, EveryBarHasItsOwnControlId) {
  CSkinProgress a(&place, 100, nullptr, FALSE, nullptr, u"", 0);
  CSkinProgress b(&place, 100, nullptr, FALSE, nullptr, u"", 0);
  EXPECT_NE(a.GetDlgCtrlID(), b.GetDlgCtrlID());
  EXPECT_NE(a.GetTimerId(), 0u);
}

}  // namespace
