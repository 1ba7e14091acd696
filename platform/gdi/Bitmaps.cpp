// Bitmaps: device-dependent 32-bpp and 1-bpp bitmaps, 32-bpp DIB sections,
// the DIB conversions, pixels, and PNG files of surfaces.
#include <png.h>

#include <algorithm>
#include <cstring>

#include "GdiInternal.h"

using namespace tav::gdi;

namespace {

// Number of entries after the header: three masks for BI_BITFIELDS above 8 bpp, else biClrUsed. At
// 8 bpp or less, 0 stands for a full table, so 4 bpp gives 16.
int DibColors(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return h.biCompression == BI_BITFIELDS ? 3 : (int)h.biClrUsed;
  return h.biClrUsed ? (int)h.biClrUsed : (1 << h.biBitCount);
}

// DIB rows are padded to 4 bytes: 3 pixels at 24 bpp are 72 bits, (72 + 31) / 32 = 3 words, so 12
// bytes rather than 9.
int DibStride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// Reads pixel x of a DIB row as 0x00RRGGBB.
uint32_t ReadDibPixel(const uint8_t* row, int x, const BITMAPINFO* info) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  auto table = [&](int i) -> uint32_t {
    int n = DibColors(h);
    // An index past a short table takes the last entry, so pixel data cannot lead to a read beyond
    // it: with biClrUsed 2, index 5 gives entry 1.
    if (i >= n && n) i = n - 1;
    const RGBQUAD& q = info->bmiColors[i];
    return ((uint32_t)q.rgbRed << 16) | ((uint32_t)q.rgbGreen << 8) | q.rgbBlue;
  };
  switch (h.biBitCount) {
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
    case 1: return table((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return table((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4));
    case 8: return table(row[x]);
    case 16: {
      uint16_t v = (uint16_t)(row[2 * x] | (row[2 * x + 1] << 8));
      bool r565 = false;
      if (h.biCompression == BI_BITFIELDS) {
        const DWORD* m = reinterpret_cast<const DWORD*>(info->bmiColors);
        // The green mask alone decides: 0x07E0 means six bits of green, and any other mask is read
        // as 5-5-5.
        r565 = m[1] == 0x07E0;
      }
      int r, g, b;
      if (r565) {
        r = (v >> 11) & 31;
        g = (v >> 5) & 63;
        b = v & 31;
        // Repeating the top bits in the low ones spreads the range fully: 31 becomes 248 | 7 =
        // 255, where a plain shift would stop at 248.
        r = (r << 3) | (r >> 2);
        g = (g << 2) | (g >> 4);
        b = (b << 3) | (b >> 2);
      } else {
        r = (v >> 10) & 31;
        g = (v >> 5) & 31;
        b = v & 31;
        r = (r << 3) | (r >> 2);
        g = (g << 3) | (g >> 2);
        b = (b << 3) | (b >> 2);
      }
      return ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
    }
    case 24: return ((uint32_t)row[3 * x + 2] << 16) | ((uint32_t)row[3 * x + 1] << 8) | row[3 * x];
    case 32: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;  // alpha kept: a 32-bpp DIB carries it
    }
    default: return 0;
  }
}

// Counterpart of ReadDibPixel for the depths that GetDIBits puts out; 4 and 8 bpp would need a
// colour table to search and write nothing.
void WriteDibPixel(uint8_t* row, int x, int bpp, uint32_t p) {
  switch (bpp) {
    case 1: {
      uint8_t bit = (uint8_t)(0x80 >> (x & 7));
      if (MonoOf(p)) row[x >> 3] |= bit;
      else row[x >> 3] &= (uint8_t)~bit;
      break;
    }
    case 16: {
      // Keeps the top five bits of each channel as 5-5-5: 0xFF8000 gives 31, 16 and 0, stored as
      // 0x7E00.
      uint16_t v = (uint16_t)((((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31));
      row[2 * x] = (uint8_t)v;
      row[2 * x + 1] = (uint8_t)(v >> 8);
      break;
    }
    case 24:
      row[3 * x] = (uint8_t)p;
      row[3 * x + 1] = (uint8_t)(p >> 8);
      row[3 * x + 2] = (uint8_t)(p >> 16);
      break;
    case 32: std::memcpy(row + 4 * x, &p, 4); break;
    default: break;
  }
}

// True only for a memory DC whose selected bitmap has 1 bpp. The creating functions use it to
// choose between their two formats, 1 and 32 bpp.
bool MonoDC(HDC hdc) {
  DC* dc = GetDC(hdc);
  if (!dc || !dc->memory) return false;
  Bitmap* b = Get<Bitmap>(dc->st.bitmap);
  return b && b->bpp == 1;
}

}  // namespace

namespace tav {

// Rows go through Row() into a tight top-down buffer, because a surface's stride can be negative.
// Without keepAlpha every pixel is made opaque: ordinary bitmaps hold 0 in the top byte and would
// come out fully transparent.
bool SaveSurfacePng(const Surface* s, const std::string& path, bool keepAlpha) {
  if (!s || s->width <= 0 || s->height <= 0) return false;
  std::vector<uint32_t> px((size_t)s->width * s->height);
  for (int y = 0; y < s->height; ++y) {
    const uint32_t* row = s->Row(y);
    for (int x = 0; x < s->width; ++x) px[(size_t)y * s->width + x] = keepAlpha ? row[x] : (row[x] | 0xFF000000u);
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32)s->width;
  img.height = (png_uint_32)s->height;
  // BGRA in memory is a little-endian 0xAARRGGBB word, the layout of the surfaces.
  img.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&img, path.c_str(), 0, px.data(), s->width * 4, nullptr) != 0;
}

// Returns a surface that the caller owns, or null when the file cannot be read or the surface
// cannot be made.
Surface* LoadSurfacePng(const std::string& path) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return nullptr;
  // Must follow the begin call, which fills in the file's own format; setting it here asks libpng
  // to convert whatever the file holds.
  img.format = PNG_FORMAT_BGRA;
  Surface* s = CreateSurface((int)img.width, (int)img.height);
  if (!s) {
    // Needed only on this path, as png_image_finish_read releases the read state itself.
    png_image_free(&img);
    return nullptr;
  }
  if (!png_image_finish_read(&img, nullptr, s->bits, (png_int_32)s->stride, nullptr)) {
    DestroySurface(s);
    return nullptr;
  }
  return s;
}

}  // namespace tav

