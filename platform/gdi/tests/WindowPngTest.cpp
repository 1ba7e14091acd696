/*
 * Checks saving a window as a PNG and comparing a live window with the saved picture. A popup and
 * its child, painted red beforehand, are saved, then compared with their own pictures, with each
 * other's and with a plain canvas. The paint must come before the saves, since they capture it.
 */
#include <gtest/gtest.h>

#include "Pixels.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

TEST(WindowPng, SavesAWindowAndComparesItsPixels) {
  HWND top = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 10, 10, 8, 6, nullptr, nullptr, nullptr,
                             nullptr);
  ASSERT_TRUE(top);
  HWND child = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 2, 1, 3, 2, top, nullptr, nullptr, nullptr);
  ASSERT_TRUE(child);
  UpdateWindow(top);
  HDC dc = GetDC(child);
  RECT r{0, 0, 3, 2};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  ReleaseDC(child, dc);

  std::string whole = tavtest::SaveWindowPng(top, "window-png-top");
  std::string part = tavtest::SaveWindowPng(child, "window-png-child");
  ASSERT_FALSE(whole.empty());
  ASSERT_FALSE(part.empty());
  EXPECT_EQ(tavtest::CompareWindowPng(top, whole), 0);
  EXPECT_EQ(tavtest::CompareWindowPng(child, part), 0);
  EXPECT_EQ(tavtest::CompareWindowPng(top, part), -1);  // sizes differ

  // The child's picture is its own part of the top-level surface: all red.
  tavtest::Canvas red3(3, 2, RGB(255, 0, 0));
  EXPECT_EQ(tavtest::ComparePng(red3.dc(), part), 0);
  // A change shows as differing pixels.
  dc = GetDC(top);
  SetPixel(dc, 0, 0, RGB(0, 0, 255));
  ReleaseDC(top, dc);
  // The blue pixel is at (0, 0), outside the child that begins at (2, 1), so exactly one differs.
  EXPECT_EQ(tavtest::CompareWindowPng(top, whole), 1);
  DeleteObject(red);
  DestroyWindow(top);
}

}  // namespace
