// Gdiplus::Graphics: resampling a source rectangle onto a destination
// rectangle, filling, and blending the result onto a DC (through AlphaBlend,
// so the DC's origins and clip apply) or into a bitmap's active frame.
#include "GpImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

using namespace tav::gdiplus;

namespace Gdiplus {

// Draws images and solid colours by building a block of pre-multiplied pixels in memory and
// putting it on the target in one step. The overloads convert their arguments and end in one
// central DrawImage and one central FillRectangle, which clip the destination to a Box. Resample
// or Fill then makes the pixels, and Compose writes them to a DC or into a bitmap frame.
// GpGraphics carries the state between calls; the constructors set either hdc or target, and
// neither is owned. If construction fails, nativeGraphics stays null and later calls report an
// error or a default.
class GpGraphics {
 public:
  HDC hdc = nullptr;
  // Null when drawing goes to a DC. Visible and Compose test this pointer to choose between the
  // two kinds of target.
  GpImage* target = nullptr;
  InterpolationMode interpolation = InterpolationModeBilinear;
  SmoothingMode smoothing = SmoothingModeNone;
  PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
  CompositingMode compositing = CompositingModeSourceOver;
  CompositingQuality quality = CompositingQualityDefault;
  REAL dpiX = 96, dpiY = 96;
};

namespace {

// Pixels [x0, x1) x [y0, y1) of the target, in its own coordinates
// (logical units of a DC).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Also true for reversed edges, which Cover produces when a rectangle lies wholly outside. Test
  // it before W() and H() are used as sizes.
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int W() const { return x1 - x0; }
  int H() const { return y1 - y0; }
};

Box Visible(const GpGraphics& g) {
  Box b;
  if (g.target) {
    b.x1 = g.target->Cur().w;
    b.y1 = g.target->Cur().h;
  } else {
    RECT r{};
    int kind = GetClipBox(g.hdc, &r);
    // On an error or an empty clip the box stays empty, so nothing is drawn.
    if (kind != ERROR && kind != NULLREGION) b = Box{r.left, r.top, r.right, r.bottom};
  }
  return b;
}

// The pixels whose centres lie inside [start, start + len).
std::pair<int, int> Span(double start, double len) {
  // Start 0.5 and length 2 give 0 to 2, that is pixels 0 and 1: centre 0.5 is inside, centre 2.5
  // is not. Rectangles that share an edge therefore neither overlap nor leave a gap.
  return {(int)std::ceil(start - 0.5), (int)std::ceil(start + len - 0.5)};
}

Box Cover(const RectF& r, const Box& visible) {
  auto [x0, x1] = Span(r.X, r.Width);
  auto [y0, y1] = Span(r.Y, r.Height);
  return Box{std::max(x0, visible.x0), std::max(y0, visible.y0), std::min(x1, visible.x1), std::min(y1, visible.y1)};
}

enum class Filter { Nearest, Bilinear, Area };

Filter FilterOf(InterpolationMode m) {
  switch (m) {
    case InterpolationModeNearestNeighbor: return Filter::Nearest;
    // The high-quality modes and bicubic share the area average. Axis uses it only for shrinking
    // and falls back to bilinear otherwise.
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeBicubic: return Filter::Area;
    default: return Filter::Bilinear;
  }
}

// One source pixel's share in a destination pixel. The weights behind one destination pixel add up
// to 1, apart from rounding.
struct Tap {
  int index;
  float weight;
};
using Taps = std::vector<std::vector<Tap>>;

// The source pixels (and their weights) behind each destination pixel
// d0 .. d0 + dn - 1 along one axis. The destination rectangle is
// [dstart, dstart + dlen), mirrored when flip; the source [s0, s0 + slen),
// whose pixels lo .. hi exist.
Taps Axis(int d0, int dn, double dstart, double dlen, bool flip, double s0, double slen, int lo, int hi, Filter f) {
  Taps taps(dn);
  // Source pixels per destination pixel: above 1 shrinks, below 1 enlarges. The caller must pass a
  // dlen above 0.
  const double scale = slen / dlen;
  // Positions outside the source part take its nearest edge pixel, so borders repeat instead of
  // fading out, and Resample can use the indexes unchecked.
  auto clamp = [&](long k) { return (int)std::clamp<long>(k, lo, hi); };
  for (int i = 0; i < dn; ++i) {
    const int X = d0 + i;
    // Distance from the edge where the source begins to the near side of this pixel. Mirrored, it
    // is measured from the far end: with dstart 0 and dlen 4, pixel 0 gets 3 and pixel 3 gets 0.
    const double p = flip ? dstart + dlen - (X + 1) : X - dstart;
    auto& t = taps[i];
    if (f == Filter::Nearest) {
      t.push_back({clamp((long)std::floor(s0 + (p + 0.5) * scale)), 1.0f});
    } else if (f == Filter::Bilinear || scale <= 1.0) {
      // The last 0.5 turns a position into an index, as the centre of source pixel k is at k +
      // 0.5. Enlarging twofold from 0, pixel 1 gives 1.5 * 0.5 - 0.5 = 0.25: three quarters of
      // pixel 0 and one quarter of pixel 1.
      double u = s0 + (p + 0.5) * scale - 0.5;
      double k0 = std::floor(u);
      float w1 = (float)(u - k0);
      t.push_back({clamp((long)k0), 1.0f - w1});
      // The second pixel is left out at weight 0, which saves work when the grids line up.
      if (w1 > 0) t.push_back({clamp((long)k0 + 1), w1});
    } else {
      // The destination pixel covers [a, b) of the source, and each source pixel counts by its
      // overlap. At scale 2.5 pixel 0 covers 0 to 2.5, so the overlaps 1, 1 and 0.5 become the
      // weights 0.4, 0.4 and 0.2.
      const double a = s0 + p * scale, b = a + scale;
      double sum = 0;
      for (long k = (long)std::floor(a); k < (long)std::ceil(b); ++k) {
        double ov = std::min(b, (double)k + 1) - std::max(a, (double)k);
        if (ov <= 0) continue;
        t.push_back({clamp(k), (float)ov});
        sum += ov;
      }
      // Dividing by the real sum keeps brightness even when rounding moves the edges slightly.
      for (auto& e : t) e.weight = (float)(e.weight / sum);
    }
  }
  return taps;
}

// Pre-multiplied pixels of box, resampled from src's part srcRect drawn over dst.
bool Resample(const GpFrame& src, const RectF& srcRect, const RectF& dst, bool flipX, bool flipY, const Box& box,
              Filter f, std::vector<uint32_t>& out) {
  // First and last source pixels touched by srcRect, cut to the image: X 1.5 and width 2 give 1 to
  // 3.
  const int lox = std::max(0, (int)std::floor(srcRect.X));
  const int hix = std::min(src.w - 1, (int)std::ceil(srcRect.X + srcRect.Width) - 1);
  const int loy = std::max(0, (int)std::floor(srcRect.Y));
  const int hiy = std::min(src.h - 1, (int)std::ceil(srcRect.Y + srcRect.Height) - 1);
  // The source rectangle misses the image. The caller takes this as nothing to draw, not as an
  // error.
  if (lox > hix || loy > hiy) return false;
  Taps tx = Axis(box.x0, box.W(), dst.X, dst.Width, flipX, srcRect.X, srcRect.Width, lox, hix, f);
  Taps ty = Axis(box.y0, box.H(), dst.Y, dst.Height, flipY, srcRect.Y, srcRect.Height, loy, hiy, f);
  // Both start at the opposite end so that the first tap sets them. Only the rows in use are then
  // filtered, which matters when most of the picture is clipped.
  int rowLo = hiy, rowHi = loy;
  for (const auto& t : ty)
    for (const auto& e : t) {
      rowLo = std::min(rowLo, e.index);
      rowHi = std::max(rowHi, e.index);
    }
  const int rows = rowHi - rowLo + 1, cols = box.W();
  // Horizontal pass over the rows that are needed, then vertical.
  std::vector<float> mid((size_t)rows * cols * 4);
  std::vector<uint32_t> pre(src.w);
  for (int r = 0; r < rows; ++r) {
    const int sy = rowLo + r;
    // Filtering needs pre-multiplied colour, or the hidden colour of transparent pixels would
    // bleed into the edges. Filling lox to hix is enough, since the taps are clamped to that
    // range.
    for (int x = lox; x <= hix; ++x) pre[x] = Premultiply(src.At(x, sy));
    float* m = &mid[(size_t)r * cols * 4];
    for (int c = 0; c < cols; ++c) {
      float acc[4] = {0, 0, 0, 0};
      for (const auto& e : tx[c]) {
        uint32_t p = pre[e.index];
        acc[0] += e.weight * B(p);
        acc[1] += e.weight * G(p);
        acc[2] += e.weight * R(p);
        acc[3] += e.weight * A(p);
      }
      std::memcpy(m + c * 4, acc, sizeof acc);
    }
  }
  out.assign((size_t)box.W() * box.H(), 0);
  for (int y = 0; y < box.H(); ++y) {
    for (int c = 0; c < cols; ++c) {
      float acc[4] = {0, 0, 0, 0};
      for (const auto& e : ty[y]) {
        // The buffer starts at rowLo, so the row index is shifted to match.
        const float* m = &mid[((size_t)(e.index - rowLo) * cols + c) * 4];
        for (int k = 0; k < 4; ++k) acc[k] += e.weight * m[k];
      }
      uint32_t ch[4];
      for (int k = 0; k < 4; ++k) ch[k] = (uint32_t)std::clamp(std::lround(acc[k]), 0l, 255l);
      // Rounding may leave a colour above its alpha.
      for (int k = 0; k < 3; ++k) ch[k] = std::min(ch[k], ch[3]);
      out[(size_t)y * box.W() + c] = Argb(ch[3], ch[2], ch[1], ch[0]);
    }
  }
  return true;
}

// Puts pre-multiplied pixels of box onto the target.
Status Compose(GpGraphics& g, const Box& box, const std::vector<uint32_t>& pix) {
  const bool copy = g.compositing == CompositingModeSourceCopy;
  if (g.target) {
    GpFrame& f = g.target->Cur();
    // Decided once per call: a target without alpha must keep 0xFF in the top byte, as the frame's
    // contract says.
    const bool opaque = !IsAlphaPixelFormat(g.target->format);
    for (int y = 0; y < box.H(); ++y)
      for (int x = 0; x < box.W(); ++x) {
        uint32_t s = pix[(size_t)y * box.W() + x];
        uint32_t& d = f.At(box.x0 + x, box.y0 + y);
        uint32_t o;
        // An opaque source hides what is below it, so the blend can be skipped with the same
        // result.
        if (copy || A(s) == 255) {
          o = s;
        } else {
          // The frame stores straight colour, so the old pixel is pre-multiplied for the sum and
          // the result is converted back. Half red, 0x80800000 pre-multiplied, over opaque white
          // gives red 128 + 127 = 255 and green 0 + 127 = 127.
          uint32_t dp = Premultiply(d), sa = A(s);
          o = 0;
          for (int sh = 0; sh < 32; sh += 8) {
            uint32_t v = ((s >> sh) & 0xFF) + (((dp >> sh) & 0xFF) * (255 - sa) + 127) / 255;
            o |= std::min<uint32_t>(v, 255) << sh;
          }
        }
        d = Unpremultiply(o);
        if (opaque) d |= 0xFF000000u;
      }
    return Ok;
  }
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = box.W();
  // The negative height makes the rows run top down like those in pix. With 32 bits per pixel
  // there is no row padding, so one memcpy moves the whole block.
  bi.bmiHeader.biHeight = -box.H();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP hbm = CreateDIBSection(g.hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hbm || !bits) {
    if (hbm) DeleteObject(hbm);
    return OutOfMemory;
  }
  std::memcpy(bits, pix.data(), pix.size() * sizeof(uint32_t));
  HDC mem = CreateCompatibleDC(g.hdc);
  HGDIOBJ old = SelectObject(mem, hbm);
  BOOL ok;
  if (copy) {
    ok = BitBlt(g.hdc, box.x0, box.y0, box.W(), box.H(), mem, 0, 0, SRCCOPY);
  } else {
    // AC_SRC_ALPHA takes the alpha of each pixel and expects pre-multiplied colour; the constant
    // 255 adds no further fading.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ok = AlphaBlend(g.hdc, box.x0, box.y0, box.W(), box.H(), mem, 0, 0, box.W(), box.H(), bf);
  }
  // The bitmap must leave the memory DC before it is deleted, as GDI does not delete a selected
  // object.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(hbm);
  return ok ? Ok : GenericError;
}

}  // namespace

