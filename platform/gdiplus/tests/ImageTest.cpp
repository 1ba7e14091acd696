// Images: start-up, the codec table, loading and saving in every format,
// properties, parts, rotation, locks and GDI bitmaps.
#include "ImageFixtures.h"

#include "TestPacks.h"
#include "TestRoot.h"
#include "tav/path.h"
#include "tav/surface.h"

#include <cstring>

using namespace Gdiplus;
using tavtest::GdiplusTest;
using tavtest::PixelOf;

namespace {

// Encodes into a memory stream and returns the bytes. Without a status pointer a failed save fails
// the test; with one the result goes to the caller, who is then the one to check it.
std::vector<uint8_t> Save(Image& img, const WCHAR* mime, const EncoderParameters* params = nullptr,
                          Status* status = nullptr) {
  CLSID clsid;
  EXPECT_TRUE(tavtest::EncoderClsid(mime, &clsid));
  IStream* s = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &s);
  Status st = img.Save(s, &clsid, params);
  if (status) *status = st;
  else EXPECT_EQ(st, Ok);
  // The stream was created to free its memory on the last Release, so the copy has to come before
  // it.
  std::vector<uint8_t> out = tavtest::BytesOf(s);
  s->Release();
  return out;
}

// The caller owns the result. A failed load still returns an object, so callers check
// GetLastStatus rather than test for null.
Bitmap* Load(const std::vector<uint8_t>& bytes) {
  IStream* s = tavtest::StreamOf(bytes);
  auto* b = new Bitmap(s);
  s->Release();
  return b;
}

// Neighbours differ both along a row and down a column, so shifted, swapped or mirrored pixels
// show up. Six colours also fit a GIF palette without loss. Coordinates must not be negative, as
// the remainder is used as an index.
uint32_t Pattern(int x, int y) {
  static const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808040};
  return colours[(x + 2 * y) % 6];
}

}  // namespace

// A plain TEST, without the fixture, because the first object must be made before GDI+ has been
// started.
TEST(GdiplusStartup, ObjectsNeedAStartedGdiplusAndTokensCount) {
  Bitmap before(4, 4);
  EXPECT_EQ(before.GetLastStatus(), GdiplusNotInitialized);
  EXPECT_EQ(before.GetWidth(), 0u);

  GdiplusStartupInput in;
  ULONG_PTR a = 0, b = 0;
  ASSERT_EQ(GdiplusStartup(&a, &in, nullptr), Ok);
  // A second start while the first is active must succeed and give its own token.
  ASSERT_EQ(GdiplusStartup(&b, &in, nullptr), Ok);
  EXPECT_NE(a, b);
  GdiplusShutdown(a);
  GdiplusShutdown(a);  // a token counts once
  // Token b still holds GDI+ open. Had the repeated shutdown of a been counted, this bitmap would
  // already fail.
  Bitmap during(4, 4);
  EXPECT_EQ(during.GetLastStatus(), Ok);
  GdiplusShutdown(b);
  Bitmap after(4, 4);
  // With the last token returned, new objects are refused just as before the first start.
  EXPECT_EQ(after.GetLastStatus(), GdiplusNotInitialized);

  GdiplusStartupInput v2;
  v2.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&a, &v2, nullptr), UnsupportedGdiplusVersion);
}

TEST_F(GdiplusTest, EncoderTableNamesEachMimeTypeOnce) {
  UINT num = 0, size = 0;
  ASSERT_EQ(GetImageEncodersSize(&num, &size), Ok);
  ASSERT_EQ(num, 5u);
  // The size is in bytes and is not simply num times the structure size, because the strings that
  // the entries point to need room too. The buffer must outlive the use of info for the same
  // reason.
  std::vector<char> buf(size);
  auto* info = reinterpret_cast<ImageCodecInfo*>(buf.data());
  // One byte too few must be refused.
  EXPECT_EQ(GetImageEncoders(num, size - 1, info), InvalidParameter);
  ASSERT_EQ(GetImageEncoders(num, size, info), Ok);
  std::vector<std::u16string> mimes;
  for (UINT i = 0; i < num; ++i) {
    mimes.push_back(info[i].MimeType);
    EXPECT_TRUE(info[i].Flags & ImageCodecFlagsEncoder);
    // Compares each identifier with those before it, which covers every pair once.
    for (UINT j = 0; j < i; ++j) EXPECT_NE(info[i].Clsid, info[j].Clsid);
  }
  // The comparison includes the order of the table, not just its contents.
  EXPECT_EQ(mimes, (std::vector<std::u16string>{u"image/bmp", u"image/jpeg", u"image/gif", u"image/tiff",
                                                 u"image/png"}));
  CLSID jpeg;
  ASSERT_TRUE(tavtest::EncoderClsid(u"image/jpeg", &jpeg));
  // The identifier callers know from Windows.
  EXPECT_EQ(jpeg.Data1, 0x557cf401u);
}

