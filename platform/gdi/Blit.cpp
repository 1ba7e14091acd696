// Block transfers: BitBlt, StretchBlt, PatBlt, MaskBlt, TransparentBlt,
// AlphaBlend and GradientFill.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "GdiInternal.h"

using namespace tav::gdi;

namespace {

bool RopUsesSource(uint8_t c) { return ((c >> 2) ^ c) & 0x33; }
bool RopUsesPattern(uint8_t c) { return ((c >> 4) ^ c) & 0x0F; }

// Source pixel conversion between monochrome and colour, as GDI does it:
// mono 0 bits take the destination's text colour, 1 bits its background
// colour; colour pixels equal to the source's background colour become 1
// (white) in a monochrome destination, all others 0.
struct SourceReader {
  DC* src = nullptr;
  Surface* s = nullptr;
  bool toColour = false, toMono = false;
  uint32_t fg = 0, bg = 0, srcBk = 0;
  void Init(DC* dst, DC* sdc) {
    src = sdc;
    s = sdc->Surf();
    bool dm = dst->Mono(), sm = s && s->mono;
    toColour = sm && !dm;
    toMono = !sm && dm;
    fg = ToPixel(Resolve(dst->st.textColor));
    bg = ToPixel(Resolve(dst->st.bkColor));
    srcBk = ToPixel(Resolve(sdc->st.bkColor));
  }
  bool Has(int x, int y) const { return s && x >= 0 && y >= 0 && x < s->width && y < s->height; }
  uint32_t Raw(int x, int y) const { return s->At(x, y); }
  uint32_t Conv(uint32_t p) const {
    if (toColour) return (p & 0xFFFFFF) ? bg : fg;
    if (toMono) return ((p & 0xFFFFFF) == srcBk) ? 0xFFFFFF : 0;
    return p;
  }
};

// Source coordinate of destination pixel i (0-based) when n destination
// pixels show m source pixels: nearest neighbour at the pixel centre.
inline int MapNearest(int i, int n, int m) { return (int)(((int64_t)(2 * i + 1) * m) / (2 * (int64_t)n)); }

struct Geometry {
  // Surface rectangle of the destination and source (after mirroring).
  int dx = 0, dy = 0, dw = 0, dh = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  bool mirrorX = false, mirrorY = false;
};

// A negative extent mirrors: the area runs from x + w + 1 to x, inclusive.
Geometry MakeGeometry(DC* d, int x, int y, int w, int h, DC* s, int sx, int sy, int sw, int sh) {
  Geometry g;
  g.dx = d->Sx(x);
  g.dy = d->Sy(y);
  g.dw = w;
  g.dh = h;
  if (g.dw < 0) {
    g.dx += g.dw + 1;
    g.dw = -g.dw;
    g.mirrorX = !g.mirrorX;
  }
  if (g.dh < 0) {
    g.dy += g.dh + 1;
    g.dh = -g.dh;
    g.mirrorY = !g.mirrorY;
  }
  if (s) {
    g.sx = s->Sx(sx);
    g.sy = s->Sy(sy);
    g.sw = sw;
    g.sh = sh;
    if (g.sw < 0) {
      g.sx += g.sw + 1;
      g.sw = -g.sw;
      g.mirrorX = !g.mirrorX;
    }
    if (g.sh < 0) {
      g.sy += g.sh + 1;
      g.sh = -g.sh;
      g.mirrorY = !g.mirrorY;
    }
  }
  return g;
}

// Runs fn(x, y, pixel&) over the destination pixels of g inside the clip.
template <class F>
void ForDest(DC* d, const Geometry& g, F&& fn) {
  for (int y = g.dy; y < g.dy + g.dh; ++y)
    ForClippedSpan(d, y, g.dx, g.dx + g.dw, [&](int x, uint32_t& px) { fn(x, y, px); });
}

// The raster operations the skins and controls use most, done a row at a
// time; everything else goes through the general per-pixel loop.
enum class RowOp { Copy, And, Or, Xor, NotCopy, Fill, Invert, FillXor };

bool FastOpOf(uint8_t code, bool solidPattern, RowOp& op) {
  switch (code) {
    case 0xCC: op = RowOp::Copy; return true;                     // SRCCOPY
    case 0x88: op = RowOp::And; return true;                      // SRCAND
    case 0xEE: op = RowOp::Or; return true;                       // SRCPAINT
    case 0x66: op = RowOp::Xor; return true;                      // SRCINVERT
    case 0x33: op = RowOp::NotCopy; return true;                  // NOTSRCCOPY
    case 0x00: case 0xFF: op = RowOp::Fill; return true;          // BLACKNESS, WHITENESS
    case 0x55: op = RowOp::Invert; return true;                   // DSTINVERT
    case 0xF0: op = RowOp::Fill; return solidPattern;             // PATCOPY
    case 0x5A: op = RowOp::FillXor; return solidPattern;          // PATINVERT
    default: return false;
  }
}

// Four pixels at a time (GCC vector extension; memcpy for the unaligned
// loads and stores), the tail one at a time.
typedef uint32_t Px4 __attribute__((vector_size(16)));

template <class F>
void EachPixel(uint32_t* dst, const uint32_t* src, int n, F f) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Px4 d, s{};
    std::memcpy(&d, dst + i, sizeof d);
    if (src) std::memcpy(&s, src + i, sizeof s);
    d = f(s, d);
    std::memcpy(dst + i, &d, sizeof d);
  }
  for (; i < n; ++i) {
    Px4 d{dst[i]}, s{src ? src[i] : 0u};
    dst[i] = f(s, d)[0];
  }
}

