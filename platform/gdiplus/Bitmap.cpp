// Gdiplus::Bitmap: made in memory, from GDI bitmaps and resources; pixels,
// parts, locks and the GDI bitmap of a picture.
#include "GpImage.h"

#include "tav/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace tav::gdiplus;

namespace Gdiplus {

namespace {

// The formats that Store and Fetch can convert. Blank and LockBits refuse the rest, while Clone
// also lets a part keep its source's format.
bool Lockable(PixelFormat f) {
  return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
         f == PixelFormat32bppPARGB;
}

// Frames hold straight ARGB; this writes one pixel in the caller's layout, blue byte first.
// 24bppRGB must stop after three bytes, or it would overwrite the next pixel's blue.
void Store(uint32_t p, PixelFormat f, uint8_t* o) {
  if (f == PixelFormat32bppPARGB) p = Premultiply(p);
  o[0] = B(p);
  o[1] = G(p);
  o[2] = R(p);
  if (f == PixelFormat32bppRGB) o[3] = 0xFF;
  else if (f != PixelFormat24bppRGB) o[3] = A(p);
}

// The reverse of Store. Formats without alpha read as opaque, whatever their fourth byte holds,
// and premultiplied input is turned back to straight colour.
uint32_t Fetch(const uint8_t* o, PixelFormat f) {
  if (f == PixelFormat24bppRGB || f == PixelFormat32bppRGB) return Argb(255, o[2], o[1], o[0]);
  uint32_t p = Argb(o[3], o[2], o[1], o[0]);
  return f == PixelFormat32bppPARGB ? Unpremultiply(p) : p;
}

int BytesPerPixel(PixelFormat f) { return f == PixelFormat24bppRGB ? 3 : 4; }

// Sets s on every path and returns null unless it is Ok; the caller owns the result.
GpImage* Blank(INT w, INT h, PixelFormat f, Status& s) {
  if (!Started()) {
    s = GdiplusNotInitialized;
    return nullptr;
  }
  if (!SizeOk(w, h) || !Lockable(f)) {
    s = InvalidParameter;
    return nullptr;
  }
  auto* img = new (std::nothrow) GpImage;
  if (!img) {
    s = OutOfMemory;
    return nullptr;
  }
  img->format = f;
  img->frames[0].w = w;
  img->frames[0].h = h;
  img->frames[0].px.assign((size_t)w * h, 0);
  img->Normalise();
  s = Ok;
  return img;
}

}  // namespace

// Returns from the enclosing method, so it must come before any use of nativeImage. A failed load
// reports its own status again. The fail argument is evaluated after SetStatus has run, which
// matters where it is lastResult.
#define TAV_NEED_IMAGE(fail)                                      \
  if (!nativeImage) {                                            \
    SetStatus(loadStatus != Ok ? loadStatus : InvalidParameter); \
    return fail;                                                 \
  }

Bitmap::Bitmap(const WCHAR* filename, BOOL icm) : Image(filename, icm) {}
Bitmap::Bitmap(IStream* stream, BOOL icm) : Image(stream, icm) {}

Bitmap::Bitmap(INT w, INT h, INT stride, PixelFormat f, BYTE* scan0) {
  Status s;
  nativeImage = Blank(w, h, f, s);
  if (nativeImage && scan0) {
    GpFrame& fr = nativeImage->frames[0];
    for (int y = 0; y < h; ++y) {
      // The cast keeps the offset signed, so a bottom-up buffer works: with a stride of -12, row 2
      // starts 24 bytes before scan0. The pixels are copied, and scan0 isn't kept.
      const uint8_t* row = scan0 + (ptrdiff_t)y * stride;
      for (int x = 0; x < w; ++x) fr.At(x, y) = Fetch(row + x * BytesPerPixel(f), f);
    }
  }
  // loadStatus keeps the outcome of construction for TAV_NEED_IMAGE to report later.
  lastResult = loadStatus = s;
}

Bitmap::Bitmap(INT w, INT h, PixelFormat f) : Bitmap(w, h, 0, f, nullptr) {}

Bitmap::Bitmap(INT w, INT h, Graphics* target) : Bitmap(w, h, 0, PixelFormat32bppPARGB, nullptr) {
  if (!target) {
    // The delegated constructor may already have made a picture. Left in place, it would pass
    // TAV_NEED_IMAGE although construction is reported as failed.
    SetNativeImage(nullptr);
    lastResult = loadStatus = InvalidParameter;
  } else if (nativeImage) {
    nativeImage->dpiX = target->GetDpiX();
    nativeImage->dpiY = target->GetDpiY();
  }
}

Bitmap::Bitmap(HBITMAP hbm, HPALETTE) {
  tav::Surface* sf = hbm ? tav::SurfaceOfBitmap(hbm) : nullptr;
  Status s = Ok;
  if (!Started()) {
    s = GdiplusNotInitialized;
  } else if (!sf) {
    s = InvalidParameter;
  } else {
    nativeImage = Blank(sf->width, sf->height, PixelFormat32bppRGB, s);
    if (nativeImage) {
      // Blank takes only Lockable formats, so a monochrome source is built as 32bppRGB and
      // relabelled here. Its pixels stay 32-bit, but SetPixel then refuses it as indexed.
      if (sf->mono) nativeImage->format = PixelFormat1bppIndexed;
      // The surface's top byte isn't used as alpha; every copied pixel is made opaque.
      GpFrame& fr = nativeImage->frames[0];
      for (int y = 0; y < sf->height; ++y)
        for (int x = 0; x < sf->width; ++x) fr.At(x, y) = sf->At(x, y) | 0xFF000000u;
    }
  }
  lastResult = loadStatus = s;
}

Bitmap::Bitmap(HINSTANCE instance, const WCHAR* name) {
  Status s = Ok;
  if (!Started()) {
    s = GdiplusNotInitialized;
  } else {
    // Each call runs only if the one before succeeded, so a null name, an unknown resource and
    // empty data all end as InvalidParameter. Bitmap resources are packed DIBs with no file
    // header, hence DecodeDib.
    HRSRC res = name ? FindResourceW(instance, name, RT_BITMAP) : nullptr;
    HGLOBAL data = res ? LoadResource(instance, res) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    DWORD size = res ? SizeofResource(instance, res) : 0;
    if (!bytes || !size) {
      s = InvalidParameter;
    } else {
      auto* img = new GpImage;
      s = DecodeDib(static_cast<const uint8_t*>(bytes), size, *img);
      if (s == Ok) {
        img->Normalise();
        nativeImage = img;
      } else {
        delete img;
      }
    }
  }
  lastResult = loadStatus = s;
}

// These factories return an object even when loading fails, so callers must check its status as
// well as the pointer.
Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL icm) { return new (std::nothrow) Bitmap(filename, icm); }
Bitmap* Bitmap::FromStream(IStream* stream, BOOL icm) { return new (std::nothrow) Bitmap(stream, icm); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new (std::nothrow) Bitmap(hbm, hpal); }
Bitmap* Bitmap::FromResource(HINSTANCE instance, const WCHAR* name) { return new (std::nothrow) Bitmap(instance, name); }

