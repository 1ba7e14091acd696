/*
 * Checks the bitmap transfer calls against results worked out by hand or by a small model inside
 * the test. The short tests paint rows of letters with Put, run one call and compare the picture
 * through the same legend. The pixel-by-pixel tests fill surfaces with repeatable noise, save the
 * destination, blit, and then recompute the expected value of each pixel from the saved copy. They
 * reach the surface memory directly, because COLORREF values carry no alpha byte. GDI objects are
 * selected out of their DC before they are deleted.
 */
#include <gtest/gtest.h>

#include "Pixels.h"
#include "tav/surface.h"
#include "win/gdi.h"

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), G = RGB(0, 255, 0),
               B = RGB(0, 0, 255), M = RGB(255, 0, 255);
// Serves both ways: Put looks up a colour by its letter, and Grid is given the same map to turn
// pixels into letters.
const std::map<COLORREF, char> kLegend = {{W, '.'}, {K, 'k'}, {R, 'r'}, {G, 'g'}, {B, 'b'}, {M, 'm'}};

void Put(HDC dc, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      // Letters missing from the legend come out white, the same as '.'.
      COLORREF c = W;
      for (auto& [col, ch] : kLegend)
        if (ch == rows[y][x]) c = col;
      SetPixel(dc, (int)x, (int)y, c);
    }
}

// The operands are chosen so that a mixed-up operation shows. SRCAND of yellow and cyan leaves
// green, the one channel they share, and PATINVERT of the green brush with blue gives cyan.
TEST(BitBlt, RasterOperations) {
  struct Case {
    DWORD rop;
    COLORREF src, dst, expect;
  } cases[] = {
      {SRCCOPY, R, B, R},
      {SRCAND, RGB(255, 255, 0), RGB(0, 255, 255), RGB(0, 255, 0)},
      {SRCPAINT, R, B, M},
      {SRCINVERT, R, M, B},
      {NOTSRCCOPY, R, B, RGB(0, 255, 255)},
      {DSTINVERT, R, B, RGB(255, 255, 0)},
      {BLACKNESS, R, B, K},
      {WHITENESS, R, B, W},
      {PATCOPY, R, B, G},  // the green brush below
      {PATINVERT, R, B, RGB(0, 255, 255)},
      {MERGECOPY, RGB(255, 255, 0), B, G},
  };
  HBRUSH green = CreateSolidBrush(G);
  for (auto& c : cases) {
    // New canvases for each case keep the result of one operation from becoming the input of the
    // next.
    tavtest::Canvas src(2, 2, c.src), dst(2, 2, c.dst);
    HGDIOBJ old = SelectObject(dst.dc(), green);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, c.rop));
    EXPECT_EQ(dst.at(1, 1), c.expect) << std::hex << c.rop;
    SelectObject(dst.dc(), old);
  }
  DeleteObject(green);
}