Graphics::Graphics(HDC hdc) : nativeGraphics(nullptr), lastResult(Ok) {
  if (!tav::gdiplus::Started()) {
    lastResult = GdiplusNotInitialized;
    return;
  }
  // GetObjectType returns 0 for a handle that is not a GDI object, which catches stale values as
  // well as null.
  if (!hdc || GetObjectType(hdc) == 0) {
    lastResult = InvalidParameter;
    return;
  }
  nativeGraphics = new GpGraphics;
  nativeGraphics->hdc = hdc;
  nativeGraphics->dpiX = (REAL)GetDeviceCaps(hdc, LOGPIXELSX);
  nativeGraphics->dpiY = (REAL)GetDeviceCaps(hdc, LOGPIXELSY);
}

Graphics::Graphics(Image* image) : nativeGraphics(nullptr), lastResult(Ok) {
  if (!tav::gdiplus::Started()) {
    lastResult = GdiplusNotInitialized;
    return;
  }
  // Indexed images, which include decoded GIFs, cannot be drawn on, so Compose never has to match
  // colours to a palette.
  if (!image || !image->nativeImage || IsIndexedPixelFormat(image->nativeImage->format)) {
    lastResult = InvalidParameter;
    return;
  }
  nativeGraphics = new GpGraphics;
  // The image is borrowed: it must outlive this object, whose destructor frees only the
  // GpGraphics.
  nativeGraphics->target = image->nativeImage;
  nativeGraphics->dpiX = image->nativeImage->dpiX;
  nativeGraphics->dpiY = image->nativeImage->dpiY;
}