Image* Bitmap::Clone() {
  TAV_NEED_IMAGE(nullptr);
  auto* c = new (std::nothrow) GpImage(*nativeImage);
  if (!c) {
    SetStatus(OutOfMemory);
    return nullptr;
  }
  // The copy must start unlocked. With the flag carried over, GetPixel, SetPixel and LockBits on
  // the clone would return WrongState.
  c->locked = false;
  c->lockBuf.clear();
  return new Bitmap(c, Ok);
}

Bitmap* Bitmap::Clone(const Rect& r, PixelFormat f) {
  TAV_NEED_IMAGE(nullptr);
  const GpFrame& src = nativeImage->Cur();
  // Subtracting the size from the source avoids overflow in X + Width. With a source 10 wide and a
  // part 4 wide, X = 6 passes and 7 fails; a part wider than the source makes the limit negative,
  // which no accepted X can meet.
  if (r.Width <= 0 || r.Height <= 0 || r.X < 0 || r.Y < 0 || r.X > src.w - r.Width || r.Y > src.h - r.Height) {
    SetStatus(InvalidParameter);
    return nullptr;
  }
  if (f == PixelFormatDontCare) f = nativeImage->format;
  // Parts keep straight colours; the result's own format decides its alpha.
  if (!Lockable(f) && f != nativeImage->format) {
    SetStatus(InvalidParameter);
    return nullptr;
  }
  auto* c = new (std::nothrow) GpImage;
  if (!c) {
    SetStatus(OutOfMemory);
    return nullptr;
  }
  c->format = f;
  c->dpiX = nativeImage->dpiX;
  c->dpiY = nativeImage->dpiY;
  c->rawFormat = ImageFormatMemoryBMP;
  GpFrame& d = c->frames[0];
  d.w = r.Width;
  d.h = r.Height;
  d.px.resize((size_t)d.w * d.h);
  for (int y = 0; y < d.h; ++y)
    std::memcpy(&d.At(0, y), src.px.data() + (size_t)(r.Y + y) * src.w + r.X, sizeof(uint32_t) * d.w);
  c->Normalise();
  return new Bitmap(c, Ok);
}