TEST(BitBlt, MonochromeAndColourConversions) {
  // Mono to colour: 0 bits take the destination's text colour, 1 bits its
  // background colour.
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP mbmp = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ oldM = SelectObject(mono, mbmp);
  // A bitmap created without bits has no defined content, so it is painted in full first. The two
  // calls leave 1001.
  PatBlt(mono, 0, 0, 4, 1, WHITENESS);
  PatBlt(mono, 1, 0, 2, 1, BLACKNESS);
  tavtest::Canvas c(4, 1);
  SetTextColor(c.dc(), R);
  SetBkColor(c.dc(), B);
  BitBlt(c.dc(), 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
  // The 1 bits at both ends take the blue background colour and the two 0 bits the red text
  // colour.
  EXPECT_EQ(tavtest::Grid(c, kLegend), (std::vector<std::string>{"brrb"}));
  // Colour to mono: pixels of the source's background colour become white.
  tavtest::Canvas col(4, 1);
  Put(col.dc(), {"mrmg"});
  // Magenta is now the background, so "mrmg" becomes 1010; green turns black just as red does,
  // since just the match with the background counts.
  SetBkColor(col.dc(), M);
  BitBlt(mono, 0, 0, 4, 1, col.dc(), 0, 0, SRCCOPY);
  std::vector<std::string> got;
  std::string row;
  for (int x = 0; x < 4; ++x) row += GetPixel(mono, x, 0) == W ? '1' : '0';
  EXPECT_EQ(row, "1010");
  // The classic transparent paint: mask with SRCAND, then the image with the
  // masked part black through SRCPAINT.
  tavtest::Canvas bg(4, 1, G);
  // Black text and white background make the mask neutral: AND with white keeps the green, AND
  // with black clears it, so 1010 gives "gkgk".
  SetTextColor(bg.dc(), K);
  SetBkColor(bg.dc(), W);
  BitBlt(bg.dc(), 0, 0, 4, 1, mono, 0, 0, SRCAND);
  EXPECT_EQ(tavtest::Grid(bg, kLegend), (std::vector<std::string>{"gkgk"}));
  SelectObject(mono, oldM);
  DeleteObject(mbmp);
  DeleteDC(mono);
}

TEST(BitBlt, OverlappingCopyWithinOneBitmap) {
  tavtest::Canvas c(6, 1);
  Put(c.dc(), {"rgb..."});
  // Source and destination share pixels 1 and 2. A plain left-to-right copy would read pixels it
  // had just written and end as "rrrr..".
  BitBlt(c.dc(), 1, 0, 3, 1, c.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(tavtest::Grid(c, kLegend), (std::vector<std::string>{"rrgb.."}));
}

// The truth table of a ternary raster operation on 24-bit colours.
uint32_t Ternary(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    int k = (int)((p >> bit) & 1) << 2 | (int)((s >> bit) & 1) << 1 | (int)((d >> bit) & 1);
    r |= (uint32_t)((code >> k) & 1) << bit;
  }
  return r;
}

// Writes a repeatable noise pattern for a given seed, relying on unsigned wrap-around. It goes
// straight to the surface, as SetPixel takes a colour without alpha.
void Scramble(HDC dc, uint32_t seed) {
  tav::Surface* s = tav::SurfaceOfDC(dc);
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      s->At(x, y) = seed;  // alpha bytes included
    }
}

// Every pixel of a blit over a two-rectangle clip, with the source running
// past its bitmap's right and bottom edges, against the truth table: outside
// the clip or the source nothing changes, the copy keeps the source's alpha
// byte and the other operations write alpha 0.
TEST(BitBlt, CommonOperationsPixelByPixel) {
  // COLORREF keeps red in its low byte while the surface keeps it in bits 16 to 23, so this is
  // RGB(0x33, 0x66, 0x99) as the surface sees it.
  const uint32_t brush = 0x00336699;  // as stored: 0x00RRGGBB
  for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS, PATCOPY,
                    PATINVERT, MERGECOPY, SRCERASE}) {
    tavtest::Canvas src(20, 10), dst(24, 12);
    Scramble(src.dc(), 1);
    Scramble(dst.dc(), 2);
    tav::Surface* ss = tav::SurfaceOfDC(src.dc());
    tav::Surface* ds = tav::SurfaceOfDC(dst.dc());
    std::vector<uint32_t> before;
    // Saved after the scrambling and before the blit, row by row with 24 pixels to a row, which is
    // the layout the index below expects.
    for (int y = 0; y < 12; ++y) before.insert(before.end(), ds->Row(y), ds->Row(y) + 24);
    HBRUSH b = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
    HGDIOBJ old = SelectObject(dst.dc(), b);
    // The union is not a rectangle: it has a gap at x 10 to 13, and its right part spans just rows
    // 4 to 8. Rows thus need one or two spans.
    HRGN clip = CreateRectRgn(0, 0, 10, 12), right = CreateRectRgn(14, 4, 24, 9);
    CombineRgn(clip, clip, right, RGN_OR);
    SelectClipRgn(dst.dc(), clip);
    // The source would be read at x 5 to 22 and y 3 to 11, while the bitmap ends at 19 and 9.
    ASSERT_TRUE(BitBlt(dst.dc(), 3, 2, 18, 9, src.dc(), 5, 3, rop));
    // The truth table sits in bits 16 to 23 of the operation code.
    uint8_t code = (uint8_t)(rop >> 16);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 24; ++x) {
        uint32_t d0 = before[(size_t)y * 24 + x], want = d0;
        int u = x - 3 + 5, v = y - 2 + 3;
        bool inClip = x < 10 || (x >= 14 && y >= 4 && y < 9);
        // Compares the table entries for source bit 0 (mask 0x33) with those for source bit 1, two
        // places higher. For PATCOPY, 0xF0, they agree and the result is 0; for SRCCOPY, 0xCC,
        // they differ. Operations without a source are not limited by the source's edges.
        bool usesSource = ((code >> 2) ^ code) & 0x33;
        if (inClip && x >= 3 && x < 21 && y >= 2 && y < 11 && (!usesSource || (u < 20 && v < 10))) {
          // At is called just when the source counts, since u and v may lie outside the bitmap
          // otherwise.
          uint32_t sp = usesSource ? ss->At(u, v) : 0;
          // SRCCOPY is split off because Ternary works on 24 bits and would lose the alpha byte
          // that a plain copy keeps.
          want = code == 0xCC ? sp : Ternary(code, brush, sp & 0xFFFFFF, d0 & 0xFFFFFF);
        }
        // An assertion, not an expectation, so the first wrong pixel ends the test instead of
        // flooding the log.
        ASSERT_EQ(ds->At(x, y), want) << std::hex << rop << " at " << std::dec << x << "," << y;
      }
    SelectClipRgn(dst.dc(), nullptr);
    SelectObject(dst.dc(), old);
    DeleteObject(b);
    DeleteObject(clip);
    DeleteObject(right);
  }
}

