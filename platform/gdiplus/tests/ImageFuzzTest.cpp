// Malformed pictures: random bytes behind each format's signature, cut and
// flipped copies of valid files. Each loads or fails with a status; none may
// crash, hang or read out of bounds (run under the sanitizer build too).
#include "ImageFixtures.h"

#include <random>

using namespace Gdiplus;
using tavtest::GdiplusTest;

namespace {

// Accepts either outcome but holds each to its rules: a failed load has no width, and a successful
// one has a size, at least one frame and pixels that can be drawn.
void TryLoad(const std::vector<uint8_t>& bytes) {
  IStream* s = tavtest::StreamOf(bytes);
  Bitmap b(s);
  s->Release();
  if (b.GetLastStatus() != Ok) {
    EXPECT_EQ(b.GetWidth(), 0u);
    return;
  }
  // What loads is a usable picture.
  EXPECT_GT(b.GetWidth(), 0u);
  EXPECT_GT(b.GetHeight(), 0u);
  GUID dim;
  b.GetFrameDimensionsList(&dim, 1);
  UINT frames = b.GetFrameCount(&dim);
  EXPECT_GE(frames, 1u);
  // Going to the last frame makes damage late in a file matter too, not just damage in the first
  // picture.
  b.SelectActiveFrame(&dim, frames - 1);
  // A small target keeps the drawing cheap whatever size the damaged header claims.
  Bitmap dst(4, 4, PixelFormat24bppRGB);
  Graphics g(&dst);
  EXPECT_EQ(g.DrawImage(&b, 0, 0, 4, 4), Ok);
}

// Saves a small picture with slightly varying alpha as a valid file to be damaged. The largest
// products, 8 * 20, 6 * 30 and 8 * 6, fit in a byte.
std::vector<uint8_t> Encoded(const WCHAR* mime) {
  std::unique_ptr<Bitmap> b(tavtest::MakeBitmap(9, 7, [](int x, int y) -> uint32_t {
    return Color::MakeARGB((BYTE)(255 - x), (BYTE)(x * 20), (BYTE)(y * 30), (BYTE)(x * y));
  }));
  CLSID clsid;
  tavtest::EncoderClsid(mime, &clsid);
  IStream* s = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &s);
  EXPECT_EQ(b->Save(s, &clsid), Ok);
  // The stream frees its memory on the last Release, so the bytes are copied out first.
  auto bytes = tavtest::BytesOf(s);
  s->Release();
  return bytes;
}

}  // namespace

TEST_F(GdiplusTest, RandomBytesAfterEverySignatureFailCleanly) {
  // A fixed seed gives the same sequence on each run, so a failing input can be reproduced.
  std::mt19937 rng(20261231);
  const std::vector<std::vector<uint8_t>> signatures = {
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, {0xFF, 0xD8, 0xFF}, {'G', 'I', 'F', '8', '9', 'a'},
      {'B', 'M'}, {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {}};
  for (const auto& sig : signatures) {
    for (int i = 0; i < 150; ++i) {
      std::vector<uint8_t> bytes = sig;
      // The tail has 0 to 299 bytes, so a bare signature occurs as well, and with the empty
      // signature possibly an empty file.
      size_t n = rng() % 300;
      for (size_t k = 0; k < n; ++k) bytes.push_back((uint8_t)rng());
      TryLoad(bytes);
    }
  }
}

TEST_F(GdiplusTest, DamagedFilesOfEveryFormatFailCleanly) {
  std::mt19937 rng(7);
  std::vector<std::vector<uint8_t>> valid;
  for (const WCHAR* mime : {u"image/png", u"image/jpeg", u"image/gif", u"image/bmp", u"image/tiff"})
    valid.push_back(Encoded(mime));
  // Adds a GIF of two frames, the second smaller and offset, so that damage also reaches frame
  // composition.
  auto frames = {tavtest::SolidFrame(0, 0, 3, 3, 1), tavtest::SolidFrame(1, 1, 2, 2, 2)};
  valid.push_back(tavtest::MakeGif(3, 3, {0, 0xFF0000, 0xFF, 0}, frames));
  for (const auto& file : valid) {
    // The step grows with the file: 1000 bytes give a step of 26 and 39 cuts, starting with an
    // empty file.
    for (size_t cut = 0; cut < file.size(); cut += 1 + file.size() / 40) TryLoad({file.begin(), file.begin() + cut});
    for (int i = 0; i < 120; ++i) {
      std::vector<uint8_t> bytes = file;
      int flips = 1 + rng() % 4;
      // Inverts one random bit per round. Two rounds may hit the same bit and cancel out, which is
      // harmless because TryLoad also accepts a valid file.
      for (int k = 0; k < flips; ++k) bytes[rng() % bytes.size()] ^= (uint8_t)(1u << (rng() % 8));
      TryLoad(bytes);
    }
  }
}

TEST_F(GdiplusTest, HeadersAskingForHugePicturesAreRefused) {
  // A GIF screen and a BMP of 65535 x 65535 pixels.
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                              0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
  IStream* s = tavtest::StreamOf(gif);
  Bitmap g(s);
  s->Release();
  // 65535 * 65535 is just below 2 to the 32nd, so a byte count worked out in 32 bits would wrap to
  // a small number. The size has to be refused before such a buffer is made.
  EXPECT_EQ(g.GetLastStatus(), OutOfMemory);
  std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0xFF, 0xFF, 0, 0,
                              0xFF, 0xFF, 0, 0, 1, 0, 24, 0};
  // Pads the headers to 54 bytes plus four bytes of pixels. The expected status is about the size
  // asked for, not about the missing pixels.
  bmp.resize(58, 0);
  s = tavtest::StreamOf(bmp);
  Bitmap b(s);
  s->Release();
  EXPECT_EQ(b.GetLastStatus(), OutOfMemory);
}