// Applies op to n pixels of a destination row; src is null for the fills.
// The plain copy keeps the source's alpha byte, the others write alpha 0.
void ApplyRow(RowOp op, uint32_t* dst, const uint32_t* src, int n, uint32_t value) {
  const Px4 m = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  const Px4 v = {value, value, value, value};
  switch (op) {
    case RowOp::Copy: std::memmove(dst, src, (size_t)n * 4); break;
    case RowOp::And: EachPixel(dst, src, n, [&](Px4 s, Px4 d) { return s & d & m; }); break;
    case RowOp::Or: EachPixel(dst, src, n, [&](Px4 s, Px4 d) { return (s | d) & m; }); break;
    case RowOp::Xor: EachPixel(dst, src, n, [&](Px4 s, Px4 d) { return (s ^ d) & m; }); break;
    case RowOp::NotCopy: EachPixel(dst, src, n, [&](Px4 s, Px4) { return ~s & m; }); break;
    case RowOp::Fill: EachPixel(dst, nullptr, n, [&](Px4, Px4) { return v; }); break;
    case RowOp::Invert: EachPixel(dst, nullptr, n, [&](Px4, Px4 d) { return ~d & m; }); break;
    case RowOp::FillXor: EachPixel(dst, nullptr, n, [&](Px4, Px4 d) { return (v ^ d) & m; }); break;
  }
}

// A same-size, unmirrored transfer between colour surfaces (or a fill) with
// one of the common operations: row copies inside the clip. Pixels whose
// source lies outside the source surface are left alone, as the general loop
// leaves them. False when the case is not one for this path.
bool FastBlt(DC* d, const Geometry& g, const SourceReader* sr, uint8_t code, const BrushPainter& bp, bool usePat) {
  if (g.mirrorX || g.mirrorY || d->Mono()) return false;
  if (sr && (g.sw != g.dw || g.sh != g.dh || sr->toColour || sr->toMono)) return false;
  RowOp op;
  if (!FastOpOf(code, usePat && bp.Solid(), op)) return false;
  uint32_t value = code == 0xFF ? 0xFFFFFF : code == 0x00 ? 0 : bp.fg;
  Surface* ds = d->Surf();
  const Rgn& clip = d->Clip();
  int x1 = g.dx, x2 = g.dx + g.dw, y1 = g.dy, y2 = g.dy + g.dh;
  const Surface* ss = sr ? sr->s : nullptr;
  if (ss) {
    // Only where the source exists.
    x1 = std::max(x1, g.dx - g.sx);
    x2 = std::min(x2, g.dx - g.sx + ss->width);
    y1 = std::max(y1, g.dy - g.sy);
    y2 = std::min(y2, g.dy - g.sy + ss->height);
  }
  if (x1 >= x2 || y1 >= y2) return true;
  // Within one surface a row is read whole before it is written, and the
  // rows go in the order that reads each before it is overwritten.
  bool same = ss == ds;
  std::vector<uint32_t> tmp;
  if (same) tmp.resize((size_t)(x2 - x1));
  bool up = same && g.dy > g.sy;
  for (int k = 0; k < y2 - y1; ++k) {
    int y = up ? y2 - 1 - k : y1 + k;
    const std::vector<int>* xs = clip.RowSpans(y);
    if (!xs) continue;
    uint32_t* row = ds->Row(y);
    // The source of destination x1 and the pixels after it.
    const uint32_t* src = nullptr;
    if (ss) {
      src = ss->Row(y - g.dy + g.sy) + (x1 - g.dx + g.sx);
      if (same) {
        std::copy(src, src + (x2 - x1), tmp.begin());
        src = tmp.data();
      }
    }
    for (size_t i = 0; i < xs->size(); i += 2) {
      int a = std::max(x1, (*xs)[i]), b = std::min(x2, (*xs)[i + 1]);
      if (a < b) ApplyRow(op, row + a, src ? src + (a - x1) : nullptr, b - a, value);
    }
  }
  return true;
}

