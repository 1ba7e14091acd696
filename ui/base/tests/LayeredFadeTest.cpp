#include "LayeredFade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<DWORD>& Sleeps() {
  static std::vector<DWORD> s;
  return s;
}
void FakeSleep(DWORD ms) { Sleeps().push_back(ms); }

HWND MakeWindow(DWORD ex) {
  static const char16_t kClass[] = u"RootwinFadeTest";
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    registered = true;
  }
  return CreateWindowExW(ex, kClass, u"fade", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr, nullptr,
                         nullptr);
}

BYTE Alpha(HWND h) {
  BYTE a = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(h, nullptr, &a, &flags)) return 255;
  return a;
}

bool Layered(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

TEST(LayeredFade, AWindowWithoutExtendedStyleFadesInAndEndsOpaque) {
  HWND h = MakeWindow(0);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(rootwin::BeginFadeIn(h));
  EXPECT_EQ(Alpha(h), 0);
  Sleeps().clear();
  rootwin::FadeIn(h, true, FakeSleep);
  EXPECT_EQ(Sleeps().size(), 26u);
  EXPECT_FALSE(Layered(h));
  DestroyWindow(h);
}

TEST(LayeredFade, WithoutRampOpaqueAtOnce) {
  HWND h = MakeWindow(WS_EX_TOOLWINDOW);
  ASSERT_TRUE(rootwin::BeginFadeIn(h));
  Sleeps().clear();
  rootwin::FadeIn(h, false, FakeSleep);
  EXPECT_TRUE(Sleeps().empty());
  EXPECT_FALSE(Layered(h));
  DestroyWindow(h);
}

TEST(LayeredFade, ARefusedCloseGetsItsOpacityBack) {
  HWND h = MakeWindow(0);
  Sleeps().clear();
  ASSERT_TRUE(rootwin::FadeOut(h, FakeSleep));
  EXPECT_EQ(Sleeps().size(), 26u);
  EXPECT_EQ(Alpha(h), 5);
  rootwin::RestoreOpacity(h);
  EXPECT_FALSE(Layered(h));
  EXPECT_EQ(Alpha(h), 255);
  DestroyWindow(h);
  EXPECT_FALSE(rootwin::FadeOut(h, FakeSleep));  // a gone window is left alone
}

}  // namespace
