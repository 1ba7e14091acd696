#include "CaptionLayout.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A frame one pixel thick puts the client origin 6 pixels right of the window
// edge (5 of the skin and the frame), so drawn buttons and hit boxes meet.
constexpr POINT kWindow{100, 200};
constexpr POINT kClient{kWindow.x + 6, kWindow.y + 33};

CaptionLayout Layout(bool menu, bool viewHidden, bool greek = false) {
  CaptionLayout l;
  // The sizes of the shipped caption buttons.
  l.closeWidth = 19;
  l.closeHeight = 17;
  l.minimizeWidth = 19;
  l.minimizeHeight = 17;
  l.captionMiddleWidth = 60;
  l.menuVisible = menu;
  l.viewHidden = viewHidden;
  l.greek = greek;
  l.Place(300);
  return l;
}

int HitAtWindow(const CaptionLayout& l, int x, int y) {
  return l.HitTest(POINT{kWindow.x + x, kWindow.y + y}, kClient, kWindow.y);
}

TEST(CaptionLayout, ButtonsAndItemsArePlacedForTheWidth) {
  CaptionLayout l = Layout(true, false);
  EXPECT_EQ(l.closeRect.left, 300 - 19 - 3);
  EXPECT_EQ(l.closeRect.top, 7);
  EXPECT_EQ(l.minimizeRect.right, l.closeRect.left - 5);
  EXPECT_EQ(l.menuRects[0].left, 7);
  EXPECT_EQ(l.menuRects[1].left, 72);
  EXPECT_EQ(l.menuRects[2].left, 141);
  EXPECT_EQ(l.menuRects[3].left, 141 + 68);
  EXPECT_EQ(Layout(true, false, true).menuRects[3].left, 141 + 63);
  CaptionLayout hidden = Layout(true, true, true);
  EXPECT_EQ(hidden.menuRects[2].left, hidden.menuRects[2].right);
  EXPECT_EQ(hidden.menuRects[3].left, 72 + 68);  // Greek shift only with View placed
}

TEST(CaptionLayout, HitBoxesLineUpWithWhatIsDrawn) {
  CaptionLayout l = Layout(true, false);
  const std::pair<RECT, int> drawn[] = {{l.closeRect, kCaptionClose}, {l.minimizeRect, kCaptionMinimize}};
  for (const auto& [r, code] : drawn) {
    EXPECT_EQ(HitAtWindow(l, r.left, r.top), code);
    EXPECT_EQ(HitAtWindow(l, r.right - 1, r.bottom - 1), code);
    EXPECT_NE(HitAtWindow(l, r.left - 1, r.top), code);
    EXPECT_NE(HitAtWindow(l, r.right, r.top), code);
    EXPECT_NE(HitAtWindow(l, r.left, r.top - 1), code);
    EXPECT_NE(HitAtWindow(l, r.left, r.bottom), code);
  }
}

TEST(CaptionLayout, MenuItemsHitOnlyWhileShown) {
  struct Case {
    bool menu, viewHidden;
    int x, y, code;
  } cases[] = {
      {true, false, 7, 10, kCaptionMenuFile},
      {true, false, 66, 10, kCaptionMenuFile},
      {true, false, 67, 10, kCaptionNothing},  // the 5-pixel gap
      {true, false, 72, 10, kCaptionMenuEdit},
      {true, false, 137, 10, kCaptionMenuView},
      {true, false, 202, 10, kCaptionMenuHelp},
      {true, false, 7, 5, kCaptionNothing},   // above the boxes
      {true, false, 7, 23, kCaptionNothing},  // below
      {true, true, 137, 10, kCaptionMenuHelp},  // Help takes View's place
      {true, true, 202, 10, kCaptionNothing},
      {false, false, 7, 10, kCaptionNothing},  // plain caption: drag
      {false, false, 137, 10, kCaptionNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu << c.viewHidden << " " << c.x << "," << c.y);
    EXPECT_EQ(HitAtWindow(Layout(c.menu, c.viewHidden), c.x, c.y), c.code);
  }
}

TEST(CaptionClicks, CloseActsOnlyWhenReleasedOnItAndVisible) {
  CaptionClicks c;
  auto down = c.ButtonDown(kCaptionClose, false);
  EXPECT_TRUE(down.capture && down.repaint && down.runDefault);
  auto away = c.ButtonUp(kCaptionNothing);
  EXPECT_TRUE(away.repaint && away.releaseCapture && away.runDefault);
  EXPECT_FALSE(away.sendClose);
  EXPECT_EQ(c.Pressed(), 0);

  c.ButtonDown(kCaptionClose, false);
  EXPECT_TRUE(c.ButtonUp(kCaptionClose).sendClose);
  c.closeVisible = false;
  c.ButtonDown(kCaptionClose, false);
  EXPECT_FALSE(c.ButtonUp(kCaptionClose).sendClose);
  // A release with nothing pressed is the dialog's own.
  auto plain = c.ButtonUp(kCaptionClose);
  EXPECT_FALSE(plain.repaint || plain.sendClose || plain.releaseCapture);
}

TEST(CaptionClicks, MinimiseWaitsForTheFramePaint) {
  CaptionClicks c;
  c.minimizeVisible = true;
  c.ButtonDown(kCaptionMinimize, false);
  auto up = c.ButtonUp(kCaptionMinimize);
  EXPECT_TRUE(up.startMinimizeTimer);
  EXPECT_FALSE(c.MinimizeDue());  // the released button is not painted yet
  c.FramePainted();
  EXPECT_TRUE(c.MinimizeDue());
  c.minimizeVisible = false;
  c.ButtonDown(kCaptionMinimize, false);
  EXPECT_FALSE(c.ButtonUp(kCaptionMinimize).startMinimizeTimer);
}

TEST(CaptionClicks, MenuItemStaysPressedAndSkipsTheDefault) {
  CaptionClicks c;
  auto down = c.ButtonDown(kCaptionMenuEdit, false);
  EXPECT_FALSE(down.repaint);
  EXPECT_TRUE(c.ButtonDown(kCaptionMenuEdit, true).repaint);
  auto up = c.ButtonUp(kCaptionMenuEdit);
  EXPECT_EQ(up.trackMenu, kCaptionMenuEdit);
  EXPECT_FALSE(up.runDefault);
  EXPECT_EQ(c.Pressed(), kCaptionMenuEdit);
  c.CaptureChanged();
  EXPECT_EQ(c.Pressed(), 0);
}

TEST(CaptionClicks, HoverRepaintsOnlyOnChange) {
  CaptionClicks c;
  EXPECT_TRUE(c.MouseMove(kCaptionClose).repaint);
  EXPECT_FALSE(c.MouseMove(kCaptionClose).repaint);
  EXPECT_EQ(c.Hover(), kCaptionClose);
  c.ButtonDown(kCaptionClose, false);
  c.ButtonUp(kCaptionClose);
  EXPECT_EQ(c.Hover(), 0);
  EXPECT_TRUE(c.RepaintPending());
}

}  // namespace