BOOL DoStretch(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop,
               bool stretch) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* d = GetDC(hdst);
  if (!d) return FALSE;
  uint8_t code = (uint8_t)((rop >> 16) & 0xFF);
  bool useSrc = RopUsesSource(code);
  DC* s = useSrc ? GetDC(hsrc) : nullptr;
  if (useSrc && !s) return FALSE;
  if (!d->Surf()) return FALSE;
  Geometry g = MakeGeometry(d, x, y, w, h, s, sx, sy, stretch ? sw : w, stretch ? sh : h);
  if (g.dw == 0 || g.dh == 0) return TRUE;
  SourceReader sr;
  Surface copy;
  std::vector<uint32_t> copyPx;
  if (s) {
    sr.Init(d, s);
    if (!sr.s) return FALSE;
    if (g.sw == 0 || g.sh == 0) return TRUE;
  }
  BrushPainter bp;
  bool usePat = RopUsesPattern(code);
  if (usePat) bp.Init(d, CurrentBrush(d));
  if (FastBlt(d, g, s ? &sr : nullptr, code, bp, usePat)) return TRUE;
  if (s) {
    if (sr.s == d->Surf()) {
      // Overlapping copies inside one surface read the pixels as they were.
      copy = *sr.s;
      copyPx.resize((size_t)copy.width * copy.height);
      for (int r = 0; r < copy.height; ++r)
        std::copy(sr.s->Row(r), sr.s->Row(r) + copy.width, copyPx.begin() + (size_t)r * copy.width);
      copy.bits = reinterpret_cast<uint8_t*>(copyPx.data());
      copy.stride = (ptrdiff_t)copy.width * 4;
      copy.owned = false;
      sr.s = &copy;
    }
  }
  bool mono = d->Mono();
  int mode = d->st.stretchMode;
  bool shrinkX = s && g.sw > g.dw, shrinkY = s && g.sh > g.dh;
  bool combine = (shrinkX || shrinkY) && (mode == BLACKONWHITE || mode == WHITEONBLACK || mode == HALFTONE);
  ForDest(d, g, [&](int X, int Y, uint32_t& px) {
    uint32_t S = 0, P = 0;
    if (s) {
      int i = X - g.dx, j = Y - g.dy;
      if (g.mirrorX) i = g.dw - 1 - i;
      if (g.mirrorY) j = g.dh - 1 - j;
      if (!combine) {
        int u = g.sx + (g.sw == g.dw ? i : MapNearest(i, g.dw, g.sw));
        int v = g.sy + (g.sh == g.dh ? j : MapNearest(j, g.dh, g.sh));
        if (!sr.Has(u, v)) return;
        S = sr.Conv(sr.Raw(u, v));
      } else {
        int u0 = g.sx + (int)((int64_t)i * g.sw / g.dw), u1 = g.sx + (int)((int64_t)(i + 1) * g.sw / g.dw);
        int v0 = g.sy + (int)((int64_t)j * g.sh / g.dh), v1 = g.sy + (int)((int64_t)(j + 1) * g.sh / g.dh);
        if (!shrinkX) u0 = u1 = g.sx + MapNearest(i, g.dw, g.sw), ++u1;
        if (!shrinkY) v0 = v1 = g.sy + MapNearest(j, g.dh, g.sh), ++v1;
        u1 = std::max(u1, u0 + 1);
        v1 = std::max(v1, v0 + 1);
        uint32_t acc = mode == BLACKONWHITE ? 0xFFFFFF : 0;
        uint64_t sr_ = 0, sg = 0, sb = 0, n = 0;
        for (int v = v0; v < v1; ++v)
          for (int u = u0; u < u1; ++u) {
            if (!sr.Has(u, v)) continue;
            uint32_t p = sr.Conv(sr.Raw(u, v)) & 0xFFFFFF;
            if (mode == BLACKONWHITE) acc &= p;
            else if (mode == WHITEONBLACK) acc |= p;
            else {
              sr_ += (p >> 16) & 0xFF;
              sg += (p >> 8) & 0xFF;
              sb += p & 0xFF;
            }
            ++n;
          }
        if (!n) return;
        if (mode == HALFTONE)
          acc = (uint32_t)(((sr_ + n / 2) / n) << 16 | ((sg + n / 2) / n) << 8 | ((sb + n / 2) / n));
        S = acc;
      }
    }
    // Hatch gaps in TRANSPARENT mode and hollow brushes leave the pixel.
    if (usePat && !bp.At(X - d->origin.x, Y - d->origin.y, P)) return;
    uint32_t r;
    if (code == 0xCC) r = S;  // plain copy keeps the source's alpha byte
    else r = Rop3(code, P, S, px & 0xFFFFFF);
    px = mono ? MonoOf(r) : r;
  });
  return TRUE;
}

}  // namespace