Graphics::~Graphics() { delete nativeGraphics; }

Status Graphics::GetLastStatus() const {
  // Reading the status resets it to Ok, so a second call does not see the same error again.
  Status s = lastResult;
  lastResult = Ok;
  return s;
}

// Reports why construction failed as long as that status is still stored, and InvalidParameter
// once GetLastStatus has reset it.
#define TAV_NEED_GRAPHICS(fail) \
  if (!nativeGraphics) {        \
    SetStatus(lastResult != Ok ? lastResult : InvalidParameter); \
    return fail;                \
  }

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit,
                           const ImageAttributes*, DrawImageAbort, VOID*) {
  TAV_NEED_GRAPHICS(lastResult);
  if (!image || !image->nativeImage) return SetStatus(InvalidParameter);
  if (unit != UnitPixel) return SetStatus(NotImplemented);
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(sw > 0) || !(sh > 0)) return SetStatus(InvalidParameter);
  GpImage* src = image->nativeImage;
  // While either image is locked its pixels may be in use through lockBuf, so drawing is refused.
  if (src->locked || (nativeGraphics->target && nativeGraphics->target->locked)) return SetStatus(WrongState);
  RectF d = dest;
  // A negative size means mirroring. The rectangle is turned to a positive size here and the
  // direction is kept in the flags: X 10 with width -4 becomes X 6, width 4, flipped.
  const bool flipX = d.Width < 0, flipY = d.Height < 0;
  if (flipX) {
    d.X += d.Width;
    d.Width = -d.Width;
  }
  if (flipY) {
    d.Y += d.Height;
    d.Height = -d.Height;
  }
  // An empty destination counts as success, unlike an empty source.
  if (!(d.Width > 0) || !(d.Height > 0)) return Ok;
  // Only the visible part is computed, while Resample still gets the full rectangle d, so clipping
  // does not change the scale.
  Box box = Cover(d, Visible(*nativeGraphics));
  if (box.Empty()) return Ok;
  // Drawing a frame onto itself reads a copy.
  GpFrame own;
  const GpFrame* frame = &src->Cur();
  if (src == nativeGraphics->target) {
    own = src->Cur();
    frame = &own;
  }
  std::vector<uint32_t> pix;
  if (!Resample(*frame, RectF(sx, sy, sw, sh), d, flipX, flipY, box, FilterOf(nativeGraphics->interpolation), pix))
    return Ok;
  return SetStatus(Compose(*nativeGraphics, box, pix));
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit unit,
                           const ImageAttributes* attributes, DrawImageAbort callback, VOID* data) {
  return DrawImage(image, RectF((REAL)dest.X, (REAL)dest.Y, (REAL)dest.Width, (REAL)dest.Height), (REAL)sx, (REAL)sy,
                   (REAL)sw, (REAL)sh, unit, attributes, callback, data);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) {
  if (!image) return SetStatus(InvalidParameter);
  REAL iw = (REAL)image->GetWidth(), ih = (REAL)image->GetHeight();
  if (!image->nativeImage) return SetStatus(InvalidParameter);
  return DrawImage(image, RectF(x, y, w, h), 0, 0, iw, ih, UnitPixel);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT w, INT h) {
  return DrawImage(image, (REAL)x, (REAL)y, (REAL)w, (REAL)h);
}

