// A scroll view over a drawing larger than its window: the bars appear only
// when needed, scroll codes move the position within the range, and a paint
// draws the drawing moved by the position.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "tav/surface.h"
#include "tav/user.h"

namespace {

// The surface belongs to the top-level window, so coordinates count from the host's corner.
// Masking drops the top byte, and red is the high byte of the rest, the reverse of a COLORREF.
uint32_t Rgb(HWND top, int x, int y) { return tav::WindowSurface(top)->At(x, y) & 0xFFFFFF; }

// Draws a red 10 x 10 square at (150, 120) of a 400 x 300 drawing.
class Drawing : public CScrollView {
 public:
  void OnDraw(CDC* dc) override {
    CRect r;
    GetClientRect(&r);
    // Drawing coordinates begin at the scroll position, so the white fill starts there to cover
    // the whole window.
    dc->FillSolidRect(GetScrollPosition().x, GetScrollPosition().y, r.Width(), r.Height(), RGB(255, 255, 255));
    dc->FillSolidRect(150, 120, 10, 10, RGB(255, 0, 0));
  }
  // CView's version deletes the object, but this view is a member of the fixture.
  void PostNcDestroy() override {}
};

class Host : public CWnd {
 public:
  BOOL Make() { return CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr); }
};

struct ScrollViewTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(host.Make());
    ASSERT_TRUE(view.Create(nullptr, u"v", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 100), &host, 1, nullptr));
  }
  // Destroying the host destroys the child view's window with it.
  void TearDown() override { host.DestroyWindow(); }
  void Paint() {
    view.Invalidate();
    view.UpdateWindow();
    tav::PumpPendingMessages();
  }
  Host host;
  Drawing view;
};

TEST_F(ScrollViewTest, BarsAppearOnlyForADrawingLargerThanTheWindow) {
  view.SetScrollSizes(MM_TEXT, CSize(100, 80));
  EXPECT_FALSE(view.GetStyle() & (WS_HSCROLL | WS_VSCROLL));
  view.SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(50, 40), CSize(5, 4));
  EXPECT_TRUE(view.GetStyle() & WS_HSCROLL);
  EXPECT_TRUE(view.GetStyle() & WS_VSCROLL);
  EXPECT_EQ(view.GetTotalSize(), CSize(400, 300));
  SCROLLINFO si{sizeof si, SIF_ALL};
  ASSERT_TRUE(::GetScrollInfo(view.m_hWnd, SB_VERT, &si));
  CRect cr;
  view.GetClientRect(&cr);
  // The range is inclusive, so 300 rows run from 0 to 299.
  EXPECT_EQ(si.nMax, 299);
  EXPECT_EQ(si.nPage, static_cast<UINT>(cr.Height()));
}

TEST_F(ScrollViewTest, ScrollCodesMoveThePositionWithinTheRange) {
  view.SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(50, 40), CSize(5, 4));
  CRect cr;
  // Read after the sizes are set, because the bars take space from the client area.
  view.GetClientRect(&cr);
  struct Case {
    UINT msg, code, pos;
    CPoint want;
  } cases[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, {0, 4}},
      {WM_VSCROLL, SB_PAGEDOWN, 0, {0, 44}},
      {WM_HSCROLL, SB_LINEDOWN, 0, {5, 44}},
      {WM_HSCROLL, SB_PAGEUP, 0, {0, 44}},
      {WM_VSCROLL, SB_BOTTOM, 0, {0, 300 - cr.Height()}},
      {WM_VSCROLL, SB_LINEDOWN, 0, {0, 300 - cr.Height()}},
      {WM_HSCROLL, SB_THUMBTRACK, 77, {77, 300 - cr.Height()}},
      {WM_VSCROLL, SB_TOP, 0, {77, 0}},
      {WM_VSCROLL, SB_LINEUP, 0, {77, 0}},
  };
  // The cases build on each other: a line down gives 4, a page down adds 40 for 44, and the
  // horizontal steps leave that value alone. At either end a further step changes nothing.
  for (const Case& c : cases) {
    view.SendMessage(c.msg, MAKEWPARAM(c.code, c.pos), 0);
    EXPECT_EQ(view.GetScrollPosition(), c.want) << c.msg << " " << c.code;
  }
  EXPECT_EQ(::GetScrollPos(view.m_hWnd, SB_HORZ), 77);
  view.ScrollToPosition(CPoint(-5, 1000));
  // Each axis is limited separately: -5 becomes 0, and 1000 becomes the last position that still
  // fills the window.
  EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 300 - cr.Height()));
}

TEST_F(ScrollViewTest, APaintDrawsTheDrawingMovedByThePosition) {
  view.SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(50, 40), CSize(5, 4));
  Paint();
  EXPECT_EQ(Rgb(host.m_hWnd, 5, 5), 0xFFFFFFu);
  view.ScrollToPosition(CPoint(150, 120));
  Paint();
  // The square's corner is now at the window's corner, so (5, 5) falls inside its 10 pixels and
  // (15, 15) outside.
  EXPECT_EQ(Rgb(host.m_hWnd, 5, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(host.m_hWnd, 15, 15), 0xFFFFFFu);
}

}  // namespace