extern "C" {

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return DoStretch(dst, x, y, w, h, src, sx, sy, w, h, rop, false);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  return DoStretch(dst, x, y, w, h, src, sx, sy, sw, sh, rop, true);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  uint8_t code = (uint8_t)((rop >> 16) & 0xFF);
  if (RopUsesSource(code)) return FALSE;
  return DoStretch(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, false);
}

BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx, int my, DWORD rop) {
  if (!mask) return BitBlt(dst, x, y, w, h, src, sx, sy, rop & 0x00FFFFFF);
  std::lock_guard<std::recursive_mutex> lk(Lock());
  Bitmap* m = Get<Bitmap>(mask);
  DC* d = GetDC(dst);
  DC* s = GetDC(src);
  if (!m || !d || m->bpp != 1) return FALSE;
  // Foreground rop where the mask is 1, background rop where it is 0.
  uint8_t fore = (uint8_t)((rop >> 16) & 0xFF), back = (uint8_t)((rop >> 24) & 0xFF);
  SourceReader sr;
  if (s) sr.Init(d, s);
  BrushPainter bp;
  bp.Init(d, CurrentBrush(d));
  Geometry g = MakeGeometry(d, x, y, w, h, s, sx, sy, w, h);
  bool mono = d->Mono();
  ForDest(d, g, [&](int X, int Y, uint32_t& px) {
    int i = X - g.dx, j = Y - g.dy;
    int mxp = mx + i, myp = my + j;
    bool fg = mxp >= 0 && myp >= 0 && mxp < m->surf.width && myp < m->surf.height && (m->surf.At(mxp, myp) & 0xFFFFFF);
    uint32_t S = 0, P = 0;
    if (s) {
      if (!sr.Has(g.sx + i, g.sy + j)) return;
      S = sr.Conv(sr.Raw(g.sx + i, g.sy + j));
    }
    if (!bp.At(X - d->origin.x, Y - d->origin.y, P)) P = 0;
    uint32_t r = Rop3(fg ? fore : back, P, S, px & 0xFFFFFF);
    px = mono ? MonoOf(r) : r;
  });
  return TRUE;
}

