#include "toolkit/SkinManager.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinManager, RemovedWindowsLeaveItsCare) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"SkinManagerTest";
  RegisterClassW(&wc);
  HWND a = CreateWindowExW(0, u"SkinManagerTest", u"a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExW(0, u"SkinManagerTest", u"b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(XTPSkinManager(), XTPSkinManager());
  EXPECT_TRUE(XTPSkinManager()->IsSkinned(a));
  XTPSkinManager()->Remove(a);
  XTPSkinManager()->Remove(a);
  XTPSkinManager()->Remove(nullptr);
  EXPECT_FALSE(XTPSkinManager()->IsSkinned(a));
  EXPECT_TRUE(XTPSkinManager()->IsSkinned(b));
  DestroyWindow(a);
  DestroyWindow(b);
  EXPECT_FALSE(XTPSkinManager()->IsSkinned(b));
}

}  // namespace
