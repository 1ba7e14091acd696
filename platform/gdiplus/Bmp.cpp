// BMP files and packed DIBs: 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed or with bit-field masks; written as 24-bit bottom-up files, or
// 32-bit with an alpha mask (a version 4 header) when the image has alpha.
#include "GpImage.h"

#include <cmath>
#include <cstring>

namespace tav::gdiplus {

namespace {

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to unsigned first, since shifting an int of 128 or more by 24 would run
// into its sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
int32_t S32(const uint8_t* p) { return (int32_t)U32(p); }

// A channel of a bit-field pixel scaled to 8 bits.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Finds the lowest set bit and the length of the run above it: 0x07E0 gives shift 5 and bits 6.
  // A zero mask must return early, as the search for a set bit would not end properly.
  explicit Field(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
  }
  // Wide fields keep their top 8 bits; narrow ones are scaled with rounding, so 16 in a 5-bit
  // field gives (16 * 255 + 15) / 31 = 132 and 31 gives 255.
  uint32_t Get(uint32_t px) const {
    if (!bits) return 0;
    uint32_t v = (px & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
  }
};

// pixelsAt: offset of the pixels from the start of data, or 0 for "after the
// colour table" (a packed DIB).
Status ReadDib(const uint8_t* data, size_t n, size_t headerAt, size_t pixelsAt, GpImage& out) {
  if (n < headerAt + 12) return GenericError;
  const uint8_t* h = data + headerAt;
  const uint32_t hsize = U32(h);
  long long w, height;
  uint32_t bpp, compression = 0, clrUsed = 0;
  int32_t xppm = 0, yppm = 0;
  size_t entry = 4;
  // The 12-byte header has 16-bit sizes, no compression field and 3-byte colour entries. The
  // longer headers share the layout of their first 40 bytes.
  if (hsize == 12) {
    w = U16(h + 4);
    height = (int16_t)U16(h + 6);
    bpp = U16(h + 10);
    entry = 3;
  } else if (hsize >= 40 && hsize <= 124) {
    if (n < headerAt + hsize) return GenericError;
    w = S32(h + 4);
    height = S32(h + 8);
    bpp = U16(h + 14);
    compression = U32(h + 16);
    xppm = S32(h + 24);
    yppm = S32(h + 28);
    clrUsed = U32(h + 32);
  } else {
    return GenericError;
  }
  // A negative height marks rows stored top first. The 64-bit type lets even the lowest 32-bit
  // value be negated.
  const bool topDown = height < 0;
  const long long hgt = topDown ? -height : height;
  if (!SizeOk(w, hgt)) return w <= 0 || hgt <= 0 ? GenericError : OutOfMemory;

  Field fr, fg, fb, fa;
  size_t tableAt = headerAt + hsize;
  if (compression == 3 /*BI_BITFIELDS*/ || compression == 6 /*BI_ALPHABITFIELDS*/) {
    if (bpp != 16 && bpp != 32) return GenericError;
    const uint8_t* m = h + 40;
    size_t masks = compression == 6 ? 4 : 3;
    if (hsize > 40 && hsize < 40 + 4 * masks) return GenericError;
    // After a 40-byte header the masks are separate data and push the colour table or pixels back.
    // Longer headers hold them inside, also at offset 40, so m suits both.
    if (hsize == 40) {
      if (n < tableAt + 4 * masks) return GenericError;
      tableAt += 4 * masks;
    }
    fr = Field(U32(m));
    fg = Field(U32(m + 4));
    fb = Field(U32(m + 8));
    if (compression == 6 || hsize >= 56) fa = Field(U32(m + 12));
  } else if (compression != 0 /*BI_RGB*/) {
    return NotImplemented;
  } else if (bpp == 16) {
    fr = Field(0x7C00);
    fg = Field(0x03E0);
    fb = Field(0x001F);
  } else if (bpp == 32) {
    fr = Field(0x00FF0000);
    fg = Field(0x0000FF00);
    fb = Field(0x000000FF);
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return GenericError;

  // The colour table: biClrUsed entries, or all 2^bpp when it says 0.
  std::vector<uint32_t> table;
  if (bpp <= 8) {
    // The count is capped before it is multiplied, and the table must lie wholly within the data
    // before it is read.
    size_t colours = clrUsed ? clrUsed : (1u << bpp);
    if (colours > 256) return GenericError;
    if (n < tableAt + colours * entry) return GenericError;
    for (size_t i = 0; i < colours; ++i) {
      const uint8_t* e = data + tableAt + i * entry;
      table.push_back(Argb(255, e[2], e[1], e[0]));
    }
    tableAt += colours * entry;
  }
  if (pixelsAt == 0) pixelsAt = tableAt;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits make 72 bits, so (72 + 31) / 32 = 3 words, or
  // 12 bytes.
  const size_t stride = (((size_t)w * bpp + 31) / 32) * 4;
  // Dividing what is left by the stride avoids an overflowing product. The last row must have its
  // padding too.
  if (pixelsAt > n || (n - pixelsAt) / stride < (size_t)hgt) return GenericError;

  GpFrame& f = out.frames[0];
  f.w = (int)w;
  f.h = (int)hgt;
  f.px.resize((size_t)f.w * f.h);
  for (int y = 0; y < f.h; ++y) {
    const uint8_t* row = data + pixelsAt + (size_t)(topDown ? y : f.h - 1 - y) * stride;
    uint32_t* dst = &f.px[(size_t)y * f.w];
    for (int x = 0; x < f.w; ++x) {
      uint32_t c;
      if (bpp <= 8) {
        // The leftmost pixel is in the highest bits: at 4 bits x = 0 takes the high half of the
        // byte, at 1 bit it takes bit 7.
        uint32_t idx = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF
                                                    : (row[x / 8] >> (7 - x % 8)) & 1;
        // A table may be shorter than the indices allow; those beyond it become opaque black.
        c = idx < table.size() ? table[idx] : 0xFF000000u;
      } else if (bpp == 24) {
        const uint8_t* p = row + x * 3;
        c = Argb(255, p[2], p[1], p[0]);
      } else {
        uint32_t v = bpp == 16 ? U16(row + x * 2) : U32(row + x * 4);
        c = Argb(fa.bits ? fa.Get(v) : 255, fr.Get(v), fg.Get(v), fb.Get(v));
      }
      dst[x] = c;
    }
  }
  if (bpp == 1)
    out.format = PixelFormat1bppIndexed;
  else if (bpp == 4)
    out.format = PixelFormat4bppIndexed;
  else if (bpp == 8)
    out.format = PixelFormat8bppIndexed;
  else if (bpp == 16)
    out.format = fg.bits == 6 ? PixelFormat16bppRGB565 : PixelFormat16bppRGB555;
  else if (bpp == 24)
    out.format = PixelFormat24bppRGB;
  else
    out.format = fa.bits ? PixelFormat32bppARGB : PixelFormat32bppRGB;
  if (xppm > 0 && yppm > 0) {
    // Converts pixels per metre to pixels per inch: 3780 gives about 96. Otherwise the image keeps
    // its default resolution and realDpi isn't set here.
    out.dpiX = (REAL)(xppm * 0.0254);
    out.dpiY = (REAL)(yppm * 0.0254);
    out.realDpi = true;
  }
  return Ok;
}

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back((uint8_t)x);
  v.push_back((uint8_t)(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

}  // namespace

// Decodes into a local image and moves it out only on success, so a failure leaves out as it was.
// Requiring an offset of at least 26 also keeps 0 from reaching ReadDib, where it means a packed
// DIB.
Status DecodeBmp(const uint8_t* data, size_t n, GpImage& out) {
  if (n < 14 + 12) return GenericError;
  size_t off = U32(data + 10);
  if (off < 14 + 12) return GenericError;
  GpImage img;
  Status s = ReadDib(data, n, 14, off, img);
  if (s == Ok) out = std::move(img);
  return s;
}

Status DecodeDib(const uint8_t* data, size_t n, GpImage& out) {
  GpImage img;
  Status s = ReadDib(data, n, 0, 0, img);
  if (s == Ok) {
    img.rawFormat = ImageFormatMemoryBMP;
    out = std::move(img);
  }
  return s;
}

Status EncodeBmp(const GpImage& img, std::vector<uint8_t>& out) {
  const GpFrame& f = img.Cur();
  const bool alpha = IsAlphaPixelFormat(img.format);
  const uint32_t bpp = alpha ? 32 : 24;
  const size_t stride = (((size_t)f.w * bpp + 31) / 32) * 4;
  const size_t bits = stride * f.h;
  const uint32_t hsize = alpha ? 108 : 40;
  // The file size is stored in 32 bits, so a larger picture is refused before out is touched.
  if (14 + hsize + bits > 0xFFFFFFFFu) return ValueOverflow;
  out.clear();
  out.reserve(14 + hsize + bits);
  Put16(out, 0x4D42);
  Put32(out, (uint32_t)(14 + hsize + bits));
  Put32(out, 0);
  Put32(out, 14 + hsize);
  Put32(out, hsize);
  Put32(out, (uint32_t)f.w);
  Put32(out, (uint32_t)f.h);
  Put16(out, 1);
  Put16(out, bpp);
  // Bit fields with a 108-byte header let ReadDib take the fourth mask as alpha when the file is
  // read back.
  Put32(out, alpha ? 3 /*BI_BITFIELDS*/ : 0);
  Put32(out, (uint32_t)bits);
  Put32(out, (uint32_t)std::lround(img.dpiX / 0.0254));
  Put32(out, (uint32_t)std::lround(img.dpiY / 0.0254));
  Put32(out, 0);
  Put32(out, 0);
  if (alpha) {
    for (uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(out, m);
    Put32(out, 0x73524742);  // LCS_sRGB
    // 74 bytes are written by now, and the pixels start at 14 + 108 = 122, so 48 zero bytes
    // follow.
    out.resize(14 + hsize, 0);  // end points and gamma unused
  }
  // The height was written as positive, which means bottom row first.
  for (int y = f.h - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < f.w; ++x) {
      uint32_t p = f.At(x, y);
      out.push_back(B(p));
      out.push_back(G(p));
      out.push_back(R(p));
      if (alpha) out.push_back(A(p));
    }
    // Zero-fills the row to its stride; 3 pixels of 24 bits grow from 9 bytes to 12.
    out.resize(start + stride, 0);
  }
  return Ok;
}

}  // namespace tav::gdiplus
