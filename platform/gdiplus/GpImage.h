// What stands behind Gdiplus::Image and Graphics, and the codecs' entry points.
#pragma once

#include <gdiplus.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Gdiplus {

// One frame: straight (not pre-multiplied) 0xAARRGGBB pixels, rows top down.
// Formats without alpha keep every alpha at 0xFF.
struct GpFrame {
  int w = 0;
  int h = 0;
  std::vector<uint32_t> px;
  uint32_t& At(int x, int y) { return px[(size_t)y * w + x]; }
  uint32_t At(int x, int y) const { return px[(size_t)y * w + x]; }
};

struct GpProperty {
  PROPID id = 0;
  WORD type = 0;
  std::vector<uint8_t> value;
};

class GpImage {
 public:
  std::vector<GpFrame> frames{1};
  GUID dimension = FrameDimensionPage;
  UINT active = 0;
  PixelFormat format = PixelFormat32bppARGB;
  GUID rawFormat = ImageFormatMemoryBMP;
  REAL dpiX = 96, dpiY = 96;
  bool realDpi = false;
  std::vector<GpProperty> props;

  // The one lock of LockBits.
  bool locked = false;
  Rect lockRect;
  UINT lockFlags = 0;
  PixelFormat lockFormat = 0;
  std::vector<uint8_t> lockBuf;

  GpFrame& Cur() { return frames[active]; }
  const GpFrame& Cur() const { return frames[active]; }
  const GpProperty* Prop(PROPID id) const {
    for (const auto& p : props)
      if (p.id == id) return &p;
    return nullptr;
  }
  // Forces alpha to 0xFF where the format has none.
  void Normalise();
};

}  // namespace Gdiplus

namespace tav::gdiplus {

using namespace Gdiplus;

bool Started();

// Largest picture a decoder accepts (per side and in all), so that a
// malformed header cannot ask for gigabytes.
constexpr long kMaxSide = 16384;
constexpr long long kMaxPixels = 1ll << 26;
inline bool SizeOk(long long w, long long h, long long frames = 1) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h * frames <= kMaxPixels;
}

// Recognises the format by its first bytes. UnknownImageFormat when none
// matches, GenericError (or OutOfMemory) when the data is broken.
Status Decode(const uint8_t* data, size_t n, GpImage& out);
Status DecodePng(const uint8_t* data, size_t n, GpImage& out);
Status DecodeJpeg(const uint8_t* data, size_t n, GpImage& out);
Status DecodeGif(const uint8_t* data, size_t n, GpImage& out);
Status DecodeBmp(const uint8_t* data, size_t n, GpImage& out);
// A packed DIB (BITMAPINFOHEADER, colour table, pixels), as in RT_BITMAP.
Status DecodeDib(const uint8_t* data, size_t n, GpImage& out);
Status DecodeTiff(const uint8_t* data, size_t n, GpImage& out);

// Encodes the active frame with the encoder clsid.
Status Encode(const GpImage& img, const CLSID& clsid, const EncoderParameters* params, std::vector<uint8_t>& out);
Status EncodePng(const GpImage& img, std::vector<uint8_t>& out);
Status EncodeJpeg(const GpImage& img, int quality, std::vector<uint8_t>& out);
Status EncodeGif(const GpImage& img, std::vector<uint8_t>& out);
Status EncodeBmp(const GpImage& img, std::vector<uint8_t>& out);
Status EncodeTiff(const GpImage& img, bool compress, std::vector<uint8_t>& out);

// Reads or writes a whole file by its system path.
Status ReadWholeFile(const WCHAR* path, std::vector<uint8_t>& out);
Status WriteWholeFile(const WCHAR* path, const std::vector<uint8_t>& data);
Status ReadWholeStream(IStream* stream, std::vector<uint8_t>& out);

inline uint8_t A(uint32_t p) { return p >> 24; }
inline uint8_t R(uint32_t p) { return p >> 16; }
inline uint8_t G(uint32_t p) { return p >> 8; }
inline uint8_t B(uint32_t p) { return p; }
inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

inline uint32_t Premultiply(uint32_t p) {
  uint32_t a = A(p);
  if (a == 255) return p;
  return Argb(a, (R(p) * a + 127) / 255, (G(p) * a + 127) / 255, (B(p) * a + 127) / 255);
}

inline uint32_t Unpremultiply(uint32_t p) {
  uint32_t a = A(p);
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return c >= a ? 255u : (c * 255 + a / 2) / a; };
  return Argb(a, ch(R(p)), ch(G(p)), ch(B(p)));
}

}  // namespace tav::gdiplus