extern "C" {

// Only two formats exist: bpp 0 or 1 gives a monochrome bitmap, anything up to 32 a 32-bpp one. An
// empty size gives a 1x1 monochrome bitmap, and bits are then ignored.
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
  if (w < 0 || h < 0 || planes > 1 || bpp > 32) return nullptr;
  if (w == 0 || h == 0) return (HBITMAP)NewBitmap(1, 1, 1);
  int b = bpp <= 1 ? 1 : 32;
  Bitmap* bm = NewBitmap(w, h, b);
  // Monochrome rows here are padded to 16 bits, not to 32 as in a DIB: 17 pixels take 4 bytes.
  if (bits) SetBitmapBits((HBITMAP)bm, (DWORD)(bpp <= 1 ? ((w + 15) / 16) * 2 * h : w * 4 * h), bits);
  return (HBITMAP)bm;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h) {
  if (w < 0 || h < 0) return nullptr;
  if (hdc && !GetDC(hdc)) return nullptr;
  if (w == 0 || h == 0) return (HBITMAP)NewBitmap(1, 1, 1);
  // A memory DC gives bitmaps of the format of its selected bitmap: fresh ones
  // hold the 1x1 monochrome bitmap, so they make monochrome bitmaps.
  return (HBITMAP)NewBitmap(w, h, MonoDC(hdc) ? 1 : 32);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int w, int h) { return CreateCompatibleBitmap(hdc, w, h); }

