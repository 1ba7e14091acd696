// Painting into window surfaces: children draw into their top-level window's
// pixels, clipped by children and siblings; the screen composes regions,
// layered alpha, colour keys and per-pixel pictures; update locks and scrolls.
#include <gtest/gtest.h>

#include <map>

#include "support/TestWindows.h"
#include "tav/surface.h"

using namespace wintest;

namespace {

// A window that paints its whole client area in one colour.
HWND Solid(COLORREF c, DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, DWORD ex = 0,
           int* paints = nullptr) {
  return Make(style, x, y, cx, cy, parent,
              [c, paints](HWND h, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
                if (m == WM_ERASEBKGND) {
                  handled = true;
                  return 1;
                }
                if (m != WM_PAINT) return 0;
                handled = true;
                if (paints) ++*paints;
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, &ps);
                RECT r;
                GetClientRect(h, &r);
                HBRUSH b = CreateSolidBrush(c);
                FillRect(dc, &r, b);
                DeleteObject(b);
                EndPaint(h, &ps);
                return 0;
              },
              ex);
}

// 0xRRGGBB of a surface pixel.
uint32_t Rgb(const tav::Surface* s, int x, int y) { return s->At(x, y) & 0xFFFFFF; }

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

TEST(WindowSurface, ChildrenPaintIntoTheTopLevelSurfaceClippedAsOnWindows) {
  HWND top = Solid(RGB(255, 0, 0), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 200, 100);
  HWND child = Solid(RGB(0, 0, 255), WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
  // Two overlapping siblings; the lower one clips the upper one away.
  HWND upper = Solid(RGB(0, 255, 0), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 100, 10, 50, 50, top);
  HWND lower = Solid(RGB(255, 255, 255), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 120, 30, 50, 50, top);
  SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  tav::PumpPendingMessages();
  tav::Surface* s = tav::WindowSurface(top);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 200);
  EXPECT_EQ(s->height, 100);
  EXPECT_EQ(Rgb(s, 5, 5), kRed);
  EXPECT_EQ(Rgb(s, 30, 30), kBlue);       // the parent clips its child
  EXPECT_EQ(Rgb(s, 125, 35), kGreen);     // the upper sibling
  EXPECT_EQ(Rgb(s, 160, 70), kWhite);     // the lower one where it is not covered
  EXPECT_EQ(Rgb(s, 190, 95), kRed);
  // Painting the child again through a client DC stays inside the child.
  HDC dc = GetDC(child);
  RECT big{-100, -100, 500, 500};
  HBRUSH g = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &big, g);
  DeleteObject(g);
  EXPECT_EQ(WindowFromDC(dc), child);
  ReleaseDC(child, dc);
  EXPECT_EQ(Rgb(s, 30, 30), kGreen);
  EXPECT_EQ(Rgb(s, 5, 5), kRed);
  EXPECT_EQ(Rgb(s, 65, 30), kRed);
  EXPECT_EQ(tav::WindowSurface(child), nullptr);
  (void)upper;
  DestroyWindow(top);
}

TEST(WindowSurface, ScreenComposesRegionsLayeredAlphaAndColourKeys) {
  HWND below = Solid(RGB(255, 0, 0), WS_POPUP | WS_VISIBLE, 0, 0, 400, 200);
  HWND round = Solid(RGB(0, 0, 255), WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), TRUE);
  HWND glass = Solid(RGB(0, 0, 255), WS_POPUP | WS_VISIBLE, 150, 0, 100, 100, nullptr, WS_EX_LAYERED);
  SetLayeredWindowAttributes(glass, 0, 128, LWA_ALPHA);
  HWND keyed = Solid(RGB(0, 255, 0), WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, nullptr, WS_EX_LAYERED);
  SetLayeredWindowAttributes(keyed, RGB(0, 255, 0), 0, LWA_COLORKEY);
  tav::PumpPendingMessages();
  tav::Surface* screen = tav::ComposeScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Rgb(screen, 50, 50), kBlue);
  EXPECT_EQ(Rgb(screen, 2, 2), kRed);  // outside the ellipse
  uint32_t mixed = Rgb(screen, 200, 50);
  EXPECT_NEAR(static_cast<int>(mixed >> 16), 127, 1);
  EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 1);
  EXPECT_EQ(Rgb(screen, 350, 50), kRed);  // the key colour lets the red through
  tav::DestroySurface(screen);
  for (HWND h : {below, round, glass, keyed}) DestroyWindow(h);
}

