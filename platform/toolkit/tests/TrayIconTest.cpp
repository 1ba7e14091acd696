// The toolkit's tray icon over the platform's notification area: its icon and
// tip, the events it passes to its notification window and the default item
// of a double click, the animation through its icon list, and its removal.
#include "toolkit/TrayIcon.h"

#include <gtest/gtest.h>

#include "ShippedResources.h"
#include "tav/display.h"
#include "tav/user.h"

#include <vector>

namespace {

class Owner : public CWnd {
 public:
  std::vector<LPARAM> events;
  std::vector<WPARAM> commands;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == XTWM_TRAY_NOTIFY) {
      events.push_back(l);
      return l == WM_LBUTTONUP ? 1 : 0;  // the rest is left to the icon
    }
    if (m == WM_COMMAND) {
      commands.push_back(w);
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(res_.Load()) << "the build's Resource.dll is missing";
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), u"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override { owner_.DestroyWindow(); }
  tavtest::ShippedResources res_;
  Owner owner_;
};

TEST_F(TrayIconTest, ShowsItsIconAndTipAndPassesEventsToItsWindow) {
  auto* tray = new CXTTrayIcon;
  ASSERT_TRUE(tray->Create(u"Tavrino Connection Manager", 0, &owner_, 11255, 11256, 32821));
  auto icons = tav::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, u"Tavrino Connection Manager");
  EXPECT_EQ(icons[0].callbackMessage, (UINT)XTWM_TRAY_NOTIFY);
  EXPECT_EQ(icons[0].icon, tray->GetIcon());

  tray->SetTooltipText(u"connected");
  EXPECT_EQ(tav::TrayIcons().at(0).tip, u"connected");

  POINT pt{5, 5};
  ASSERT_TRUE(tav::TrayIconEvent(icons[0].hwnd, icons[0].id, WM_LBUTTONUP, pt));
  ASSERT_TRUE(tav::TrayIconEvent(icons[0].hwnd, icons[0].id, WM_LBUTTONDBLCLK, pt));
  tav::PumpPendingMessages();
  EXPECT_EQ(owner_.events, (std::vector<LPARAM>{WM_LBUTTONUP, WM_LBUTTONDBLCLK}));
  // The double click was left to the icon: its default item.
  EXPECT_EQ(owner_.commands, (std::vector<WPARAM>{32821}));

  delete tray;
  EXPECT_TRUE(tav::TrayIcons().empty());
}

TEST_F(TrayIconTest, AnimatesThroughItsIconsAndStopsOnTheStillIcon) {
  CXTTrayIcon tray;
  ASSERT_TRUE(tray.Create(u"tip", 0, &owner_, 11255));
  const UINT set[] = {11252, 11253, 11254};
  ASSERT_TRUE(tray.SetAnimationIcons(set, 3));
  ASSERT_TRUE(tray.StartAnimation(10));
  std::vector<HICON> seen;
  tav::PumpMessagesUntil(
      [&] {
        HICON now = tav::TrayIcons().at(0).icon;
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        return seen.size() >= 5;
      },
      3000);
  ASSERT_GE(seen.size(), 5u) << "the animation did not run";
  EXPECT_EQ(seen[1], seen[4]) << "three frames in a loop";
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[1], tray.GetIcon());
  tray.StopAnimation();
  EXPECT_FALSE(tray.IsAnimating());
  EXPECT_EQ(tav::TrayIcons().at(0).icon, tray.GetIcon());
  const UINT missing[] = {11252, 4};
  EXPECT_FALSE(tray.SetAnimationIcons(missing, 2));
  EXPECT_FALSE(tray.StartAnimation(10)) << "no icons to animate";
}

}  // namespace
