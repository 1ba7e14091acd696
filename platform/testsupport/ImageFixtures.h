// Fixtures for image tests: GDI+ started for each test, small pictures
// made in memory, and GIF files written byte by byte (several frames, delays,
// disposal and transparency) without any encoder of the platform.
#pragma once

#include <gtest/gtest.h>

#include <gdiplus.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavtest {

class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ULONG_PTR token_ = 0;
};

// One frame of a hand-made GIF: palette indices of its rectangle, row by row.
struct GifFrame {
  int left = 0, top = 0, w = 0, h = 0;
  std::vector<uint8_t> index;
  int delay = 0;         // hundredths of a second
  int disposal = 0;      // 0-3
  int transparent = -1;  // palette index, or -1
};

// A GIF89a of a w x h screen with a four-colour global palette (0xRRGGBB),
// the frames in order and, when loops >= 0, a NETSCAPE2.0 loop count.
std::vector<uint8_t> MakeGif(int w, int h, const std::vector<uint32_t>& palette, const std::vector<GifFrame>& frames,
                             int loops = 0);
// A frame of one colour index over the whole rectangle.
GifFrame SolidFrame(int left, int top, int w, int h, uint8_t index, int delay = 10);

// A 24-bit bottom-up BMP file of w x h whose pixel (x, y) is the COLORREF fn(x, y).
template <class Fn>
std::vector<uint8_t> MakeBmp(int w, int h, Fn fn) {
  int stride = (w * 3 + 3) & ~3;
  uint32_t size = 54 + (uint32_t)(stride * h);
  std::vector<uint8_t> b(size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + (size_t)i] = (uint8_t)(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = fn(x, y);
      size_t at = 54 + (size_t)((h - 1 - y) * stride + x * 3);
      b[at] = GetBValue(c);
      b[at + 1] = GetGValue(c);
      b[at + 2] = GetRValue(c);
    }
  return b;
}

// A 32bppARGB bitmap whose pixel (x, y) is fn(x, y).
template <class Fn>
Gdiplus::Bitmap* MakeBitmap(int w, int h, Fn fn, Gdiplus::PixelFormat format = PixelFormat32bppARGB) {
  auto* b = new Gdiplus::Bitmap(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, Gdiplus::Color(fn(x, y)));
  return b;
}

// The pixel as 0xAARRGGBB (0 when it cannot be read).
uint32_t PixelOf(Gdiplus::Bitmap& b, int x, int y);

// A stream over a copy of bytes (the stream frees it).
IStream* StreamOf(const std::vector<uint8_t>& bytes);
// Everything written to a stream made by CreateStreamOnHGlobal.
std::vector<uint8_t> BytesOf(IStream* stream);

// The CLSID of the encoder with exactly this MIME type.
bool EncoderClsid(const WCHAR* mime, CLSID* clsid);

// Writes bytes to a file below the test root and returns its path.
std::u16string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::u16string& path);

}  // namespace tavtest
