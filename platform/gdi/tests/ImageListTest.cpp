/*
 * Checks image lists from creation to destruction: cutting a strip into images, drawing with the
 * mask, exchanging icons, and duplicating. Strip supplies the source bitmap, with magenta as the
 * colour that AddMasked turns transparent. Its caller owns the bitmap and deletes it. Lists and
 * icons obtained here are separate objects, each released on its own.
 */
#include <gtest/gtest.h>

#include "Pixels.h"
#include "win/gdi.h"
#include "win/imagelist.h"

namespace {

const COLORREF W = RGB(255, 255, 255), R = RGB(255, 0, 0), B = RGB(0, 0, 255), M = RGB(255, 0, 255),
               Y = RGB(255, 255, 0);
const std::map<COLORREF, char> kLegend = {{W, '.'}, {R, 'r'}, {B, 'b'}, {M, 'm'}, {Y, 'y'}};

// A strip of two 3x2 images: red with a magenta corner, blue with a magenta corner.
HBITMAP Strip() {
  tavtest::Canvas c(6, 2, M);
  HBITMAP bmp = CreateBitmap(6, 2, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  BitBlt(dc, 0, 0, 6, 2, c.dc(), 0, 0, SRCCOPY);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) {
      // The canvas was magenta to begin with, so skipping this pixel leaves the corner in the
      // transparent colour.
      if (x == 0 && y == 0) continue;
      SetPixel(dc, x, y, R);
      SetPixel(dc, x + 3, y, B);
    }
  SetPixel(dc, 3, 0, M);
  // The bitmap must leave the DC before it is returned, since a bitmap can be selected into one DC
  // at a time.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

TEST(ImageList, MaskedStripDrawsTransparentlyOrOnItsBackground) {
  HIMAGELIST il = ImageList_Create(3, 2, ILC_COLOR24 | ILC_MASK, 2, 1);
  ASSERT_NE(il, nullptr);
  HBITMAP strip = Strip();
  // The result is the index of the first image added. A strip 6 pixels wide in a list of 3-pixel
  // images yields two of them, 0 and 1.
  EXPECT_EQ(ImageList_AddMasked(il, strip, M), 0);
  EXPECT_EQ(ImageList_GetImageCount(il), 2);

  tavtest::Canvas c(6, 2, W);
  EXPECT_TRUE(ImageList_Draw(il, 0, c.dc(), 0, 0, ILD_TRANSPARENT));
  EXPECT_TRUE(ImageList_Draw(il, 1, c.dc(), 3, 0, ILD_TRANSPARENT));
  // The canvas's white shows through at columns 0 and 3, the two magenta corners.
  EXPECT_EQ(tavtest::Grid(c, kLegend), (std::vector<std::string>{".rr.bb", "rrrbbb"}));

  // With a background colour and ILD_NORMAL the masked pixels take it.
  ImageList_SetBkColor(il, Y);
  EXPECT_TRUE(ImageList_Draw(il, 0, c.dc(), 0, 0, ILD_NORMAL));
  // Only image 0 was redrawn, so column 0 turns yellow while the corner of image 1 keeps the white
  // from before.
  EXPECT_EQ(tavtest::Grid(c, kLegend)[0], "yrr.bb");

  // ILD_MASK draws the mask itself: white where transparent.
  tavtest::Canvas m(3, 2, B);
  EXPECT_TRUE(ImageList_Draw(il, 1, m.dc(), 0, 0, ILD_MASK));
  EXPECT_EQ(m.at(0, 0), W);
  EXPECT_EQ(m.at(1, 0), RGB(0, 0, 0));

  // With two images the valid indexes are 0 and 1.
  EXPECT_FALSE(ImageList_Draw(il, 2, c.dc(), 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Remove(il, 0));
  EXPECT_EQ(ImageList_GetImageCount(il), 1);
  EXPECT_TRUE(ImageList_Destroy(il));
  EXPECT_FALSE(ImageList_Destroy(il));  // a stale list is refused
  EXPECT_EQ(ImageList_GetImageCount(il), 0);
  DeleteObject(strip);
}

TEST(ImageList, IconsDuplicatesAndImageInfo) {
  HIMAGELIST il = ImageList_Create(3, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
  HBITMAP strip = Strip();
  ImageList_AddMasked(il, strip, M);

  // This creates a new icon that the test must destroy. It does not depend on the list staying
  // alive.
  HICON icon = ImageList_GetIcon(il, 1, ILD_NORMAL);
  ASSERT_NE(icon, nullptr);
  HIMAGELIST other = ImageList_Create(3, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
  EXPECT_EQ(ImageList_AddIcon(other, icon), 0);
  tavtest::Canvas c(3, 2, W);
  ImageList_Draw(other, 0, c.dc(), 0, 0, ILD_TRANSPARENT);
  // The white corner shows that the mask survived the trip from list to icon to another list.
  EXPECT_EQ(tavtest::Grid(c, kLegend), (std::vector<std::string>{".bb", "bbb"}));
  // Replacing an icon in place keeps the count.
  EXPECT_EQ(ImageList_ReplaceIcon(other, 0, icon), 0);
  EXPECT_EQ(ImageList_GetImageCount(other), 1);

  HIMAGELIST dup = ImageList_Duplicate(il);
  EXPECT_EQ(ImageList_GetImageCount(dup), 2);
  // The source goes first so that the queries below would fail if the duplicate shared its
  // storage.
  ImageList_Destroy(il);  // the duplicate stands alone
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(dup, 0, &info));
  EXPECT_EQ(info.rcImage.right, 3);
  BITMAP bm{};
  EXPECT_EQ(GetObject(info.hbmImage, sizeof bm, &bm), (int)sizeof bm);
  // The list holds two images, so a bitmap 3 wide means they are not laid side by side.
  EXPECT_EQ(bm.bmWidth, 3);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(dup, &cx, &cy));
  // Both sizes are checked in one number: 3 * 10 + 2 = 32.
  EXPECT_EQ(cx * 10 + cy, 32);

  DestroyGdiIcon(icon);
  ImageList_Destroy(other);
  ImageList_Destroy(dup);
  DeleteObject(strip);
}

}  // namespace