// Lossless formats give back every pixel; each reports its own format.
TEST_F(GdiplusTest, LosslessFormatsRoundTripThroughAStream) {
  // The loaded format can differ from the source: a GIF comes back indexed even though its pixels
  // are the same. The format identifiers are held by pointer and compared by value.
  struct Case {
    const WCHAR* mime;
    const GUID* raw;
    PixelFormat source;
    PixelFormat loaded;
  } cases[] = {
      {u"image/png", &ImageFormatPNG, PixelFormat24bppRGB, PixelFormat24bppRGB},
      {u"image/png", &ImageFormatPNG, PixelFormat32bppARGB, PixelFormat32bppARGB},
      {u"image/bmp", &ImageFormatBMP, PixelFormat24bppRGB, PixelFormat24bppRGB},
      {u"image/tiff", &ImageFormatTIFF, PixelFormat24bppRGB, PixelFormat24bppRGB},
      {u"image/gif", &ImageFormatGIF, PixelFormat24bppRGB, PixelFormat8bppIndexed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tav::NativePath(c.mime));
    // An odd width makes row padding matter: 7 pixels of 24 bits take 21 bytes, which a BMP pads
    // to 24, so a wrong stride would skew the rows after the first.
    std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(7, 5, Pattern, c.source));
    std::unique_ptr<Bitmap> back(Load(Save(*src, c.mime)));
    // Stops here on a failed load, since the pixel comparisons below need a real picture.
    ASSERT_EQ(back->GetLastStatus(), Ok);
    ASSERT_EQ(back->GetWidth(), 7u);
    ASSERT_EQ(back->GetHeight(), 5u);
    GUID raw;
    back->GetRawFormat(&raw);
    EXPECT_EQ(raw, *c.raw);
    EXPECT_EQ(back->GetPixelFormat(), c.loaded);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) ASSERT_EQ(PixelOf(*back, x, y), Pattern(x, y)) << x << "," << y;
  }
}

TEST_F(GdiplusTest, AlphaSurvivesPngTiffAndBmpButNotGifHalfTransparency) {
  // Column 0 is fully clear, column 1 half-transparent red and column 2 opaque green.
  auto fn = [](int x, int y) -> uint32_t { return x == 0 ? 0x00000000u : x == 1 ? 0x80FF0000u : 0xFF00FF00u; };
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(3, 2, fn));
  for (const WCHAR* mime : {u"image/png", u"image/tiff", u"image/bmp"}) {
    SCOPED_TRACE(tav::NativePath(mime));
    std::unique_ptr<Bitmap> back(Load(Save(*src, mime)));
    ASSERT_EQ(back->GetLastStatus(), Ok);
    // Just the alpha is compared, because the colour of a fully clear pixel has no visible
    // meaning.
    EXPECT_EQ(PixelOf(*back, 0, 0) >> 24, 0u);
    EXPECT_EQ(PixelOf(*back, 1, 1), 0x80FF0000u);
    EXPECT_EQ(PixelOf(*back, 2, 0), 0xFF00FF00u);
  }
  // GIF keeps one transparent entry: clear pixels stay clear, others opaque.
  std::unique_ptr<Bitmap> gif(Load(Save(*src, u"image/gif")));
  EXPECT_EQ(PixelOf(*gif, 0, 0) >> 24, 0u);
  // The half-transparent red becomes opaque with its colour unchanged; it is neither blended with
  // a background nor dropped.
  EXPECT_EQ(PixelOf(*gif, 1, 0), 0xFFFF0000u);
  // An indexed picture reports alpha here because of its transparent palette entry.
  EXPECT_TRUE(gif->GetFlags() & ImageFlagsHasAlpha);
}