BOOL TransparentBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, UINT key) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* d = GetDC(hdst);
  DC* s = GetDC(hsrc);
  if (!d || !s || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
  SourceReader sr;
  sr.Init(d, s);
  if (!sr.s || !d->Surf()) return FALSE;
  Geometry g = MakeGeometry(d, x, y, w, h, s, sx, sy, sw, sh);
  // The source part must lie inside the source bitmap.
  if (g.sx < 0 || g.sy < 0 || g.sx + g.sw > sr.s->width || g.sy + g.sh > sr.s->height) return FALSE;
  uint32_t k = ToPixel(Resolve(key));
  bool mono = d->Mono();
  if (!mono && !sr.toColour && !sr.toMono) {
    // Colour to colour: a row at a time, the source columns worked out once.
    const Rgn& clip = d->Clip();
    Surface* ds = d->Surf();
    std::vector<int> cols;
    bool sameSize = g.sw == g.dw && g.sh == g.dh;
    if (!sameSize) {
      cols.resize((size_t)g.dw);
      for (int i = 0; i < g.dw; ++i) cols[(size_t)i] = g.sx + MapNearest(i, g.dw, g.sw);
    }
    const Px4 mask = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, keyed = {k, k, k, k};
    for (int y = g.dy; y < g.dy + g.dh; ++y) {
      const std::vector<int>* xs = clip.RowSpans(y);
      if (!xs) continue;
      uint32_t* row = ds->Row(y);
      const uint32_t* src = sr.s->Row(g.sy + (sameSize ? y - g.dy : MapNearest(y - g.dy, g.dh, g.sh)));
      for (size_t i = 0; i < xs->size(); i += 2) {
        int a = std::max(g.dx, (*xs)[i]), b = std::min(g.dx + g.dw, (*xs)[i + 1]);
        if (a >= b) continue;
        if (sameSize) {
          // The key colour leaves the destination; the rest is copied with alpha 0.
          EachPixel(row + a, src + (a - g.dx + g.sx), b - a, [&](Px4 sp, Px4 dp) {
            Px4 c = sp & mask;
            Px4 hole = c == keyed;
            return (dp & hole) | (c & ~hole);
          });
        } else {
          for (int x = a; x < b; ++x) {
            uint32_t p = src[cols[(size_t)(x - g.dx)]] & 0xFFFFFF;
            if (p != k) row[x] = p;
          }
        }
      }
    }
    return TRUE;
  }
  ForDest(d, g, [&](int X, int Y, uint32_t& px) {
    int u = g.sx + MapNearest(X - g.dx, g.dw, g.sw), v = g.sy + MapNearest(Y - g.dy, g.dh, g.sh);
    uint32_t p = sr.Raw(u, v);
    if ((p & 0xFFFFFF) == k) return;
    p = sr.Conv(p);
    px = mono ? MonoOf(p) : (p & 0xFFFFFF);
  });
  return TRUE;
}

BOOL GdiTransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
  return TransparentBlt(dst, x, y, w, h, src, sx, sy, sw, sh, key);
}

BOOL AlphaBlend(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, BLENDFUNCTION bf) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* d = GetDC(hdst);
  DC* s = GetDC(hsrc);
  if (!d || !s || w < 0 || h < 0 || sw < 0 || sh < 0 || bf.BlendOp != AC_SRC_OVER) return FALSE;
  Surface* ss = s->Surf();
  if (!ss || !d->Surf()) return FALSE;
  Geometry g = MakeGeometry(d, x, y, w, h, s, sx, sy, sw, sh);
  if (g.sx < 0 || g.sy < 0 || g.sx + g.sw > ss->width || g.sy + g.sh > ss->height) return FALSE;
  if (g.dw == 0 || g.dh == 0 || g.sw == 0 || g.sh == 0) return TRUE;
  const uint32_t ca = bf.SourceConstantAlpha;
  const bool perPixel = bf.AlphaFormat & AC_SRC_ALPHA;
  ForDest(d, g, [&](int X, int Y, uint32_t& px) {
    int u = g.sx + (g.sw == g.dw ? X - g.dx : MapNearest(X - g.dx, g.dw, g.sw));
    int v = g.sy + (g.sh == g.dh ? Y - g.dy : MapNearest(Y - g.dy, g.dh, g.sh));
    uint32_t sp = ss->At(u, v);
    uint32_t out = 0;
    if (perPixel) {
      // Pre-multiplied source scaled by the constant alpha.
      uint32_t sa = ((sp >> 24) * ca + 127) / 255;
      for (int sh8 = 0; sh8 < 32; sh8 += 8) {
        uint32_t sc = (((sp >> sh8) & 0xFF) * ca + 127) / 255;
        uint32_t dc = (px >> sh8) & 0xFF;
        uint32_t r = sc + (dc * (255 - sa) + 127) / 255;
        out |= std::min<uint32_t>(r, 255) << sh8;
      }
    } else {
      for (int sh8 = 0; sh8 < 32; sh8 += 8) {
        uint32_t sc = (sp >> sh8) & 0xFF, dc = (px >> sh8) & 0xFF;
        uint32_t r = (sc * ca + dc * (255 - ca) + 127) / 255;
        out |= r << sh8;
      }
    }
    px = out;
  });
  return TRUE;
}

