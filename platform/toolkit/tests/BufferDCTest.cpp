#include <gtest/gtest.h>

#include "Pixels.h"
#include "toolkit/BufferDC.h"

namespace {

const COLORREF W = RGB(255, 255, 255), R = RGB(255, 0, 0), G = RGB(0, 255, 0);
const std::map<COLORREF, char> kLegend = {{W, '.'}, {R, 'r'}, {G, 'g'}};

TEST(CXTPBufferDC, ReachesTheTargetOnlyWhenItGoes) {
  tavtest::Canvas canvas(5, 2, W);
  {
    CXTPBufferDC dc(canvas.dc(), CRect(1, 0, 4, 2));
    dc.FillSolidRect(CRect(2, 0, 3, 2), R);  // target coordinates
    dc.SetPixel(1, 1, G);
    EXPECT_EQ(tavtest::Grid(canvas, kLegend), (std::vector<std::string>{".....", "....."}));
  }
  EXPECT_EQ(tavtest::Grid(canvas, kLegend), (std::vector<std::string>{"..r..", ".gr.."}));
  {
    CXTPBufferDC dc(canvas.dc(), CRect(0, 0, 5, 2));
    EXPECT_EQ(dc.GetPixel(2, 0), R);  // starts with the target's pixels
    dc.FillSolidRect(CRect(0, 0, 5, 2), G);
    dc.Discard();
  }
  EXPECT_EQ(tavtest::Grid(canvas, kLegend), (std::vector<std::string>{"..r..", ".gr.."}));
  CXTPBufferDC none(nullptr, CRect(0, 0, 5, 2));  // no target: nothing to do
  EXPECT_EQ(none.GetDestDC(), nullptr);
}

TEST(CXTMemDC, FillsWithItsColourThenCopies) {
  tavtest::Canvas canvas(4, 2, W);
  CDC target;
  target.Attach(canvas.dc());
  {
    CXTMemDC dc(&target, CRect(1, 0, 3, 2), CXTPPaintManagerColorGradient(G));
    EXPECT_TRUE(dc.IsValid());
    dc.SetPixel(2, 1, R);
  }
  EXPECT_EQ(tavtest::Grid(canvas, kLegend), (std::vector<std::string>{".gg.", ".gr."}));
  {
    CXTMemDC dc(&target, CRect(0, 0, 4, 2), CXTPPaintManagerColorGradient(R, G));
    EXPECT_EQ(dc.GetPixel(0, 0), R);  // vertical: light at the top
    dc.Discard();
  }
  EXPECT_EQ(target.GetPixel(0, 0), W);
  CXTMemDC none(nullptr, CRect(0, 0, 4, 2));
  EXPECT_FALSE(none.IsValid());
  target.Detach();
}

TEST(CXTPClientRect, IsTheClientArea) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"Tavrino Buffer Test";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(0, u"Tavrino Buffer Test", u"", WS_POPUP, 0, 0, 30, 20, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_TRUE(hwnd);
  CXTPClientRect rc(hwnd);
  EXPECT_EQ(rc, CRect(0, 0, 30, 20));
  EXPECT_TRUE(CXTPClientRect((HWND)nullptr).IsRectEmpty());
  DestroyWindow(hwnd);
}

}  // namespace