Status Graphics::DrawImage(Image* image, const RectF& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
Status Graphics::DrawImage(Image* image, const Rect& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (!image || !image->nativeImage) return SetStatus(InvalidParameter);
  // The destination size equals the size in pixels, so the picture is drawn one to one whatever
  // its resolution.
  return DrawImage(image, x, y, (REAL)image->GetWidth(), (REAL)image->GetHeight());
}

Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, (REAL)x, (REAL)y); }
Status Graphics::DrawImage(Image* image, const Point& p) { return DrawImage(image, (REAL)p.X, (REAL)p.Y); }
Status Graphics::DrawImage(Image* image, const PointF& p) { return DrawImage(image, p.X, p.Y); }

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit) {
  // The source size doubles as the destination size, so this cuts out a part without scaling it.
  return DrawImage(image, RectF(x, y, sw, sh), sx, sy, sw, sh, unit);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT sx, INT sy, INT sw, INT sh, Unit unit) {
  return DrawImage(image, (REAL)x, (REAL)y, (REAL)sx, (REAL)sy, (REAL)sw, (REAL)sh, unit);
}

namespace {

Status Fill(GpGraphics& g, const Box& box, const Color& c, bool copy) {
  // Must come before the allocation: a reversed box has negative sides, which would turn into a
  // huge size.
  if (box.Empty()) return Ok;
  std::vector<uint32_t> pix((size_t)box.W() * box.H(), Premultiply(c.GetValue()));
  CompositingMode keep = g.compositing;
  // Switches the mode for this one call; it is put back below whether or not Compose succeeds.
  if (copy) g.compositing = CompositingModeSourceCopy;
  Status s = Compose(g, box, pix);
  g.compositing = keep;
  return s;
}

}  // namespace