// Gives a bitmap whose surface lies directly in the memory returned through bitsOut, so what the
// caller writes there and what GDI draws are the same pixels. Only 32 bpp is accepted.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bitsOut, HANDLE section, DWORD offset) {
  if (bitsOut) *bitsOut = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int w = h.biWidth, ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (w <= 0 || ht <= 0 || h.biBitCount != 32 || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
    return nullptr;
  size_t bytes = (size_t)w * ht * 4;
  void* mem = calloc(bytes, 1);
  if (!mem) return nullptr;
  auto* b = new Bitmap();
  b->bpp = 32;
  b->dib = true;
  b->topDown = h.biHeight < 0;
  b->dibHeader = h;
  b->dibHeader.biSizeImage = (DWORD)bytes;
  b->dibBits = mem;
  b->surf.width = w;
  b->surf.height = ht;
  if (b->topDown) {
    b->surf.bits = static_cast<uint8_t*>(mem);
    b->surf.stride = (ptrdiff_t)w * 4;
  } else {
    // A bottom-up section has its top row last in memory, so the surface starts there and steps
    // back. For 10 x 4 pixels bits is mem + 120 and stride -40, which puts row 3 at mem. Drawing
    // code can then treat row 0 as the top.
    b->surf.bits = static_cast<uint8_t*>(mem) + (size_t)(ht - 1) * w * 4;
    b->surf.stride = -(ptrdiff_t)w * 4;
  }
  Register(b);
  if (bitsOut) *bitsOut = mem;
  return (HBITMAP)b;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  int w = header->biWidth, h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  // The size comes from header, while info describes the layout of bits. An empty size falls back
  // to the 1x1 monochrome bitmap.
  HBITMAP bmp = w > 0 && h > 0 ? (HBITMAP)NewBitmap(w, h, MonoDC(hdc) ? 1 : 32) : CreateBitmap(0, 0, 1, 1, nullptr);
  if ((init & CBM_INIT) && bits && info) SetDIBits(hdc, bmp, 0, (UINT)h, bits, info, usage);
  return bmp;
}

// Rows come out top-down whatever the bitmap's own layout. A null buffer asks for the size needed;
// a short one gets as many bytes as fit.
LONG GetBitmapBits(HBITMAP h, LONG size, LPVOID out) {
  Bitmap* b = Get<Bitmap>(h);
  if (!b || size < 0) return 0;
  const Surface& s = b->surf;
  if (b->bpp == 1) {
    int stride = ((s.width + 15) / 16) * 2;
    LONG total = stride * s.height;
    if (!out) return total;
    LONG n = std::min(size, total);
    std::vector<uint8_t> buf((size_t)total, 0);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.At(x, y) & 0xFFFFFF) buf[(size_t)y * stride + (x >> 3)] |= (uint8_t)(0x80 >> (x & 7));
    std::memcpy(out, buf.data(), (size_t)n);
    return n;
  }
  LONG total = s.width * 4 * s.height;
  if (!out) return total;
  LONG n = std::min(size, total);
  auto* o = static_cast<uint8_t*>(out);
  for (int y = 0; y < s.height && (LONG)(y * s.width * 4) < n; ++y) {
    // The last row may be partial: at 10 pixels a row and 100 bytes the copies are 40, 40 and 20.
    LONG rowBytes = std::min<LONG>(s.width * 4, n - y * s.width * 4);
    std::memcpy(o + (size_t)y * s.width * 4, s.Row(y), (size_t)rowBytes);
  }
  return n;
}