Bitmap* Bitmap::Clone(INT x, INT y, INT w, INT h, PixelFormat f) { return Clone(Rect(x, y, w, h), f); }

// Rounds each value by itself, halves away from zero: X = 0.5 becomes 1 and Width = 2.5 becomes 3.
// The bounds are checked after rounding.
Bitmap* Bitmap::Clone(const RectF& r, PixelFormat f) {
  return Clone(Rect((INT)std::lround(r.X), (INT)std::lround(r.Y), (INT)std::lround(r.Width),
                    (INT)std::lround(r.Height)),
               f);
}

Bitmap* Bitmap::Clone(REAL x, REAL y, REAL w, REAL h, PixelFormat f) { return Clone(RectF(x, y, w, h), f); }

// On success the caller owns the new bitmap and releases it with DeleteObject. Once out has been
// checked it is cleared, so a later failure leaves a null handle.
Status Bitmap::GetHBITMAP(const Color& bg, HBITMAP* out) {
  TAV_NEED_IMAGE(lastResult);
  if (!out) return SetStatus(InvalidParameter);
  *out = nullptr;
  const GpFrame& f = nativeImage->Cur();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = f.w;
  // A negative height makes the section top-down like the frame, and 32-bit rows have no padding,
  // so one index walks both buffers.
  bi.bmiHeader.biHeight = -f.h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hbm || !bits) return SetStatus(OutOfMemory);
  // The picture over the background, kept pre-multiplied as GDI blends it.
  const uint32_t back = Premultiply(bg.GetValue());
  auto* dst = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < f.px.size(); ++i) {
    uint32_t s = Premultiply(f.px[i]);
    uint32_t sa = A(s);
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
      uint32_t sc = (s >> sh) & 0xFF, bc = (back >> sh) & 0xFF;
      // Half-opaque red over white: with s and sa both 128, red is 128 + (255 * 127 + 127) / 255 =
      // 255, while green and blue are 0 + 127. The cap stops a sum above 255 from spilling into
      // the next channel.
      out |= std::min<uint32_t>(255, sc + (bc * (255 - sa) + 127) / 255) << sh;
    }
    dst[i] = out;
  }
  *out = hbm;
  return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) {
  TAV_NEED_IMAGE(lastResult);
  const GpFrame& f = nativeImage->Cur();
  // Arguments are checked before the lock, so a bad position on a locked bitmap gives
  // InvalidParameter, not WrongState.
  if (!color || x < 0 || y < 0 || x >= f.w || y >= f.h) return SetStatus(InvalidParameter);
  if (nativeImage->locked) return SetStatus(WrongState);
  color->SetValue(f.At(x, y));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  TAV_NEED_IMAGE(lastResult);
  GpFrame& f = nativeImage->Cur();
  if (x < 0 || y < 0 || x >= f.w || y >= f.h || IsIndexedPixelFormat(nativeImage->format))
    return SetStatus(InvalidParameter);
  if (nativeImage->locked) return SetStatus(WrongState);
  uint32_t p = color.GetValue();
  // Keeps pixels opaque in formats without alpha, as UnlockBits does.
  if (!IsAlphaPixelFormat(nativeImage->format)) p |= 0xFF000000u;
  f.At(x, y) = p;
  return Ok;
}