BOOL GdiAlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION bf) {
  return AlphaBlend(dst, x, y, w, h, src, sx, sy, sw, sh, bf);
}

static uint32_t Lerp16(COLOR16 a, COLOR16 b, int64_t num, int64_t den) {
  int64_t v = den ? a + ((int64_t)b - a) * num / den : a;
  return (uint32_t)(v >> 8) & 0xFF;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX vx, ULONG nv, PVOID mesh, ULONG nm, ULONG mode) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* d = GetDC(hdc);
  if (!d || !vx || !mesh) return FALSE;
  bool mono = d->Mono();
  if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
    auto* rs = static_cast<GRADIENT_RECT*>(mesh);
    for (ULONG k = 0; k < nm; ++k) {
      if (rs[k].UpperLeft >= nv || rs[k].LowerRight >= nv) return FALSE;
      TRIVERTEX a = vx[rs[k].UpperLeft], b = vx[rs[k].LowerRight];
      if (a.x > b.x) std::swap(a.x, b.x);
      if (a.y > b.y) std::swap(a.y, b.y);
      bool horz = mode == GRADIENT_FILL_RECT_H;
      int64_t len = horz ? (b.x - a.x) : (b.y - a.y);
      for (int y = a.y; y < b.y; ++y)
        ForClippedSpan(d, d->Sy(y), d->Sx(a.x), d->Sx(b.x), [&](int X, uint32_t& px) {
          int64_t t = horz ? (X - d->Sx(a.x)) : (y - a.y);
          uint32_t p = Lerp16(a.Red, b.Red, t, len) << 16 | Lerp16(a.Green, b.Green, t, len) << 8 |
                       Lerp16(a.Blue, b.Blue, t, len);
          px = mono ? MonoOf(p) : p;
        });
    }
    return TRUE;
  }
  if (mode == GRADIENT_FILL_TRIANGLE) {
    auto* ts = static_cast<GRADIENT_TRIANGLE*>(mesh);
    for (ULONG k = 0; k < nm; ++k) {
      if (ts[k].Vertex1 >= nv || ts[k].Vertex2 >= nv || ts[k].Vertex3 >= nv) return FALSE;
      const TRIVERTEX& A = vx[ts[k].Vertex1];
      const TRIVERTEX& B = vx[ts[k].Vertex2];
      const TRIVERTEX& C = vx[ts[k].Vertex3];
      double den = (double)(B.y - C.y) * (A.x - C.x) + (double)(C.x - B.x) * (A.y - C.y);
      if (den == 0) continue;
      int y0 = std::min({A.y, B.y, C.y}), y1 = std::max({A.y, B.y, C.y});
      int x0 = std::min({A.x, B.x, C.x}), x1 = std::max({A.x, B.x, C.x});
      for (int y = y0; y < y1; ++y)
        ForClippedSpan(d, d->Sy(y), d->Sx(x0), d->Sx(x1), [&](int X, uint32_t& px) {
          double lx = X - d->Sx(0) + 0.5, ly = y + 0.5;
          double wa = ((B.y - C.y) * (lx - C.x) + (C.x - B.x) * (ly - C.y)) / den;
          double wb = ((C.y - A.y) * (lx - C.x) + (A.x - C.x) * (ly - C.y)) / den;
          double wc = 1 - wa - wb;
          if (wa < 0 || wb < 0 || wc < 0) return;
          auto ch = [&](COLOR16 a, COLOR16 b, COLOR16 c) {
            return (uint32_t)std::clamp((int)((wa * a + wb * b + wc * c) / 256.0), 0, 255);
          };
          uint32_t p = ch(A.Red, B.Red, C.Red) << 16 | ch(A.Green, B.Green, C.Green) << 8 | ch(A.Blue, B.Blue, C.Blue);
          px = mono ? MonoOf(p) : p;
        });
    }
    return TRUE;
  }
  return FALSE;
}

BOOL GdiGradientFill(HDC hdc, PTRIVERTEX vx, ULONG nv, PVOID mesh, ULONG nm, ULONG mode) {
  return GradientFill(hdc, vx, nv, mesh, nm, mode);
}

}  // extern "C"