// Reads no more than size bytes and leaves the pixels beyond them as they were. Returns the bytes
// used.
LONG SetBitmapBits(HBITMAP h, DWORD size, const void* in) {
  Bitmap* b = Get<Bitmap>(h);
  if (!b || !in) return 0;
  Surface& s = b->surf;
  auto* p = static_cast<const uint8_t*>(in);
  if (b->bpp == 1) {
    int stride = ((s.width + 15) / 16) * 2;
    LONG total = std::min<LONG>((LONG)size, stride * s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        LONG off = y * stride + (x >> 3);
        if (off >= total) return total;
        // Monochrome surfaces also hold one 32-bit word per pixel, white as 0xFFFFFF and black as
        // 0.
        s.At(x, y) = (p[off] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
      }
    return total;
  }
  LONG total = std::min<LONG>((LONG)size, s.width * 4 * s.height);
  for (int y = 0; y < s.height; ++y) {
    LONG off = y * s.width * 4;
    if (off >= total) break;
    std::memcpy(s.Row(y), p + off, (size_t)std::min<LONG>(s.width * 4, total - off));
  }
  return total;
}

// Has three uses: with no buffer and biBitCount 0 it fills in the header, with no buffer but a
// depth it sets the image size and returns the height, and with a buffer it converts the scans
// asked for.
int GetDIBits(HDC hdc, HBITMAP h, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  Bitmap* b = Get<Bitmap>(h);
  if (!b || !info) return 0;
  BITMAPINFOHEADER& hd = info->bmiHeader;
  const Surface& s = b->surf;
  if (!bits && hd.biBitCount == 0) {
    // Describe the bitmap.
    hd.biWidth = s.width;
    hd.biHeight = b->dib && b->topDown ? -s.height : s.height;
    hd.biPlanes = 1;
    hd.biBitCount = (WORD)b->bpp;
    hd.biCompression = BI_RGB;
    hd.biSizeImage = (DWORD)(DibStride(s.width, b->bpp) * s.height);
    hd.biClrUsed = 0;
    return s.height;
  }
  int bpp = hd.biBitCount;
  if (bpp != 1 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  if (hd.biWidth <= 0) return 0;
  int outW = hd.biWidth;
  int outH = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  bool topDown = hd.biHeight < 0;
  int stride = DibStride(outW, bpp);
  hd.biSizeImage = (DWORD)(stride * outH);
  if (bpp == 1) {
    info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    RGBQUAD white{255, 255, 255, 0};
    // bmiColors is declared with a single element, so the second is written by memcpy; the caller
    // must leave room for two entries at 1 bpp.
    std::memcpy(&info->bmiColors[1], &white, sizeof white);
  }
  if (!bits) return (int)outH;
  auto* out = static_cast<uint8_t*>(bits);
  int done = 0;
  for (UINT i = 0; i < lines; ++i) {
    int scan = (int)(start + i);  // scan 0 is the bottom row for bottom-up output
    if (scan >= outH) break;
    int y = topDown ? scan : outH - 1 - scan;
    // The buffer begins with scan start, so rows are placed by i and not by scan. For a bottom-up
    // height of 10 and start 2, the first row written is y = 7.
    uint8_t* row = out + (size_t)i * stride;
    std::memset(row, 0, (size_t)stride);
    if (y < s.height)
      for (int x = 0; x < outW && x < s.width; ++x) {
        uint32_t p = s.At(x, y);
        // The top byte passes only from a DIB section to 32-bpp output; elsewhere it carries no
        // alpha and is cleared.
        if (!(b->dib && bpp == 32)) p &= 0xFFFFFF;
        WriteDibPixel(row, x, bpp, p);
      }
    ++done;
  }
  return done;
}

// The reverse of GetDIBits, which also takes 4 and 8 bpp through the colour table. bits points at
// scan start, and scans or columns outside the bitmap are skipped, though such scans still count
// in the result.
int SetDIBits(HDC hdc, HBITMAP h, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  Bitmap* b = Get<Bitmap>(h);
  if (!b || !bits || !info) return 0;
  const BITMAPINFOHEADER& hd = info->bmiHeader;
  int bpp = hd.biBitCount;
  if (hd.biCompression != BI_RGB && hd.biCompression != BI_BITFIELDS) return 0;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  int inW = hd.biWidth, inH = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  if (inW <= 0) return 0;
  bool topDown = hd.biHeight < 0;
  int stride = DibStride(inW, bpp);
  auto* in = static_cast<const uint8_t*>(bits);
  Surface& s = b->surf;
  int done = 0;
  for (UINT i = 0; i < lines; ++i) {
    int scan = (int)(start + i);
    if (scan >= inH) break;
    int y = topDown ? scan : inH - 1 - scan;
    const uint8_t* row = in + (size_t)i * stride;
    if (y < s.height)
      for (int x = 0; x < inW && x < s.width; ++x) {
        uint32_t p = ReadDibPixel(row, x, info);
        // Keeps each surface to its own form: two values for monochrome, no top byte for ordinary
        // bitmaps, and alpha left alone in DIB sections.
        if (b->bpp == 1) p = MonoOf(p);
        else if (!b->dib) p &= 0xFFFFFF;
        s.At(x, y) = p;
      }
    ++done;
  }
  return done;
}

int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!info || !bits) return 0;
  int w = info->bmiHeader.biWidth, h = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  // Converts the whole DIB into a temporary 32-bpp bitmap, so that StretchBlt can do the scaling,
  // clipping and raster operation.
  HBITMAP tmp = (HBITMAP)NewBitmap(w, h, 32);
  SetDIBits(hdc, tmp, 0, (UINT)h, bits, info, usage);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, tmp);
  // DIB source coordinates count from the bottom for bottom-up DIBs.
  int sy = info->bmiHeader.biHeight < 0 ? ys : h - ys - hs;
  BOOL ok = StretchBlt(hdc, xd, yd, wd, hd, mem, xs, sy, ws, hs, rop);
  // The bitmap has to leave the DC before it is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(tmp);
  return ok ? hs : 0;
}