Status Graphics::Clear(const Color& color) {
  TAV_NEED_GRAPHICS(lastResult);
  if (nativeGraphics->target && nativeGraphics->target->locked) return SetStatus(WrongState);
  // Passing true replaces the old pixels even in source-over mode, so clearing with a transparent
  // colour really empties a bitmap that has alpha.
  return SetStatus(Fill(*nativeGraphics, Visible(*nativeGraphics), color, true));
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& r) {
  TAV_NEED_GRAPHICS(lastResult);
  // The cast also yields null for a null brush, so one test covers both cases.
  const auto* solid = dynamic_cast<const SolidBrush*>(brush);
  if (!solid) return SetStatus(InvalidParameter);
  if (nativeGraphics->target && nativeGraphics->target->locked) return SetStatus(WrongState);
  Color c;
  solid->GetColor(&c);
  RectF d = r;
  // A negative size covers the same area from the other side; there is nothing to mirror in a
  // plain colour.
  if (d.Width < 0) {
    d.X += d.Width;
    d.Width = -d.Width;
  }
  if (d.Height < 0) {
    d.Y += d.Height;
    d.Height = -d.Height;
  }
  // Uses the current compositing mode, so a half-transparent brush blends by default. A rectangle
  // that covers no pixel centre succeeds without drawing.
  return SetStatus(Fill(*nativeGraphics, Cover(d, Visible(*nativeGraphics)), c, false));
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  return FillRectangle(brush, RectF(x, y, w, h));
}
Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h) {
  return FillRectangle(brush, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h));
}
Status Graphics::FillRectangle(const Brush* brush, const Rect& r) {
  return FillRectangle(brush, RectF((REAL)r.X, (REAL)r.Y, (REAL)r.Width, (REAL)r.Height));
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  TAV_NEED_GRAPHICS(lastResult);
  // The enum is ordered, so the range test also refuses InterpolationModeInvalid, which lies below
  // the default.
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return SetStatus(InvalidParameter);
  // Default and LowQuality are bilinear, HighQuality the high-quality bicubic.
  nativeGraphics->interpolation = mode;
  return Ok;
}