TEST(WindowSurface, UpdateLayeredWindowShowsAPerPixelAlphaPicture) {
  HWND below = Solid(RGB(255, 0, 0), WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND pic = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, WS_EX_LAYERED);
  tav::PumpPendingMessages();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 40;
  bi.bmiHeader.biHeight = -20;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(bmp);
  auto* px = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 40 * 20; ++i) px[i] = (i % 40) < 20 ? 0xFF0000FFu : 0x80000080u;  // opaque / half blue
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  POINT at{50, 60}, from{0, 0};
  SIZE size{40, 20};
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(pic, nullptr, &at, &size, mem, &from, 0, &bf, ULW_ALPHA));
  RECT r;
  GetWindowRect(pic, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right - r.left, 40);
  // A layered window with a picture takes no SetLayeredWindowAttributes.
  EXPECT_FALSE(SetLayeredWindowAttributes(pic, 0, 10, LWA_ALPHA));
  tav::Surface* screen = tav::ComposeScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Rgb(screen, 55, 65), kBlue);
  uint32_t half = Rgb(screen, 80, 65);
  EXPECT_NEAR(static_cast<int>(half >> 16), 127, 1);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
  tav::DestroySurface(screen);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
  DestroyWindow(pic);
  DestroyWindow(below);
}

TEST(Painting, LockWindowUpdateHoldsPaintsUntilUnlocked) {
  int paints = 0;
  HWND w = Solid(RGB(1, 2, 3), WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, 0, &paints);
  tav::PumpPendingMessages();
  paints = 0;
  ASSERT_TRUE(LockWindowUpdate(w));
  HWND other = Make(WS_POPUP, 0, 0, 5, 5);
  EXPECT_FALSE(LockWindowUpdate(other));  // one lock at a time
  InvalidateRect(w, nullptr, TRUE);
  tav::PumpPendingMessages();
  EXPECT_EQ(paints, 0);
  LockWindowUpdate(nullptr);
  tav::PumpPendingMessages();
  EXPECT_EQ(paints, 1);
  DestroyWindow(other);
  DestroyWindow(w);
}

TEST(Painting, ScrollWindowMovesChildrenAndInvalidates) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND c = Make(WS_CHILD | WS_VISIBLE, 10, 20, 30, 30, w);
  tav::PumpPendingMessages();
  ScrollWindow(w, 5, -10, nullptr, nullptr);
  RECT r;
  GetWindowRect(c, &r);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 10);
  RECT u;
  EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
  DestroyWindow(w);
}

TEST(Painting, DefaultControlColoursAndBackgroundBrush) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 60, 60);
  tav::PumpPendingMessages();
  HDC dc = GetDC(w);
  // The default answer of WM_CTLCOLOR* is the system brush, with the colours set.
  LRESULT edit = DefWindowProcW(w, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(edit), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
  LRESULT stat = DefWindowProcW(w, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(stat), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
  ReleaseDC(w, dc);
  DestroyWindow(w);
}

TEST(Painting, DefaultFrameDrawsTheCaptionAndLeavesTheClient) {
  HWND w = Solid(RGB(0, 0, 255), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  SetActiveWindow(w);
  tav::PumpPendingMessages();
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  tav::Surface* s = tav::WindowSurface(w);
  ASSERT_NE(s, nullptr);
  COLORREF cap = GetSysColor(COLOR_ACTIVECAPTION);
  uint32_t want = (GetRValue(cap) << 16) | (GetGValue(cap) << 8) | GetBValue(cap);
  EXPECT_EQ(Rgb(s, 150, 10), want);
  RECT c;
  GetClientRect(w, &c);
  POINT p{c.right / 2, c.bottom / 2};
  ClientToScreen(w, &p);
  EXPECT_EQ(Rgb(s, p.x - 100, p.y - 100), kBlue);
  DestroyWindow(w);
}

}  // namespace