TEST_F(GdiplusTest, JpegQualityIsItsOneParameter) {
  auto smooth = [](int x, int y) -> uint32_t { return Color::MakeARGB(255, (BYTE)(x * 8), (BYTE)(y * 8), 128); };
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(32, 32, smooth, PixelFormat24bppRGB));
  // Saves the same picture at a given quality. The parameter points at the local q, which lives
  // until Save has returned. Passing a status pointer lets a test expect a refusal.
  auto withQuality = [&](ULONG q, Status* st = nullptr) {
    EncoderParameters p;
    p.Count = 1;
    p.Parameter[0].Guid = EncoderQuality;
    p.Parameter[0].Type = EncoderParameterValueTypeLong;
    p.Parameter[0].NumberOfValues = 1;
    p.Parameter[0].Value = &q;
    return Save(*src, u"image/jpeg", &p, st);
  };
  std::vector<uint8_t> low = withQuality(5), high = withQuality(100);
  // The stronger compression shows in the file size, which proves that the parameter reached the
  // encoder.
  EXPECT_LT(low.size(), high.size());
  std::unique_ptr<Bitmap> back(Load(high));
  ASSERT_EQ(back->GetLastStatus(), Ok);
  EXPECT_EQ(back->GetPixelFormat(), PixelFormat24bppRGB);
  Color c;
  // At (16, 8) the source is 16 * 8 = 128 red, 8 * 8 = 64 green and 128 blue. JPEG is lossy, so a
  // smooth picture and a margin of 6 are used instead of an exact match.
  back->GetPixel(16, 8, &c);
  EXPECT_NEAR(c.GetR(), 128, 6);
  EXPECT_NEAR(c.GetG(), 64, 6);
  EXPECT_NEAR(c.GetB(), 128, 6);
  Status st = Ok;
  // 101 is the first value above the range of 0 to 100, and it must be refused rather than cut
  // down to 100. The returned bytes are of no interest.
  withQuality(101, &st);
  EXPECT_EQ(st, InvalidParameter);
}

TEST_F(GdiplusTest, FilesLoadAndSaveByPathAndReportWhatWentWrong) {
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(3, 3, Pattern, PixelFormat24bppRGB));
  CLSID png;
  tavtest::EncoderClsid(u"image/png", &png);
  std::u16string path = tav::SystemPath(tavtest::Root() + "/pic.png");
  ASSERT_EQ(src->Save(path.c_str(), &png), Ok);
  Image loaded(path.c_str());
  EXPECT_EQ(loaded.GetLastStatus(), Ok);
  EXPECT_EQ(loaded.GetWidth(), 3u);

  std::u16string missing = tav::SystemPath(tavtest::Root() + "/none.png");
  Image none(missing.c_str());
  EXPECT_EQ(none.GetLastStatus(), FileNotFound);
  // A failed image keeps saying why.
  EXPECT_EQ(none.GetWidth(), 0u);
  EXPECT_EQ(none.GetLastStatus(), FileNotFound);

  std::u16string nowhere = tav::SystemPath(tavtest::Root() + "/no/such/dir/pic.png");
  // A missing folder is reported like a missing file, so callers see the same status for both.
  EXPECT_EQ(src->Save(nowhere.c_str(), &png), FileNotFound);
  CLSID unknown{};
  // Pins down just that the save fails, not which error it gives.
  EXPECT_NE(src->Save(path.c_str(), &unknown), Ok);

  std::u16string junk = tavtest::WriteFile("junk.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  Bitmap bad(junk.c_str());
  // A file that exists but is in no known format must be told apart from one that is missing.
  EXPECT_EQ(bad.GetLastStatus(), UnknownImageFormat);
}