InterpolationMode Graphics::GetInterpolationMode() const {
  // Without a graphics object the getter answers with the invalid value and leaves the stored
  // status alone.
  return nativeGraphics ? nativeGraphics->interpolation : InterpolationModeInvalid;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  TAV_NEED_GRAPHICS(lastResult);
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return SetStatus(InvalidParameter);
  nativeGraphics->smoothing = mode;
  return Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const {
  return nativeGraphics ? nativeGraphics->smoothing : SmoothingModeInvalid;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  TAV_NEED_GRAPHICS(lastResult);
  if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return SetStatus(InvalidParameter);
  nativeGraphics->pixelOffset = mode;
  return Ok;
}

PixelOffsetMode Graphics::GetPixelOffsetMode() const {
  return nativeGraphics ? nativeGraphics->pixelOffset : PixelOffsetModeInvalid;
}

Status Graphics::SetCompositingMode(CompositingMode mode) {
  TAV_NEED_GRAPHICS(lastResult);
  if (mode != CompositingModeSourceOver && mode != CompositingModeSourceCopy) return SetStatus(InvalidParameter);
  nativeGraphics->compositing = mode;
  return Ok;
}

CompositingMode Graphics::GetCompositingMode() const {
  // This enum has no invalid member, so a failed object reports the default mode.
  return nativeGraphics ? nativeGraphics->compositing : CompositingModeSourceOver;
}

Status Graphics::SetCompositingQuality(CompositingQuality q) {
  TAV_NEED_GRAPHICS(lastResult);
  if (q < CompositingQualityDefault || q > CompositingQualityAssumeLinear) return SetStatus(InvalidParameter);
  nativeGraphics->quality = q;
  return Ok;
}

CompositingQuality Graphics::GetCompositingQuality() const {
  return nativeGraphics ? nativeGraphics->quality : CompositingQualityInvalid;
}

// The resolution was copied at construction, so a later change to the image does not show here.
REAL Graphics::GetDpiX() const { return nativeGraphics ? nativeGraphics->dpiX : 0; }
REAL Graphics::GetDpiY() const { return nativeGraphics ? nativeGraphics->dpiY : 0; }

}  // namespace Gdiplus
