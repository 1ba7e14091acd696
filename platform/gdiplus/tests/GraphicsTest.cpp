// Graphics: resampling by interpolation mode, letterboxing, blending onto
// DCs (origins and clip honoured) and into bitmaps.
#include "ImageFixtures.h"

#include "Pixels.h"

using namespace Gdiplus;
using tavtest::GdiplusTest;
using tavtest::PixelOf;

namespace {

// Reads one row left to right and keeps just the red channel, so a whole row can be compared as
// one list.
std::vector<int> RedRow(Bitmap& b, int y) {
  std::vector<int> v;
  for (UINT x = 0; x < b.GetWidth(); ++x) v.push_back(Color(PixelOf(b, x, y)).GetR());
  return v;
}

}  // namespace

// The letterbox of a 100x50 picture in 40x40: white bands above and below
// the 40x20 picture at y 10.
TEST_F(GdiplusTest, LetterboxFillsWhiteAroundTheFittedPicture) {
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(100, 50, [](int, int) -> uint32_t { return 0xFFC00000u; }));
  Bitmap box(40, 40, PixelFormat24bppRGB);
  Graphics g(&box);
  ASSERT_EQ(g.GetLastStatus(), Ok);
  g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
  // The background must be laid down before the picture, since DrawImage changes nothing outside
  // its destination rectangle and the bands would otherwise not be white.
  ASSERT_EQ(g.Clear(Color::White), Ok);
  ASSERT_EQ(g.DrawImage(src.get(), Rect(0, 10, 40, 20), 0, 0, 100, 50, UnitPixel), Ok);
  // Ten rows down plus 20 rows of picture gives rows 10 to 29, so 9 and 30 are the nearest rows
  // that must stay white.
  for (int y : {0, 9, 30, 39}) EXPECT_EQ(PixelOf(box, 20, y), 0xFFFFFFFFu) << y;
  // The end columns 0 and 39 are tested for exact colour: edge pixels repeat when sampling, so no
  // white or black may bleed into the border.
  for (int y : {10, 20, 29})
    for (int x : {0, 39}) EXPECT_EQ(PixelOf(box, x, y), 0xFFC00000u) << x << "," << y;
}

TEST_F(GdiplusTest, InterpolationModesSampleAsTheySay) {
  // A 4x1 source: 0 0 255 255 (red).
  auto ramp = [](int x, int) -> uint32_t { return x < 2 ? 0xFF000000u : 0xFFFF0000u; };
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(4, 1, ramp));
  // Worked example for bilinear at width 8: target pixel 3 has its centre at 3.5 * 4 / 8 = 1.75,
  // which is 1.25 counted from source pixel centres. That is a quarter of the way from pixel 1 (0)
  // to pixel 2 (255), giving 64; pixel 4 lies three quarters of the way and gives 191. Bicubic at
  // width 1 averages all four pixels: 127.5, rounded to 128.
  struct Case {
    InterpolationMode mode;
    int w;
    std::vector<int> red;
  } cases[] = {
      {InterpolationModeNearestNeighbor, 8, {0, 0, 0, 0, 255, 255, 255, 255}},
      {InterpolationModeNearestNeighbor, 2, {0, 255}},
      {InterpolationModeHighQualityBicubic, 2, {0, 255}},  // each pixel the average of its two
      {InterpolationModeHighQualityBicubic, 1, {128}},
      {InterpolationModeBilinear, 4, {0, 0, 255, 255}},  // the same size is a copy
      {InterpolationModeBilinear, 8, {0, 0, 0, 64, 191, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.w);
    Bitmap dst(c.w, 1, PixelFormat24bppRGB);
    Graphics g(&dst);
    g.SetInterpolationMode(c.mode);
    ASSERT_EQ(g.DrawImage(src.get(), 0, 0, c.w, 1), Ok);
    EXPECT_EQ(RedRow(dst, 0), c.red);
  }
}

TEST_F(GdiplusTest, DrawingAPartAtItsOwnSizeAndMirrored) {
  // The low byte holds the source position, row in the high digit and column in the low one, so
  // 0x21 means column 1 of row 2.
  auto fn = [](int x, int y) -> uint32_t { return 0xFF000000u | (uint32_t)(y * 16 + x); };
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(4, 4, fn));
  Bitmap dst(3, 2, PixelFormat32bppARGB);
  Graphics g(&dst);
  g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  // Takes columns 1 to 3 of rows 2 and 3 unscaled, so target (2, 1) comes from source (3, 3),
  // hence 0x33.
  ASSERT_EQ(g.DrawImage(src.get(), 0, 0, 1, 2, 3, 2, UnitPixel), Ok);
  EXPECT_EQ(PixelOf(dst, 0, 0) & 0xFF, 0x21u);
  EXPECT_EQ(PixelOf(dst, 2, 1) & 0xFF, 0x33u);
  // A negative width mirrors.
  ASSERT_EQ(g.DrawImage(src.get(), RectF(3, 0, -3, 2), 1, 2, 3, 2, UnitPixel), Ok);
  // The rectangle starts at x 3 and runs left to 0, so the leftmost target pixel now shows source
  // column 3 and the rightmost column 1.
  EXPECT_EQ(PixelOf(dst, 0, 0) & 0xFF, 0x23u);
  EXPECT_EQ(PixelOf(dst, 2, 0) & 0xFF, 0x21u);
  EXPECT_EQ(g.DrawImage(src.get(), 0, 0, 0, 0, 1, 1, UnitInch), NotImplemented);
}