TEST_F(GdiplusTest, BmpFilesOfEveryDepthDecode) {
  // 2x2 bottom-up files: palette 1, 4 and 8 bits with a colour count of 0
  // (the whole table), 16-bit 5-5-5 and 32-bit.
  auto file = [](int bpp, std::vector<uint8_t> table, std::vector<uint8_t> rows) {
    // Builds the 14-byte file header and the 40-byte info header by hand, which is why the pixels
    // start at 54 plus the colour table. The six zeros at the end leave compression off and the
    // colour count at 0.
    std::vector<uint8_t> f = {'B', 'M'};
    // Writes the lowest byte first, as BMP requires.
    auto put32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) f.push_back((uint8_t)(v >> (8 * i)));
    };
    put32((uint32_t)(54 + table.size() + rows.size()));
    put32(0);
    put32((uint32_t)(54 + table.size()));
    put32(40);
    put32(2);
    put32(2);
    f.push_back(1), f.push_back(0);
    f.push_back((uint8_t)bpp), f.push_back(0);
    for (int i = 0; i < 6; ++i) put32(0);
    f.insert(f.end(), table.begin(), table.end());
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
  };
  std::vector<uint8_t> two = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue (BGRX)
  // A colour count of 0 promises the full table, so 16 and 256 entries have to be present although
  // the pixels use two. A shorter table would move the pixels away from where a reader expects
  // them.
  std::vector<uint8_t> t4(16 * 4, 0), t8(256 * 4, 0);
  std::copy(two.begin(), two.end(), t4.begin());
  std::copy(two.begin(), two.end(), t8.begin());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // bottom row first: bottom = blue red, top = red blue
      {"1 bit", file(1, two, {0x80, 0, 0, 0, 0x40, 0, 0, 0})},
      {"4 bits", file(4, t4, {0x10, 0, 0, 0, 0x01, 0, 0, 0})},
      {"8 bits", file(8, t8, {1, 0, 0, 0, 0, 1, 0, 0})},
      {"16 bits", file(16, {}, {0x1F, 0, 0x00, 0x7C, 0x00, 0x7C, 0x1F, 0})},
      {"32 bits", file(32, {}, {255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0})},
  };
  // Worked example for 1 bit: the first stored row is 0x80, bits 1 and 0, so the bottom row is
  // blue, red. The next is 0x40, bits 0 and 1, so the top is red, blue. At 16 bits 0x7C00 is red
  // and 0x001F blue, with the low byte first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Bitmap> b(Load(c.bytes));
    ASSERT_EQ(b->GetLastStatus(), Ok);
    // The 32-bit file has 0 in the fourth byte of its pixels, yet opaque colours are expected: a
    // fourth byte that is zero throughout does not make the picture invisible.
    EXPECT_EQ(PixelOf(*b, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(*b, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(*b, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(*b, 1, 1), 0xFFFF0000u);
  }
  // Pixels that would lie past the end of the file are refused.
  std::vector<uint8_t> cut = cases[4].bytes;
  // Case 4 is the 32-bit file. Without its last three bytes the final pixel of the top row is
  // incomplete.
  cut.resize(cut.size() - 3);
  std::unique_ptr<Bitmap> b(Load(cut));
  EXPECT_NE(b->GetLastStatus(), Ok);
}

TEST_F(GdiplusTest, AnimatedGifGivesComposedFramesAndTheirDelays) {
  using tavtest::GifFrame;
  // Screen 4x2. Frame 0: all red, kept. Frame 1: blue 2x1 at (2,1) over it,
  // then cleared to background. Frame 2: a transparent-cornered green 2x2
  // at (0,0), restored afterwards. Frame 3: nothing new (a 1x1 transparent).
  GifFrame f0 = tavtest::SolidFrame(0, 0, 4, 2, 1, 0);
  f0.disposal = 1;
  GifFrame f1 = tavtest::SolidFrame(2, 1, 2, 1, 2, 1);
  f1.disposal = 2;
  GifFrame f2 = tavtest::SolidFrame(0, 0, 2, 2, 3, 3);
  // Index 0 is also the transparent index of this frame, so its top left pixel lets the frame
  // below show through.
  f2.index[0] = 0;
  f2.transparent = 0;
  f2.disposal = 3;
  GifFrame f3 = tavtest::SolidFrame(3, 0, 1, 1, 0, 250);
  f3.transparent = 0;
  auto bytes = tavtest::MakeGif(4, 2, {0x000000, 0xFF0000, 0x0000FF, 0x00FF00}, {f0, f1, f2, f3}, 0);
  std::unique_ptr<Bitmap> gif(Load(bytes));
  ASSERT_EQ(gif->GetLastStatus(), Ok);
  EXPECT_EQ(gif->GetPixelFormat(), PixelFormat8bppIndexed);

  ASSERT_EQ(gif->GetFrameDimensionsCount(), 1u);
  GUID dim;
  ASSERT_EQ(gif->GetFrameDimensionsList(&dim, 1), Ok);
  EXPECT_EQ(dim, FrameDimensionTime);
  EXPECT_EQ(gif->GetFrameCount(&dim), 4u);
  // GIF frames are counted along time, so asking by page finds none.
  EXPECT_EQ(gif->GetFrameCount(&FrameDimensionPage), 0u);

  UINT size = gif->GetPropertyItemSize(PropertyTagFrameDelay);
  // Four delays of 4 bytes each follow the item itself, hence the extra 16.
  ASSERT_EQ(size, sizeof(PropertyItem) + 16);
  std::vector<char> buf(size);
  auto* item = reinterpret_cast<PropertyItem*>(buf.data());
  EXPECT_EQ(gif->GetPropertyItem(PropertyTagFrameDelay, size - 1, item), InvalidParameter);
  ASSERT_EQ(gif->GetPropertyItem(PropertyTagFrameDelay, size, item), Ok);
  EXPECT_EQ(item->type, PropertyTagTypeLong);
  EXPECT_EQ(item->length, 16u);
  // The value pointer leads into the same buffer, so buf must stay alive while the delays are
  // read.
  const auto* delays = static_cast<const UINT*>(item->value);
  EXPECT_EQ(std::vector<UINT>(delays, delays + 4), (std::vector<UINT>{0, 1, 3, 250}));
  // An unknown tag gives size 0, and the status tells this apart from a property that is merely
  // empty.
  EXPECT_EQ(gif->GetPropertyItemSize(0x1234), 0u);
  EXPECT_EQ(gif->GetLastStatus(), PropertyNotFound);

  const uint32_t r = 0xFFFF0000, b = 0xFF0000FF, g = 0xFF00FF00;
  struct Expect {
    UINT frame;
    std::vector<uint32_t> px;  // row by row
  } frames[] = {
      {0, {r, r, r, r, r, r, r, r}},
      {1, {r, r, r, r, r, r, b, b}},
      {2, {r, g, r, r, g, g, 0, 0}},  // frame 1's rectangle cleared to transparent
      {3, {r, r, r, r, r, r, 0, 0}},  // frame 2 restored away
  };
  // Frames build on one another: frame 2 shows green over the red that remains, with frame 1's
  // rectangle already cleared. Selecting frame 3 first undoes the green, so red returns at the
  // left while the cleared pixels stay clear.
  for (const auto& e : frames) {
    SCOPED_TRACE(e.frame);
    ASSERT_EQ(gif->SelectActiveFrame(&FrameDimensionTime, e.frame), Ok);
    // Fully transparent pixels are recorded as 0, so the colour stored behind them does not affect
    // the comparison.
    std::vector<uint32_t> got;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) got.push_back(PixelOf(*gif, x, y) >> 24 ? PixelOf(*gif, x, y) : 0);
    EXPECT_EQ(got, e.px);
  }
  // Valid frames are 0 to 3, so 4 is the first index past the end.
  EXPECT_EQ(gif->SelectActiveFrame(&FrameDimensionTime, 4), InvalidParameter);
}

