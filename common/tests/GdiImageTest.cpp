// CGdiImage: fitting resize, crop, and saving in the formats it names.
#include <gtest/gtest.h>

#include "drawing/GdiImage.h"
#include "ImageFixtures.h"
#include "TestRoot.h"
#include "tav/path.h"

#include <filesystem>
#include <memory>

using namespace Gdiplus;
using tavtest::GdiplusTest;
using tavtest::PixelOf;

namespace {

// The format has no alpha, so pixels read back with alpha 0xFF; colours passed in need that alpha
// to compare equal.
std::unique_ptr<CGdiImage> Solid(int w, int h, ARGB colour) {
  auto img = std::make_unique<CGdiImage>(w, h, PixelFormat24bppRGB);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->SetPixel(x, y, Color(colour));
  return img;
}

// The rectangle of non-white pixels.
CRect Picture(Bitmap& b) {
  // Starts inside out, so the first non-white pixel sets all four sides. Right and bottom are
  // exclusive: one pixel at (10, 0) gives (10, 0, 11, 1). An all-white bitmap leaves the rectangle
  // inside out.
  CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (UINT y = 0; y < b.GetHeight(); ++y)
    for (UINT x = 0; x < b.GetWidth(); ++x)
      if (PixelOf(b, x, y) != 0xFFFFFFFFu) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

// A file shorter than n gives what it has, and n = 0 gives an empty vector, which matches the
// empty head of the cases that are not saved.
std::vector<uint8_t> Head(const CString& path, size_t n) {
  auto bytes = tavtest::ReadFile(std::u16string((LPCTSTR)path));
  bytes.resize(std::min(n, bytes.size()));
  return bytes;
}

CString InRoot(const char* name) { return CString(tav::SystemPath(tavtest::Root() + "/" + name).c_str()); }

}  // namespace

TEST_F(GdiplusTest, ResizeFitsAndCentresThePicture) {
  // With pad the result has the full target size and the picture sits in its middle; without it
  // the result is only as large as the picture. For 100 x 50 in 40 x 40 the scale is 0.4, so the
  // picture is 40 x 20 and the padded one starts at y = (40 - 20) / 2 = 10.
  struct Case {
    int sw, sh, tw, th;
    BOOL pad;
    CSize size;
    CRect picture;
  } cases[] = {
      {100, 50, 40, 40, TRUE, {40, 40}, {0, 10, 40, 30}},   // letterbox band at y 10
      {100, 50, 40, 40, FALSE, {40, 20}, {0, 0, 40, 20}},
      {50, 100, 40, 40, TRUE, {40, 40}, {10, 0, 30, 40}},   // pillar box
      {20, 10, 40, 40, TRUE, {40, 40}, {10, 15, 30, 25}},   // smaller: centred, not enlarged
      {20, 10, 40, 40, FALSE, {20, 10}, {0, 0, 20, 10}},
      {100, 100, 40, 30, TRUE, {40, 30}, {5, 0, 35, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " in " << c.tw << "x" << c.th << " pad " << c.pad);
    auto src = Solid(c.sw, c.sh, 0xFF2040C0);
    std::unique_ptr<Bitmap> out(src->ResizeImage(CSize(c.tw, c.th), c.pad));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(CSize(out->GetWidth(), out->GetHeight()), c.size);
    // Picture counts every colour but pure white, so this also proves that the padding is white.
    EXPECT_EQ(Picture(*out), c.picture);
    // The corner pixel must keep the exact source colour, not a blend with the white around it.
    EXPECT_EQ(PixelOf(*out, c.picture.left, c.picture.top), 0xFF2040C0u);
  }
}

TEST_F(GdiplusTest, ResizeOfAnEmptyPictureGivesNothing) {
  CGdiImage missing(tav::SystemPath(tavtest::Root() + "/none.png").c_str());
  EXPECT_EQ(missing.ResizeImage(CSize(10, 10), TRUE), nullptr);
  // The status of the failed load must outlast the resize attempt, so a caller can still learn why
  // there is no picture.
  EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
}

TEST_F(GdiplusTest, CropCutsAPartOrGivesNull) {
  auto src = Solid(10, 8, 0xFF0000FF);
  // Marks the corner of the cut: it must turn up at (0, 0) of the part.
  src->SetPixel(3, 2, Color(0xFFFF0000));
  // Right and bottom are exclusive, so the part is 7 - 3 = 4 wide and 5 - 2 = 3 high.
  CRect inside(3, 2, 7, 5);
  std::unique_ptr<CGdiImage> part(src->Crop(inside));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetWidth(), 4u);
  EXPECT_EQ(part->GetHeight(), 3u);
  EXPECT_EQ(part->GetPixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(PixelOf(*part, 0, 0), 0xFFFF0000u);
  // The cut is a picture of its own, which resizes like any other.
  std::unique_ptr<Bitmap> bigger(part->ResizeImage(CSize(8, 6), FALSE));
  ASSERT_NE(bigger, nullptr);
  EXPECT_EQ(bigger->GetWidth(), 4u);  // not enlarged

  // One rectangle passes the right edge at 10, one starts left of 0 and one has no width. They are
  // refused, not clipped to the picture.
  for (CRect r : {CRect(8, 0, 12, 4), CRect(-1, 0, 3, 3), CRect(2, 2, 2, 5)}) EXPECT_EQ(src->Crop(r), nullptr);
}

TEST_F(GdiplusTest, SaveImageChoosesTheEncoderByExtension) {
  auto img = Solid(4, 3, 0xFF808080);
  struct Case {
    const char* name;
    BOOL saved;
    std::vector<uint8_t> head;
  } cases[] = {
      {"a.PNG", TRUE, {0x89, 'P', 'N', 'G'}},
      {"b.Bmp", TRUE, {'B', 'M'}},
      {"c.gif", TRUE, {'G', 'I', 'F', '8'}},
      {"d.jpg", FALSE, {}},
      {"noextension", FALSE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CString path = InRoot(c.name);
    EXPECT_EQ(img->SaveImage(path), c.saved);
    EXPECT_EQ(Head(path, c.head.size()), c.head);
    // A refused extension must not leave an empty file behind.
    EXPECT_EQ(std::filesystem::exists(tav::NativePath((LPCTSTR)path)), (bool)c.saved);
  }
}

// A file that cannot be written is no success.
TEST_F(GdiplusTest, SavesReportFailure) {
  auto img = Solid(4, 3, 0xFF808080);
  CString jpg = InRoot("photo.jpg"), tif = InRoot("photo.tif");
  EXPECT_TRUE(img->SaveJPG(jpg, 100));
  EXPECT_EQ(Head(jpg, 2), (std::vector<uint8_t>{0xFF, 0xD8}));
  EXPECT_TRUE(img->SaveTIF(tif));
  EXPECT_EQ(Head(tif, 4), (std::vector<uint8_t>{'I', 'I', 42, 0}));

  // The folder "missing" does not exist, so the files cannot be created.
  CString badJpg = InRoot("missing/photo.jpg"), badTif = InRoot("missing/photo.tif"),
          badPng = InRoot("missing/photo.png");
  EXPECT_FALSE(img->SaveJPG(badJpg, 100));
  EXPECT_EQ(img->GetLastStatus(), FileNotFound);
  EXPECT_FALSE(img->SaveTIF(badTif));
  EXPECT_FALSE(img->SaveImage(badPng));
  // The same path was written with quality 100 above, so only the quality can be the reason for
  // the failure.
  EXPECT_FALSE(img->SaveJPG(jpg, 101));  // quality beyond 100
  EXPECT_EQ(img->GetLastStatus(), InvalidParameter);
}

TEST_F(GdiplusTest, LoadsFromFilesAndStreams) {
  auto img = Solid(5, 4, 0xFF112233);
  CString path = InRoot("load.png");
  ASSERT_TRUE(img->SaveImage(path));
  CGdiImage fromFile((LPCTSTR)path);
  EXPECT_EQ(fromFile.GetLastStatus(), Ok);
  EXPECT_EQ(PixelOf(fromFile, 4, 3), 0xFF112233u);
  IStream* s = tavtest::StreamOf(tavtest::ReadFile(std::u16string((LPCTSTR)path)));
  CGdiImage fromStream(s, TRUE);
  // The test gives up its reference at once; the picture must stay usable without it.
  s->Release();
  EXPECT_EQ(fromStream.GetLastStatus(), Ok);
  EXPECT_EQ(fromStream.GetWidth(), 5u);
}