Status Bitmap::SetResolution(REAL xdpi, REAL ydpi) {
  TAV_NEED_IMAGE(lastResult);
  // Written as a negated test so that NaN is refused too.
  if (!(xdpi > 0) || !(ydpi > 0)) return SetStatus(InvalidParameter);
  nativeImage->dpiX = xdpi;
  nativeImage->dpiY = ydpi;
  return Ok;
}

// Lends out a rectangle in the asked format, one lock at a time. The rectangle, flags and format
// are remembered because UnlockBits needs them to write the pixels back.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  TAV_NEED_IMAGE(lastResult);
  GpImage& img = *nativeImage;
  const GpFrame& f = img.Cur();
  Rect r = rect ? *rect : Rect(0, 0, f.w, f.h);
  if (!data || !Lockable(format) || !(flags & (ImageLockModeRead | ImageLockModeWrite)) || r.Width <= 0 ||
      r.Height <= 0 || r.X < 0 || r.Y < 0 || r.X > f.w - r.Width || r.Y > f.h - r.Height)
    return SetStatus(InvalidParameter);
  if (img.locked) return SetStatus(WrongState);
  const int bpp = BytesPerPixel(format);
  uint8_t* scan0;
  INT stride;
  if (flags & ImageLockModeUserInputBuf) {
    // The caller's rows may run upwards, so only the size of the stride is checked.
    if (!data->Scan0 || std::abs(data->Stride) < r.Width * bpp) return SetStatus(InvalidParameter);
    scan0 = static_cast<uint8_t*>(data->Scan0);
    stride = data->Stride;
  } else {
    // Rows are rounded up to 4 bytes: 3 pixels of 24bppRGB need 9 and get 12. Scan0 will point
    // into lockBuf, which must not be resized while the lock lasts. Without the read flag the
    // caller sees zeros.
    stride = ((r.Width * bpp) + 3) & ~3;
    img.lockBuf.assign((size_t)stride * r.Height, 0);
    scan0 = img.lockBuf.data();
  }
  if (flags & ImageLockModeRead)
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) Store(f.At(r.X + x, r.Y + y), format, scan0 + (ptrdiff_t)y * stride + x * bpp);
  img.locked = true;
  img.lockRect = r;
  img.lockFlags = flags;
  img.lockFormat = format;
  data->Width = r.Width;
  data->Height = r.Height;
  data->Stride = stride;
  data->PixelFormat = format;
  data->Scan0 = scan0;
  data->Reserved = 0;
  return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data) {
  TAV_NEED_IMAGE(lastResult);
  GpImage& img = *nativeImage;
  if (!data) return SetStatus(InvalidParameter);
  if (!img.locked) return SetStatus(WrongState);
  // The rectangle and format come from the lock, but Scan0 and Stride from data, so the caller
  // must pass the values LockBits filled in. A read-only lock discards changes made to the buffer.
  if (img.lockFlags & ImageLockModeWrite) {
    GpFrame& f = img.Cur();
    const Rect& r = img.lockRect;
    const int bpp = BytesPerPixel(img.lockFormat);
    const uint8_t* scan0 = static_cast<const uint8_t*>(data->Scan0);
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) {
        uint32_t p = Fetch(scan0 + (ptrdiff_t)y * data->Stride + x * bpp, img.lockFormat);
        if (!IsAlphaPixelFormat(img.format)) p |= 0xFF000000u;
        f.At(r.X + x, r.Y + y) = p;
      }
  }
  img.locked = false;
  // Ends the life of a Scan0 that pointed into lockBuf; a buffer supplied by the caller is left
  // alone.
  img.lockBuf.clear();
  return Ok;
}

}  // namespace Gdiplus