TEST_F(GdiplusTest, MultiPageTiffOffersItsFirstPage) {
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(2, 3, Pattern, PixelFormat24bppRGB));
  std::unique_ptr<Bitmap> back(Load(Save(*src, u"image/tiff")));
  GUID dim;
  ASSERT_EQ(back->GetFrameDimensionsList(&dim, 1), Ok);
  // A TIFF counts its frames by page, where a GIF counts them by time.
  EXPECT_EQ(dim, FrameDimensionPage);
  EXPECT_EQ(back->GetFrameCount(&dim), 1u);
}

TEST_F(GdiplusTest, RotateFlipTurnsThePixels) {
  // 3x2:  a b c
  //       d e f
  auto fn = [](int x, int y) -> uint32_t { return 0xFF000000u | (uint32_t)(y * 3 + x + 1); };
  struct Case {
    RotateFlipType type;
    UINT w, h;
    std::vector<uint32_t> px;
  } cases[] = {
      {Rotate90FlipNone, 2, 3, {4, 1, 5, 2, 6, 3}},
      {Rotate270FlipNone, 2, 3, {3, 6, 2, 5, 1, 4}},
      {Rotate180FlipNone, 3, 2, {6, 5, 4, 3, 2, 1}},
      {RotateNoneFlipX, 3, 2, {3, 2, 1, 6, 5, 4}},
      {RotateNoneFlipY, 3, 2, {4, 5, 6, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // RotateFlip changes the bitmap in place, so each case starts from a fresh one.
    std::unique_ptr<Bitmap> b(tavtest::MakeBitmap(3, 2, fn, PixelFormat24bppRGB));
    ASSERT_EQ(b->RotateFlip(c.type), Ok);
    // Quarter turns swap width and height. This is asserted before the loop below reads pixels by
    // the new size.
    ASSERT_EQ(b->GetWidth(), c.w);
    ASSERT_EQ(b->GetHeight(), c.h);
    std::vector<uint32_t> got;
    for (UINT y = 0; y < c.h; ++y)
      for (UINT x = 0; x < c.w; ++x) got.push_back(PixelOf(*b, x, y) & 0xFFFFFF);
    EXPECT_EQ(got, c.px);
  }
}

TEST_F(GdiplusTest, ClonedPartIsCopiedOrNullWhenOutside) {
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(6, 4, Pattern));
  std::unique_ptr<Bitmap> part(src->Clone(Rect(2, 1, 3, 2), PixelFormat24bppRGB));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetPixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(part->GetWidth(), 3u);
  EXPECT_EQ(PixelOf(*part, 0, 0), Pattern(2, 1));
  // The part starts at (2, 1), so its pixel (2, 1) is source pixel (4, 2).
  EXPECT_EQ(PixelOf(*part, 2, 1), Pattern(4, 2));
  src->SetPixel(2, 1, Color(0xFF123456));
  EXPECT_EQ(PixelOf(*part, 0, 0), Pattern(2, 1));  // a copy, not a view

  // The source is 6x4: the first rectangle ends at column 7, the second starts at -1, the third
  // has no width and the last ends at row 5. They are refused, not trimmed to the part that fits.
  for (Rect r : {Rect(4, 0, 3, 1), Rect(-1, 0, 2, 2), Rect(0, 0, 0, 2), Rect(0, 3, 1, 2)}) {
    EXPECT_EQ(src->Clone(r, PixelFormat24bppRGB), nullptr);
    EXPECT_EQ(src->GetLastStatus(), InvalidParameter);
  }
}

TEST_F(GdiplusTest, LockBitsReadsAndWritesInTheAskedFormat) {
  std::unique_ptr<Bitmap> b(tavtest::MakeBitmap(3, 2, [](int, int) -> uint32_t { return 0x80FF0000u; }));
  BitmapData d;
  Rect r(1, 0, 2, 2);
  ASSERT_EQ(b->LockBits(&r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppPARGB, &d), Ok);
  EXPECT_EQ(d.Width, 2u);
  EXPECT_EQ(d.Stride, 8);
  auto* px = static_cast<uint32_t*>(d.Scan0);
  // Red 255 times 128 / 255 gives 128, so the red byte equals the alpha byte 0x80.
  EXPECT_EQ(px[0], 0x80800000u);  // pre-multiplied
  BitmapData again;
  // While one lock is held a second is refused, even for reading.
  EXPECT_EQ(b->LockBits(&r, ImageLockModeRead, PixelFormat32bppARGB, &again), WrongState);
  px[1] = 0xFF00FF00u;
  // The write reaches the bitmap through UnlockBits, which converts it back from the
  // pre-multiplied format. px[1] is column 1 of the rectangle, which starts at x 1, so bitmap
  // pixel (2, 0) changes.
  ASSERT_EQ(b->UnlockBits(&d), Ok);
  EXPECT_EQ(PixelOf(*b, 2, 0), 0xFF00FF00u);
  EXPECT_EQ(PixelOf(*b, 0, 0), 0x80FF0000u);

  ASSERT_EQ(b->LockBits(nullptr, ImageLockModeRead, PixelFormat24bppRGB, &d), Ok);
  EXPECT_EQ(d.Stride, 12);  // 9 bytes padded to 4
  auto* bytes = static_cast<uint8_t*>(d.Scan0);
  // Bytes lie in the order blue, green, red. Red is the full 0xFF, not the 0x80 of the
  // pre-multiplied lock above.
  EXPECT_EQ(bytes[2], 0xFF);  // red of the first pixel, alpha dropped
  // The lock must be returned here, or the calls below would meet WrongState before their
  // arguments mattered.
  b->UnlockBits(&d);
  Rect outside(2, 0, 2, 1);
  EXPECT_EQ(b->LockBits(&outside, ImageLockModeRead, PixelFormat24bppRGB, &d), InvalidParameter);
  EXPECT_EQ(b->LockBits(nullptr, ImageLockModeRead, PixelFormat8bppIndexed, &d), InvalidParameter);
}

TEST_F(GdiplusTest, GdiBitmapsConvertBothWays) {
  auto fn = [](int x, int y) -> uint32_t { return x == 0 ? 0x00000000u : 0xFF336699u; };
  std::unique_ptr<Bitmap> src(tavtest::MakeBitmap(2, 2, fn));
  HBITMAP hbm = nullptr;
  // The given white is what the clear column is blended onto, because the GDI bitmap is meant to
  // be shown without alpha.
  ASSERT_EQ(src->GetHBITMAP(Color(0xFFFFFFFF), &hbm), Ok);
  BITMAP bm;
  ASSERT_EQ(GetObject(hbm, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  tav::Surface* s = tav::SurfaceOfBitmap(hbm);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->At(0, 0) & 0xFFFFFF, 0xFFFFFFu);  // transparent shows the background
  EXPECT_EQ(s->At(1, 1) & 0xFFFFFF, 0x336699u);

  std::unique_ptr<Bitmap> back(Bitmap::FromHBITMAP(hbm, nullptr));
  ASSERT_EQ(back->GetLastStatus(), Ok);
  // The bitmap comes back as a format without alpha, so its pixels read as opaque.
  EXPECT_EQ(back->GetPixelFormat(), PixelFormat32bppRGB);
  EXPECT_EQ(PixelOf(*back, 0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(PixelOf(*back, 1, 0), 0xFF336699u);
  // The handle from GetHBITMAP belongs to the caller, who has to delete it.
  DeleteObject(hbm);

  Bitmap none((HBITMAP) nullptr, nullptr);
  EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
}

TEST_F(GdiplusTest, BitmapResourceOfAModule) {
  // A 1x1 24-bit BMP file: the pack keeps its DIB.
  std::vector<uint8_t> bmp(58, 0);
  // Sets the low bytes of a field at its offset in the file; the rest of the buffer stays 0.
  auto put = [&](size_t at, std::initializer_list<uint8_t> v) { std::copy(v.begin(), v.end(), bmp.begin() + at); };
  put(0, {'B', 'M', 58});
  put(10, {54});
  put(14, {40});
  put(18, {1});   // width
  put(22, {1});   // height
  put(26, {1, 0, 24});
  // Stored as blue, green, red, so these bytes read back as 0x102030.
  put(54, {0x30, 0x20, 0x10});
  HMODULE pack = tavtest::MakePack("bitmaps", {{300, "BITMAP", bmp}});
  ASSERT_NE(pack, nullptr);
  std::unique_ptr<Bitmap> b(Bitmap::FromResource(pack, MAKEINTRESOURCE(300)));
  ASSERT_EQ(b->GetLastStatus(), Ok);
  EXPECT_EQ(PixelOf(*b, 0, 0), 0xFF102030u);
  std::unique_ptr<Bitmap> missing(Bitmap::FromResource(pack, MAKEINTRESOURCE(301)));
  // An unknown resource still gives an object, whose status carries the failure.
  EXPECT_EQ(missing->GetLastStatus(), InvalidParameter);
  // Both bitmaps are destroyed at the end of the test, after the pack is unloaded, so their
  // destructors must not depend on the module's memory.
  FreeLibrary(pack);
}
