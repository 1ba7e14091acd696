// CGdiAniWnd: plays its animation by its timer while shown, pauses when
// stopped or hidden, and passes hover and leave on to its parent.
#include <gtest/gtest.h>

#include "controls/GdiAniWnd.h"
#include "ImageFixtures.h"
#include "TestPacks.h"
#include "tav/surface.h"
#include "tav/user.h"

using tavtest::GdiplusTest;

namespace {

// Counts the hover and leave messages that arrive from the child, so a test can wait for a count
// to rise instead of guessing when the mouse message comes.
class Parent : public CWnd {
 public:
  int hovers = 0, leaves = 0;
  afx_msg LRESULT OnHover(WPARAM w, LPARAM l) {
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(l, 0);
    ++hovers;
    return 0;
  }
  afx_msg LRESULT OnLeave(WPARAM, LPARAM) {
    ++leaves;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_MESSAGE(WM_MOUSEHOVER, &Parent::OnHover)
  ON_MESSAGE(WM_MOUSELEAVE, &Parent::OnLeave)
END_MESSAGE_MAP()

// Lets the test see the window's state.
class AniWnd : public CGdiAniWnd {
 public:
  using CGdiAniWnd::m_Ani;
  using CGdiAniWnd::m_bStop;
};

class GdiAniWndTest : public GdiplusTest {
 protected:
  void SetUp() override {
    GdiplusTest::SetUp();
    std::vector<tavtest::GifFrame> frames;
    // Frame 1 is filled with palette entry 1, frame 2 with entry 2 and frame 3 with entry 3, so
    // the colour on screen tells which frame is shown.
    for (uint8_t index : {1, 2, 3}) frames.push_back(tavtest::SolidFrame(0, 0, 6, 4, index, 3));
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00};
    // 11176 has three frames and plays; 11287 has only the first, so it is a still picture.
    pack_ = tavtest::MakePack("aniwnd", {{11176, "ANIGIF", tavtest::MakeGif(6, 4, palette, frames)},
                                          {11287, "ANIGIF", tavtest::MakeGif(6, 4, palette, {frames[0]})}});
    ASSERT_NE(pack_, nullptr);
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 100, 100, 60, 40, nullptr, nullptr));
  }
  // The child goes before its parent, and the pack is freed when both windows are gone. TearDown
  // also runs after a failed SetUp, hence the null test.
  void TearDown() override {
    ani_.DestroyWindow();
    parent_.DestroyWindow();
    if (pack_) FreeLibrary(pack_);
    GdiplusTest::TearDown();
  }
  // The child is exactly as large as the GIF, 6 x 4. A failed ASSERT here ends only this helper,
  // not the calling test.
  void MakeChild(DWORD style) {
    ASSERT_TRUE(ani_.Create(nullptr, nullptr, WS_CHILD | style, CRect(10, 5, 16, 9), &parent_, 0));
  }
  // The colour the child shows, read from the parent's pixels.
  COLORREF Shown() {
    tav::Surface* s = tav::WindowSurface(parent_.m_hWnd);
    if (!s) return CLR_INVALID;
    // The child covers x 10 to 15 and y 5 to 8 of the parent, so (12, 6) lies inside it. The
    // surface keeps red in bits 16 to 23 while a COLORREF keeps it lowest, so the channels are
    // taken apart and put together again.
    uint32_t p = s->At(12, 6);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

  HMODULE pack_ = nullptr;
  Parent parent_;
  AniWnd ani_;
};

}  // namespace

TEST_F(GdiAniWndTest, PlaysWhileShownAndPausesWhenStopped) {
  MakeChild(WS_VISIBLE);
  ASSERT_TRUE(ani_.LoadGifFromResource(11176, pack_));
  EXPECT_EQ(ani_.GetImageSize(), CSize(6, 4));
  // The frames follow each other by the window's own timer.
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return ani_.m_Ani.m_nCurrentFrame == 3; }, 3000));
  EXPECT_EQ(Shown(), RGB(0, 255, 0));
  EXPECT_EQ(ani_.m_Ani.m_nCurrentDelay, 30);  // 3 hundredths

  ani_.AniStop(TRUE, FALSE);
  EXPECT_TRUE(ani_.m_bStop);
  EXPECT_TRUE(ani_.IsWindowVisible());
  int frame = ani_.m_Ani.m_nCurrentFrame;
  // A stopped window's timer paints nothing more.
  ani_.SendMessage(WM_TIMER, CGdiAniWnd::kTimerID, 0);
  // Handles what is still queued, so that a late frame would show up in the comparison below.
  tav::PumpPendingMessages();
  EXPECT_EQ(ani_.m_Ani.m_nCurrentFrame, frame);

  ani_.AniStop(FALSE, FALSE);
  EXPECT_FALSE(ani_.m_bStop);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return ani_.m_Ani.m_nCurrentFrame != frame; }, 3000));
}

TEST_F(GdiAniWndTest, HidingStopsAndShowingRestarts) {
  MakeChild(WS_VISIBLE);
  ASSERT_TRUE(ani_.LoadGifFromResource(11176, pack_));
  ani_.AniStop(TRUE, TRUE);
  EXPECT_FALSE(ani_.IsWindowVisible());
  EXPECT_TRUE(ani_.m_bStop);
  // Showing the window is enough to clear the stop flag; no AniStop call is needed.
  ani_.ShowWindow(SW_SHOW);
  EXPECT_FALSE(ani_.m_bStop);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return ani_.m_Ani.m_nCurrentFrame >= 1; }, 3000));
  ani_.ShowWindow(SW_HIDE);
  EXPECT_TRUE(ani_.m_bStop);
}

TEST_F(GdiAniWndTest, StillPictureStartsNoTimer) {
  MakeChild(0);
  ASSERT_TRUE(ani_.LoadGifFromResource(11287, pack_));
  // KillTimer fails when the window has no such timer, which proves that loading one frame set
  // none.
  EXPECT_FALSE(ani_.KillTimer(CGdiAniWnd::kTimerID));
  CGdiAniWnd missing;
  EXPECT_FALSE(missing.LoadGifFromResource(4242, pack_));
  EXPECT_EQ(missing.GetImageSize(), CSize(0, 0));

  AniWnd animated;
  ASSERT_TRUE(animated.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 6, 4), &parent_, 0));
  ASSERT_TRUE(animated.LoadGifFromResource(11176, pack_));
  // The counterpart: three frames start the timer even though this window was created without
  // WS_VISIBLE.
  EXPECT_TRUE(animated.KillTimer(CGdiAniWnd::kTimerID));
  animated.DestroyWindow();
}

TEST_F(GdiAniWndTest, HoverAndLeaveReachTheParent) {
  MakeChild(WS_VISIBLE);
  // The parent's client area starts at screen (100, 100), so this is the child's point (2, 1).
  tav::InjectMouseMove(100 + 12, 100 + 6);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return parent_.hovers > 0; }, 3000));
  // (40, 30) is still in the 60 x 40 parent but outside the child.
  tav::InjectMouseMove(100 + 40, 100 + 30);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return parent_.leaves > 0; }, 3000));
}