int SetDIBitsToDevice(HDC hdc, int xd, int yd, DWORD w, DWORD h, int xs, int ys, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!info || !bits) return 0;
  int bw = info->bmiHeader.biWidth;
  int bh = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  HBITMAP tmp = (HBITMAP)NewBitmap(bw, bh, 32);
  // bits holds only the band of lines scans from startScan on; SetDIBits puts them at their place
  // in the full-size temporary bitmap, so the source coordinates below still refer to the whole
  // image.
  SetDIBits(hdc, tmp, startScan, lines, bits, info, usage);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, tmp);
  int sy = info->bmiHeader.biHeight < 0 ? ys : bh - ys - (int)h;
  BitBlt(hdc, xd, yd, (int)w, (int)h, mem, xs, sy, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(tmp);
  return (int)lines;
}

BOOL GetBitmapDimensionEx(HBITMAP h, LPSIZE size) {
  Bitmap* b = Get<Bitmap>(h);
  if (!b || !size) return FALSE;
  *size = b->dimension;
  return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP h, int w, int ht, LPSIZE old) {
  Bitmap* b = Get<Bitmap>(h);
  if (!b) return FALSE;
  if (old) *old = b->dimension;
  // A size that callers attach for their own use; it is apart from the width and height in pixels
  // and changes neither.
  b->dimension = SIZE{w, ht};
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = GetDC(hdc);
  if (!dc) return CLR_INVALID;
  int sx = dc->Sx(x), sy = dc->Sy(y);
  // The clip test must come before At(), since it turns away points outside the area that may be
  // drawn, which get CLR_INVALID.
  if (!dc->Clip().Contains(sx, sy)) return CLR_INVALID;
  return ToColor(dc->Surf()->At(sx, sy) & 0xFFFFFF);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
  DC* dc = GetDC(hdc);
  if (!dc) return CLR_INVALID;
  int sx = dc->Sx(x), sy = dc->Sy(y);
  if (!dc->Clip().Contains(sx, sy)) return CLR_INVALID;
  uint32_t p = ToPixel(Resolve(c));
  if (dc->Mono()) p = MonoOf(p);
  dc->Surf()->At(sx, sy) = p;
  // Returns the colour really stored, which on a monochrome surface is black or white and may
  // differ from c.
  return ToColor(p);
}

// False when the DC is not valid or the point is clipped away.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c) { return SetPixel(hdc, x, y, c) != CLR_INVALID; }

}  // extern "C"