// Copies inside one bitmap read the pixels as they were, in every direction.
TEST(BitBlt, OverlappingCopiesInEveryDirection) {
  // The block of 6 by 4 at (3,3) stays inside the 12 by 8 canvas for these offsets and overlaps
  // its old place for each of them, so no clipping mixes in.
  for (POINT off : {POINT{2, 1}, POINT{-2, -1}, POINT{3, 0}, POINT{-3, 0}, POINT{0, 2}, POINT{0, -2}}) {
    tavtest::Canvas c(12, 8);
    Scramble(c.dc(), 7);
    tav::Surface* s = tav::SurfaceOfDC(c.dc());
    std::vector<uint32_t> before;
    for (int y = 0; y < 8; ++y) before.insert(before.end(), s->Row(y), s->Row(y) + 12);
    ASSERT_TRUE(BitBlt(c.dc(), 3 + off.x, 3 + off.y, 6, 4, c.dc(), 3, 3, SRCCOPY));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) {
        int u = x - off.x, v = y - off.y;
        bool moved = x >= 3 + off.x && x < 9 + off.x && y >= 3 + off.y && y < 7 + off.y;
        // Both branches read the saved pixels. Reading the surface here would compare the copy
        // with itself.
        uint32_t want = moved ? before[(size_t)v * 12 + u] : before[(size_t)y * 12 + x];
        ASSERT_EQ(s->At(x, y), want) << off.x << "," << off.y << " at " << x << "," << y;
      }
  }
}

