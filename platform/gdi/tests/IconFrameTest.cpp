/*
 * Checks icon drawing and the standard frame controls by looking at the resulting pixels. RedIcon
 * builds a tiny icon from an image and a mask, and the first test draws it whole, stretched, and
 * one part at a time. The second test compares control states with each other or with system
 * colours, so it does not depend on a full picture of each control. Whoever calls RedIcon owns the
 * icon and releases it with DestroyGdiIcon.
 */
#include <gtest/gtest.h>

#include "Pixels.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), B = RGB(0, 0, 255);
const std::map<COLORREF, char> kLegend = {{W, '.'}, {K, 'k'}, {R, 'r'}, {B, 'b'}};

// A 2x2 icon: red with a transparent top-left pixel.
HICON RedIcon() {
  // In the mask, white keeps the destination and black clears it, so an all-black mask starts out
  // fully opaque.
  tavtest::Canvas colour(2, 2, R), mask(2, 2, K);
  SetPixel(colour.dc(), 0, 0, K);  // the XOR part is black where transparent
  SetPixel(mask.dc(), 0, 0, W);
  HBITMAP c = CreateBitmap(2, 2, 1, 32, nullptr), m = CreateBitmap(2, 2, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, c);
  BitBlt(dc, 0, 0, 2, 2, colour.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, m);
  // Copying colour to monochrome sets the bits whose source pixel equals the source DC's
  // background colour. The white corner therefore becomes 1 and the black pixels 0.
  BitBlt(dc, 0, 0, 2, 2, mask.dc(), 0, 0, SRCCOPY);
  // This releases m, so both bitmaps are out of the DC before they are deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO ii{TRUE, 0, 0, m, c};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect makes its own copies of the bitmaps, so these two still belong to this
  // function.
  DeleteObject(c);
  DeleteObject(m);
  return icon;
}

TEST(DrawIconEx, MaskThenImageAndStretching) {
  HICON icon = RedIcon();
  ASSERT_NE(icon, nullptr);
  tavtest::Canvas c(6, 4, B);
  // A width and height of 0 without DI_DEFAULTSIZE mean the icon's own size, 2x2.
  EXPECT_TRUE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  // At 4x4 each icon pixel becomes a 2x2 block, so the transparent corner leaves blue in columns 2
  // and 3 of the first two rows.
  EXPECT_TRUE(DrawIconEx(c.dc(), 2, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(tavtest::Grid(c, kLegend), (std::vector<std::string>{"brbbrr", "rrbbrr", "bbrrrr", "bbrrrr"}));
  // The mask alone ANDs; the image alone XORs.
  tavtest::Canvas m(2, 2, W);
  EXPECT_TRUE(DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK));
  EXPECT_EQ(tavtest::Grid(m, kLegend), (std::vector<std::string>{".k", "kk"}));
  // This draws over the mask's result: white XOR black stays white, and black XOR red gives red.
  EXPECT_TRUE(DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE));
  EXPECT_EQ(tavtest::Grid(m, kLegend), (std::vector<std::string>{".r", "rr"}));
  EXPECT_FALSE(DrawIconEx(m.dc(), 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL));
  DestroyGdiIcon(icon);
}

int CountColour(const tavtest::Canvas& c, COLORREF col) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.at(x, y) == col;
  return n;
}

TEST(DrawFrameControl, ButtonsAndCaptionGlyphs) {
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  tavtest::Canvas up(12, 12, R), down(12, 12, R);
  RECT r{0, 0, 12, 12};
  EXPECT_TRUE(DrawFrameControl(up.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_TRUE(DrawFrameControl(down.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
  EXPECT_NE(up.at(0, 0), down.at(0, 0));  // raised and sunken edges
  EXPECT_EQ(up.at(6, 6), GetSysColor(COLOR_BTNFACE));

  tavtest::Canvas off(13, 13, R), on(13, 13, R);
  RECT b{0, 0, 13, 13};
  DrawFrameControl(off.dc(), &b, DFC_BUTTON, DFCS_BUTTONCHECK);
  DrawFrameControl(on.dc(), &b, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  // The two counts are compared because the empty box may contain pixels of the text colour as
  // well.
  EXPECT_GT(CountColour(on, text), CountColour(off, text) + 5);  // the check mark

  tavtest::Canvas close(16, 14, R);
  RECT cr{0, 0, 16, 14};
  EXPECT_TRUE(DrawFrameControl(close.dc(), &cr, DFC_CAPTION, DFCS_CAPTIONCLOSE));
  EXPECT_EQ(close.at(8, 7), text);  // the cross meets in the middle
  // An unknown control type must be refused.
  EXPECT_FALSE(DrawFrameControl(close.dc(), &cr, 99, 0));
}

}  // namespace