TEST_F(GdiplusTest, TranslucentPixelsBlendAndSourceCopyReplaces) {
  std::unique_ptr<Bitmap> half(tavtest::MakeBitmap(1, 1, [](int, int) -> uint32_t { return 0x80FF0000u; }));
  Bitmap dst(2, 1, PixelFormat24bppRGB);
  Graphics g(&dst);
  g.Clear(Color(255, 0, 0, 255));
  g.DrawImage(half.get(), 0, 0);
  Color c;
  dst.GetPixel(0, 0, &c);
  // Alpha 0x80 is 128 of 255: red becomes 255 * 128 / 255 = 128 and the blue beneath keeps 127.
  // The tolerance of 1 leaves the rounding open.
  EXPECT_NEAR(c.GetR(), 128, 1);
  EXPECT_NEAR(c.GetB(), 127, 1);
  EXPECT_EQ(c.GetA(), 255);  // a 24-bit target stays opaque

  Bitmap argb(1, 1, PixelFormat32bppARGB);
  Graphics ga(&argb);
  ga.Clear(Color(255, 0, 0, 255));
  // Source copy stores the source pixel with its alpha, so the opaque blue underneath must leave
  // no trace.
  ga.SetCompositingMode(CompositingModeSourceCopy);
  ga.DrawImage(half.get(), 0, 0);
  EXPECT_EQ(PixelOf(argb, 0, 0), 0x80FF0000u);

  SolidBrush brush(Color(0x8000FF00));
  // The mode stays set on the Graphics, so blending has to be switched back on before the
  // translucent brush is tried.
  ga.SetCompositingMode(CompositingModeSourceOver);
  ga.Clear(Color::White);
  ASSERT_EQ(ga.FillRectangle(&brush, 0, 0, 1, 1), Ok);
  argb.GetPixel(0, 0, &c);
  EXPECT_NEAR(c.GetR(), 127, 1);
  EXPECT_EQ(c.GetG(), 255);
}

TEST_F(GdiplusTest, OnADcOriginsAndClipApply) {
  tavtest::Canvas canvas(6, 4, RGB(255, 255, 255));
  std::unique_ptr<Bitmap> red(tavtest::MakeBitmap(3, 3, [](int, int) -> uint32_t { return 0xFFFF0000u; }));
  // The origin moves first because IntersectClipRect takes logical coordinates. Logical columns 0
  // to 2 then land on device columns 1 to 3, and the clip's two rows cut off the picture's third.
  SetViewportOrgEx(canvas.dc(), 1, 0, nullptr);
  IntersectClipRect(canvas.dc(), 0, 0, 3, 2);
  {
    // The inner block destroys this Graphics before the canvas is read back.
    Graphics g(canvas.dc());
    ASSERT_EQ(g.GetLastStatus(), Ok);
    ASSERT_EQ(g.DrawImage(red.get(), 0, 0), Ok);
  }
  auto grid = tavtest::Grid(canvas, {{RGB(255, 255, 255), '.'}, {RGB(255, 0, 0), 'R'}});
  EXPECT_EQ(grid, (std::vector<std::string>{".RRR..", ".RRR..", "......", "......"}));
}

TEST_F(GdiplusTest, HugeZoomDrawsOnlyWhatIsVisible) {
  tavtest::Canvas canvas(8, 8, RGB(0, 0, 0));
  auto fn = [](int x, int y) -> uint32_t { return (x + y) % 2 ? 0xFF0000FFu : 0xFFFFFFFFu; };
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(2, 2, fn));
  Graphics g(canvas.dc());
  g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  // 2x2 pixels blown up to 200000 x 200000: only the 8x8 on the canvas are made.
  ASSERT_EQ(g.DrawImage(src.get(), RectF(0, 0, 200000, 200000), 0, 0, 2, 2, UnitPixel), Ok);
  // One source pixel covers 100000 x 100000 target pixels, so the whole canvas lies in source
  // pixel (0, 0), which is white. The canvas started black, so white proves that the far corner
  // was drawn.
  EXPECT_EQ(canvas.at(7, 7), RGB(255, 255, 255));
}

TEST_F(GdiplusTest, GraphicsRefusesIndexedAndEmptyTargets) {
  auto bytes = tavtest::MakeGif(2, 2, {0, 0xFFFFFF, 0, 0}, {tavtest::SolidFrame(0, 0, 2, 2, 1)});
  IStream* s = tavtest::StreamOf(bytes);
  Bitmap gif(s);
  // The test's own reference goes at once, yet the picture is still drawn further down, so the
  // Bitmap may not rely on the caller to keep the stream alive.
  s->Release();
  ASSERT_EQ(gif.GetLastStatus(), Ok);
  Graphics onGif(&gif);
  EXPECT_EQ(onGif.GetLastStatus(), InvalidParameter);
  // A Graphics whose construction failed must refuse later calls with the same status.
  EXPECT_EQ(onGif.Clear(Color::White), InvalidParameter);
  // The cast selects the HDC constructor; a bare nullptr would fit the Image pointer as well.
  Graphics onNothing((HDC) nullptr);
  EXPECT_EQ(onNothing.GetLastStatus(), InvalidParameter);
  // An indexed picture can still be drawn elsewhere.
  Bitmap dst(2, 2, PixelFormat24bppRGB);
  Graphics g(&dst);
  EXPECT_EQ(g.DrawImage(&gif, 0, 0), Ok);
  EXPECT_EQ(PixelOf(dst, 1, 1), 0xFFFFFFFFu);
}