TEST(StretchBlt, ModesWhenShrinkingAndMirroring) {
  tavtest::Canvas src(4, 1);
  Put(src.dc(), {"k.k."});
  struct Case {
    int mode;
    // Each pair is one black and one white pixel. BLACKONWHITE combines them with AND and gives
    // black, WHITEONBLACK with OR and gives white. COLORONCOLOR drops pixels, and the white result
    // shows that the second of each pair is kept.
    std::string row;
  } cases[] = {{BLACKONWHITE, "kk"}, {WHITEONBLACK, ".."}, {COLORONCOLOR, ".."}};
  for (auto& k : cases) {
    tavtest::Canvas d(2, 1, G);
    SetStretchBltMode(d.dc(), k.mode);
    StretchBlt(d.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(tavtest::Grid(d, kLegend)[0], k.row) << k.mode;
  }
  tavtest::Canvas h(2, 1, G);
  SetStretchBltMode(h.dc(), HALFTONE);
  StretchBlt(h.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
  // The average of 0 and 255 is 127.5, expected to round up to 128.
  EXPECT_EQ(h.at(0, 0), RGB(128, 128, 128));
  // Enlarging repeats pixels; a negative width mirrors.
  tavtest::Canvas s2(2, 1);
  Put(s2.dc(), {"rb"});
  tavtest::Canvas big(4, 1);
  StretchBlt(big.dc(), 0, 0, 4, 1, s2.dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(tavtest::Grid(big, kLegend)[0], "rrbb");
  // Starting at x 3 with width -4 covers the same four pixels from right to left, so the picture
  // is flipped in place.
  StretchBlt(big.dc(), 3, 0, -4, 1, s2.dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(tavtest::Grid(big, kLegend)[0], "bbrr");
}

TEST(TransparentBlt, ColourKeyAndNearestStretch) {
  tavtest::Canvas src(3, 2);
  Put(src.dc(), {"mrm", "bmg"});
  tavtest::Canvas d(6, 4, K);
  EXPECT_TRUE(TransparentBlt(d.dc(), 0, 0, 6, 4, src.dc(), 0, 0, 3, 2, M));
  // Each source pixel becomes a 2 by 2 block, and the blocks of magenta leave the black canvas
  // showing.
  EXPECT_EQ(tavtest::Grid(d, kLegend),
            (std::vector<std::string>{"kkrrkk", "kkrrkk", "bbkkgg", "bbkkgg"}));
  // Shrinking picks pixels; the source part must be inside the bitmap.
  tavtest::Canvas d2(3, 1, K);
  EXPECT_TRUE(TransparentBlt(d2.dc(), 0, 0, 3, 1, src.dc(), 0, 1, 3, 1, M));
  EXPECT_EQ(tavtest::Grid(d2, kLegend)[0], "bkg");
  // Columns 1 to 3 are asked for, but the source has just 0 to 2. The call fails outright and is
  // not clipped.
  EXPECT_FALSE(TransparentBlt(d2.dc(), 0, 0, 3, 1, src.dc(), 1, 0, 3, 1, M));
  // A negative width is refused here, whereas StretchBlt takes it as mirroring.
  EXPECT_FALSE(TransparentBlt(d2.dc(), 0, 0, -3, 1, src.dc(), 0, 0, 3, 1, M));
}

// Every pixel of colour-keyed copies, the same size and stretched, over a
// two-rectangle clip: the key colour (whatever its alpha byte) leaves the
// destination, the rest is copied with alpha 0 from the nearest source pixel.
TEST(TransparentBlt, PixelByPixelOverAClip) {
  const uint32_t key = 0x00FF00FF;
  struct Case {
    int w, h;
  } cases[] = {{14, 7}, {28, 7}, {9, 11}, {20, 3}};
  // Same size, doubled width, narrower but taller, and wider but lower, so both axes are tested
  // for growing and shrinking.
  for (const Case& k : cases) {
    tavtest::Canvas src(14, 7), dst(32, 16);
    Scramble(src.dc(), 3);
    Scramble(dst.dc(), 4);
    tav::Surface* ss = tav::SurfaceOfDC(src.dc());
    tav::Surface* ds = tav::SurfaceOfDC(dst.dc());
    // Plants the key colour in a regular quarter of the pixels, as noise would hardly ever hit it.
    // The alpha byte x * 17 runs from 0 to 221, so a comparison that included alpha would miss
    // most of them.
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 14; ++x)
        if ((x * 7 + y * 3) % 4 == 0) ss->At(x, y) = key | ((uint32_t)(x * 17) << 24);
    std::vector<uint32_t> before;
    for (int y = 0; y < 16; ++y) before.insert(before.end(), ds->Row(y), ds->Row(y) + 32);
    HRGN clip = CreateRectRgn(0, 0, 12, 16), right = CreateRectRgn(16, 2, 32, 6);
    CombineRgn(clip, clip, right, RGN_OR);
    SelectClipRgn(dst.dc(), clip);
    ASSERT_TRUE(TransparentBlt(dst.dc(), 2, 1, k.w, k.h, src.dc(), 0, 0, 14, 7, RGB(255, 0, 255)));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        uint32_t want = before[(size_t)y * 32 + x];
        bool inClip = x < 12 || (x >= 16 && y >= 2 && y < 6);
        if (inClip && x >= 2 && x < 2 + k.w && y >= 1 && y < 1 + k.h) {
          int i = x - 2, j = y - 1;
          // Picks the source pixel under the centre of the destination pixel, in integers. At
          // width 28, i = 5 gives 11 * 14 / 56 = 2. The alpha byte is masked off before the
          // comparison and is not expected in the result.
          uint32_t p = ss->At((2 * i + 1) * 14 / (2 * k.w), (2 * j + 1) * 7 / (2 * k.h)) & 0xFFFFFF;
          if (p != key) want = p;
        }
        ASSERT_EQ(ds->At(x, y), want) << k.w << "x" << k.h << " at " << x << "," << y;
      }
    SelectClipRgn(dst.dc(), nullptr);
    DeleteObject(clip);
    DeleteObject(right);
  }
}

TEST(AlphaBlend, ConstantAndPerPixelAlpha) {
  tavtest::Canvas d(2, 1, RGB(0, 0, 200));
  tavtest::Canvas s(2, 1, RGB(200, 0, 0));
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(d.dc(), 0, 0, 2, 1, s.dc(), 0, 0, 2, 1, half));
  // Red is 200 * 128 / 255 = 100.4 and blue 200 * 127 / 255 = 99.6; both round to 100.
  EXPECT_EQ(d.at(0, 0), RGB(100, 0, 100));
  // Pre-multiplied source pixels: 50% red over blue, and a transparent one.
  tavtest::Canvas d2(2, 1, RGB(0, 0, 200));
  tav::Surface* ss = tav::SurfaceOfDC(s.dc());
  ss->At(0, 0) = 0x80800000u;  // alpha 128, red 128 (pre-multiplied)
  ss->At(1, 0) = 0x00000000u;
  BLENDFUNCTION pp{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(AlphaBlend(d2.dc(), 0, 0, 2, 1, s.dc(), 0, 0, 2, 1, pp));
  // The red is already multiplied by its alpha and is added as it is: 128, plus blue 200 * 127 /
  // 255, rounded to 100. Multiplying again would halve the red to about 64.
  EXPECT_EQ(d2.at(0, 0), RGB(128, 0, 100));
  EXPECT_EQ(d2.at(1, 0), RGB(0, 0, 200));
  EXPECT_FALSE(AlphaBlend(d2.dc(), 0, 0, 2, 1, s.dc(), 1, 0, 2, 1, pp));  // outside the source
}

TEST(GradientFill, HorizontalRect) {
  tavtest::Canvas d(4, 1);
  // Vertex colours have 16 bits per channel, so 0xFF00 stands for 255.
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 1, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT gr{0, 1};
  EXPECT_TRUE(GradientFill(d.dc(), v, 2, &gr, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(d.at(0, 0), RGB(0, 0, 0));
  // Halfway, 0xFF00 * 2 / 4 is 0x7F80, whose high byte is 127. Pixel 3 gets 0xBF40, so 191. The
  // right edge at x 4 is exclusive, so the full 255 does not appear.
  EXPECT_EQ(d.at(2, 0), RGB(127, 0, 0));
  EXPECT_EQ(d.at(3, 0), RGB(191, 0, 0));
}

TEST(GradientFill, VerticalRectTrianglesAndBadMeshes) {
  tavtest::Canvas d(2, 4);
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0xFF00, 0}, {2, 4, 0, 0, 0, 0}};
  GRADIENT_RECT gr{0, 1};
  EXPECT_TRUE(GradientFill(d.dc(), v, 2, &gr, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(d.at(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(d.at(1, 2), RGB(0, 0, 127));
  // Index 5 lies beyond the two vertices, and the call has to fail rather than read past the
  // array.
  GRADIENT_RECT bad{0, 5};
  EXPECT_FALSE(GradientFill(d.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_V));

  // A right triangle of one colour covers the pixels whose centres lie inside.
  tavtest::Canvas t(4, 4);
  TRIVERTEX tv[3] = {{0, 0, 0xFF00, 0, 0, 0}, {4, 0, 0xFF00, 0, 0, 0}, {0, 4, 0xFF00, 0, 0, 0}};
  GRADIENT_TRIANGLE tri{0, 1, 2};
  EXPECT_TRUE(GradientFill(t.dc(), tv, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));
  // Centres that fall exactly on the slanted edge count as inside: pixel (3,0) has its centre at
  // (3.5, 0.5), where x + y is 4, and it is red.
  EXPECT_EQ(tavtest::Grid(t, kLegend), (std::vector<std::string>{"rrrr", "rrr.", "rr..", "r..."}));
}

TEST(Bitmaps, BitsAndDibSections) {
  // 1-bpp bitmaps: rows padded to 16 bits, 1 is white.
  const uint8_t bits[] = {0xA0, 0x00, 0x40, 0x00};
  HBITMAP m = CreateBitmap(3, 2, 1, 1, bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, m);
  EXPECT_EQ(GetPixel(dc, 0, 0), W);
  EXPECT_EQ(GetPixel(dc, 1, 0), K);
  EXPECT_EQ(GetPixel(dc, 1, 1), W);
  uint8_t back[4] = {};
  EXPECT_EQ(GetBitmapBits(m, 4, back), 4);
  EXPECT_EQ(back[0], 0xA0);
  EXPECT_EQ(back[2], 0x40);
  // The bitmap leaves the DC before the next one is selected, so it can be deleted at the end. The
  // DIB is likewise taken out before GetDIBits and SetDIBits use it.
  SelectObject(dc, old);
  // A bottom-up DIB section: row 0 of the memory is the bottom row.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* mem = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &mem, nullptr, 0);
  ASSERT_TRUE(dib && mem);
  SelectObject(dc, dib);
  SetPixel(dc, 0, 0, R);  // top-left
  auto* px = static_cast<uint32_t*>(mem);
  // Two pixels to a row put the top row at index 2 in memory. The mask ignores the alpha byte.
  EXPECT_EQ(px[2] & 0xFFFFFF, 0xFF0000u);
  // The bottom row was not drawn on, so it still holds the zeros a new section starts with.
  EXPECT_EQ(px[0], 0u);
  DIBSECTION ds{};
  EXPECT_EQ(GetObject(dib, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_EQ(ds.dsBm.bmBits, mem);
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  SelectObject(dc, old);
  // GetDIBits to 24 bits, bottom-up with padded rows.
  BITMAPINFO q{};
  q.bmiHeader.biSize = sizeof q.bmiHeader;
  q.bmiHeader.biWidth = 2;
  q.bmiHeader.biHeight = 2;
  q.bmiHeader.biPlanes = 1;
  q.bmiHeader.biBitCount = 24;
  // Two pixels of 3 bytes are 6, padded to 8 per row, so two rows need 16 bytes.
  uint8_t out[16] = {};
  EXPECT_EQ(GetDIBits(dc, dib, 0, 2, out, &q, DIB_RGB_COLORS), 2);
  // The pixel's bytes are stored blue, green, red, so red is at offset 2 of the second row.
  EXPECT_EQ(out[8 + 2], 255);  // second stored row is the top row, red
  // SetDIBits from an 8-bit DIB with a colour table.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[2];
  } pal{};
  pal.h = q.bmiHeader;
  pal.h.biBitCount = 8;
  // A negative height means the rows are stored from the top down, so idx reads like the picture.
  pal.h.biHeight = -2;
  pal.h.biClrUsed = 2;
  // RGBQUAD starts with blue. Entry 0 stays black from the zero initialiser.
  pal.c[1] = RGBQUAD{255, 0, 0, 0};  // blue
  // Rows of two one-byte pixels are padded to 4 bytes, so the second row starts at idx[4].
  uint8_t idx[8] = {1, 0, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(SetDIBits(dc, dib, 0, 2, idx, reinterpret_cast<BITMAPINFO*>(&pal), DIB_RGB_COLORS), 2);
  SelectObject(dc, dib);
  EXPECT_EQ(GetPixel(dc, 0, 0), B);
  EXPECT_EQ(GetPixel(dc, 1, 1), B);
  EXPECT_EQ(GetPixel(dc, 1, 0), K);
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteObject(m);
  DeleteDC(dc);
}

}  // namespace
