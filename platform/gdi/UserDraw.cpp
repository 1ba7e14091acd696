// The user32 drawing calls that work on a DC: FillRect, FrameRect,
// InvertRect, DrawFocusRect, DrawEdge, DrawFrameControl and icons.
#include <algorithm>

#include "GdiInternal.h"

// The window manager owns the system colours; until it is linked in, the
// default scheme below stands in.
extern "C" __attribute__((weak)) DWORD GetSysColor(int index);

using namespace tav::gdi;

namespace {
// System colour indexes (the window manager's header has the names).
constexpr int COLOR_WINDOW_ = 5, COLOR_WINDOWFRAME_ = 6, COLOR_BTNFACE_ = 15, COLOR_BTNSHADOW_ = 16,
              COLOR_GRAYTEXT_ = 17, COLOR_BTNTEXT_ = 18, COLOR_BTNHIGHLIGHT_ = 20, COLOR_3DDKSHADOW_ = 21,
              COLOR_3DLIGHT_ = 22;
}  // namespace

namespace tav::gdi {

// With a window manager linked in, the index goes straight through to it, out-of-range values
// included. The bounds check below covers just the built-in table.
COLORREF SysColor(int index) {
  // A weak function that nothing defines has a null address, so this test tells whether a call
  // would land anywhere. Dropping it would jump to address zero in a build without the window
  // manager.
  if (&GetSysColor) return GetSysColor(index);
  static const COLORREF kDefault[31] = {
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
      RGB(240, 240, 240)};
  // An index outside 0 to 30 gives 0, which is black, so callers cannot tell a bad index from a
  // black system colour.
  return (index >= 0 && index < 31) ? kDefault[index] : 0;
}

}  // namespace tav::gdi

namespace {

// FillRect and friends accept (HBRUSH)(COLOR_xxx + 1) for a system colour.
struct BrushArg {
  // May point at temp in this same object, so a BrushArg has to stay where it was built. A copy
  // would keep pointing into the first one. It is null when the handle names no brush, and callers
  // test for that.
  Brush* b = nullptr;
  Brush temp;
  explicit BrushArg(HBRUSH h) {
    uintptr_t v = (uintptr_t)h;
    // Handle values 1 to 31 are colour indexes plus one, so 16 means index 15, which is RGB(240,
    // 240, 240) in the default table. The plus one keeps index 0 apart from a null handle.
    if (v > 0 && v <= 31) {
      temp.style = BS_SOLID;
      temp.color = SysColor((int)v - 1);
      b = &temp;
    } else {
      b = Get<Brush>(h);
    }
  }
};

// Maps the corners from DC to surface coordinates without putting them in order. A rectangle with
// left beyond right stays reversed, and most callers treat that as empty.
RECT SurfaceRect(DC* dc, const RECT* r) {
  return RECT{dc->Sx(r->left), dc->Sy(r->top), dc->Sx(r->right), dc->Sy(r->bottom)};
}

// Takes surface coordinates, already mapped by SurfaceRect. Empty or reversed rectangles are
// skipped, which DrawEdge relies on when its borders have used up a tiny rectangle.
void FillSolid(DC* dc, int l, int t, int r, int b, COLORREF c) {
  Brush br;
  br.style = BS_SOLID;
  br.color = c;
  if (l < r && t < b) FillRgnSurface(dc, Rgn::FromRect(l, t, r, b), &br, R2_COPYPEN);
}

}  // namespace

extern "C" {

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
  // The lock is taken before the handles are looked up and held until the drawing is done, because
  // the pointers they yield are used right to the end.
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  BrushArg ba(brush);
  if (!dc || !r || !ba.b) return 0;
  RECT s = SurfaceRect(dc, r);
  // An empty rectangle counts as success with nothing drawn. The 0 result is kept for a bad DC,
  // rectangle or brush.
  if (s.left >= s.right || s.top >= s.bottom) return 1;
  FillRgnSurface(dc, Rgn::FromRect(s), ba.b, R2_COPYPEN);
  return 1;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  BrushArg ba(brush);
  if (!dc || !r || !ba.b) return 0;
  RECT s = SurfaceRect(dc, r);
  if (s.left >= s.right || s.top >= s.bottom) return 1;
  Rgn outer = Rgn::FromRect(s);
  Rgn frame = outer.Diff(Rgn::FromRect(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1));
  // With a width or height of 2 or less there is no interior: at width 2 left + 1 equals right -
  // 1, and at width 1 they cross. The whole rectangle is then the frame.
  if (s.right - s.left <= 2 || s.bottom - s.top <= 2) frame = outer;
  FillRgnSurface(dc, frame, ba.b, R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* r) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !r) return FALSE;
  RECT s = SurfaceRect(dc, r);
  // R2_NOT flips the destination and takes nothing from the brush, so the black stock brush merely
  // fills the parameter. A second call with the same rectangle restores the pixels' colours.
  FillRgnSurface(dc, Rgn::FromRect(s), Get<Brush>(GetStockObject(BLACK_BRUSH)), R2_NOT);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* r) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !r) return FALSE;
  RECT s = SurfaceRect(dc, r);
  if (s.left >= s.right || s.top >= s.bottom) return TRUE;
  Rgn frame = Rgn::FromRect(s).Diff(Rgn::FromRect(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1));
  // Every other pixel of the frame, inverted (so a second call erases it).
  Surface* sf = dc->Surf();
  bool mono = sf->mono;
  // Each band covers the rows top to bottom - 1 and lists its spans in xs as start and end pairs,
  // hence the step of 2.
  for (const Band& b : frame.bands)
    for (int y = b.top; y < b.bottom; ++y)
      for (size_t i = 0; i < b.xs.size(); i += 2)
        ForClippedSpan(dc, y, b.xs[i], b.xs[i + 1], [&](int x, uint32_t& px) {
          // The checkerboard is counted from the DC's origin, not from the rectangle or the
          // surface. The same rectangle drawn again in that DC therefore hits the same pixels,
          // which the erasing depends on.
          if (((x - dc->origin.x) + (y - dc->origin.y)) & 1) return;
          // Inverts the 24 colour bits and clears the top byte, so 0x00FFFFFF becomes 0 and then
          // 0x00FFFFFF again.
          uint32_t v = (~px) & 0xFFFFFF;
          px = mono ? MonoOf(v) : v;
        });
  return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !rc) return FALSE;
  RECT s = SurfaceRect(dc, rc);
  bool mono = flags & BF_MONO, flat = flags & BF_FLAT;
  // Colours of the outer and inner borders, top-left and bottom-right.
  COLORREF otl = 0, obr = 0, itl = 0, ibr = 0;
  bool hasOuter = edge & BDR_OUTER, hasInner = edge & BDR_INNER;
  bool soft = flags & BF_SOFT;
  // If both outer bits are set the raised look wins. The inner pair below is resolved the same
  // way.
  if (edge & BDR_RAISEDOUTER) {
    otl = SysColor(soft ? COLOR_BTNHIGHLIGHT_ : COLOR_3DLIGHT_);
    obr = SysColor(COLOR_3DDKSHADOW_);
  } else if (edge & BDR_SUNKENOUTER) {
    otl = SysColor(soft ? COLOR_3DDKSHADOW_ : COLOR_BTNSHADOW_);
    obr = SysColor(COLOR_BTNHIGHLIGHT_);
  }
  if (edge & BDR_RAISEDINNER) {
    itl = SysColor(soft ? COLOR_3DLIGHT_ : COLOR_BTNHIGHLIGHT_);
    ibr = SysColor(COLOR_BTNSHADOW_);
  } else if (edge & BDR_SUNKENINNER) {
    itl = SysColor(soft ? COLOR_BTNSHADOW_ : COLOR_3DDKSHADOW_);
    ibr = SysColor(COLOR_3DLIGHT_);
  }
  // Mono and flat replace the colours chosen above but leave hasOuter and hasInner alone, so the
  // border keeps its thickness. Mono wins when both flags are given.
  if (mono) {
    otl = obr = SysColor(COLOR_WINDOWFRAME_);
    itl = ibr = SysColor(COLOR_WINDOW_);
  } else if (flat) {
    otl = obr = SysColor(COLOR_BTNSHADOW_);
    itl = ibr = SysColor(COLOR_BTNFACE_);
  }
  // Draws a one-pixel border and then shrinks s, so the next call lands just inside it. Top and
  // left stop one pixel short, which gives the top-right and bottom-left corners to the br colour.
  // For a 10 by 10 rectangle the bottom line covers x 0 to 9 and the top line x 0 to 8.
  auto border = [&](COLORREF tl, COLORREF br) {
    if (flags & BF_BOTTOM) FillSolid(dc, s.left, s.bottom - 1, s.right, s.bottom, br);
    if (flags & BF_RIGHT) FillSolid(dc, s.right - 1, s.top, s.right, s.bottom, br);
    if (flags & BF_TOP) FillSolid(dc, s.left, s.top, s.right - 1, s.top + 1, tl);
    if (flags & BF_LEFT) FillSolid(dc, s.left, s.top, s.left + 1, s.bottom - 1, tl);
    // The shrinking waits until the four fills are done, since they share s. Sides that were not
    // asked for do not move.
    if (flags & BF_LEFT) ++s.left;
    if (flags & BF_TOP) ++s.top;
    if (flags & BF_RIGHT) --s.right;
    if (flags & BF_BOTTOM) --s.bottom;
  };
  if (hasOuter) border(otl, obr);
  if (hasInner) border(itl, ibr);
  if (flags & BF_MIDDLE)
    FillSolid(dc, s.left, s.top, s.right, s.bottom, SysColor(mono ? COLOR_WINDOW_ : COLOR_BTNFACE_));
  // Hands back what is left inside the borders: 0,0,20,20 with two borders on four sides becomes
  // 2,2,18,18. Subtracting the mapped origin undoes SurfaceRect as a plain shift.
  if (flags & BF_ADJUST) {
    int ox = dc->Sx(0), oy = dc->Sy(0);
    *rc = RECT{s.left - ox, s.top - oy, s.right - ox, s.bottom - oy};
  }
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
  DC* dc = GetDC(hdc);
  if (!dc || !rc) return FALSE;
  // Works on a copy, so the caller's rectangle is not changed.
  RECT r = *rc;
  auto glyphColor = [&]() { return SysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT_ : COLOR_BTNTEXT_); };
  // Polyline leaves out its last point, so open strokes passed in here end one pixel beyond the
  // last one wanted. The old pen goes back before the new one is deleted, because a pen must not
  // be deleted while selected.
  auto mark = [&](const std::vector<POINT>& pts, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(hdc, pen);
    Polyline(hdc, pts.data(), (int)pts.size());
    SelectObject(hdc, old);
    DeleteObject(pen);
  };
  int w = r.right - r.left, h = r.bottom - r.top;
  int cx = r.left + w / 2, cy = r.top + h / 2;
  switch (type) {
    case DFC_BUTTON: {
      UINT kind = state & 0x1F;
      if (kind & DFCS_BUTTONPUSH) {
        UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
        DrawEdge(hdc, &r, edge, BF_RECT | BF_MIDDLE | BF_SOFT | (state & DFCS_FLAT ? BF_FLAT : 0));
        return TRUE;
      }
      // Radio buttons and check boxes sit in a square as large as the shorter side, at the left
      // edge and centred vertically. A 13 by 21 rectangle at 0,0 gives the box 0,4,13,17.
      int side = std::min(w, h);
      RECT box{r.left, r.top + (h - side) / 2, r.left + side, r.top + (h - side) / 2 + side};
      if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
        HBRUSH face = CreateSolidBrush(SysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE_ : COLOR_WINDOW_));
        HPEN pen = CreatePen(PS_SOLID, 1, SysColor(COLOR_BTNSHADOW_));
        HGDIOBJ ob = SelectObject(hdc, face), op = SelectObject(hdc, pen);
        Ellipse(hdc, box.left, box.top, box.right, box.bottom);
        if (state & DFCS_CHECKED) {
          HBRUSH dot = CreateSolidBrush(glyphColor());
          // The return value is dropped on purpose: this brush displaces face, and ob still holds
          // the DC's own brush for the restore at the end.
          SelectObject(hdc, dot);
          SelectObject(hdc, GetStockObject(NULL_PEN));
          int q = side / 3;
          Ellipse(hdc, box.left + q, box.top + q, box.right - q + 1, box.bottom - q + 1);
          // Selecting face again frees dot for deletion. The null pen stays in the DC until op is
          // restored.
          SelectObject(hdc, face);
          DeleteObject(dot);
        }
        SelectObject(hdc, ob);
        SelectObject(hdc, op);
        DeleteObject(face);
        DeleteObject(pen);
        return TRUE;
      }
      DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | (state & DFCS_FLAT ? BF_FLAT : 0));
      RECT in = box;
      // Two pixels on each side match the outer and inner lines of EDGE_SUNKEN, so the fill does
      // not paint over them.
      InflateRect(&in, -2, -2);
      HBRUSH face = CreateSolidBrush(SysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE_ : COLOR_WINDOW_));
      FillRect(hdc, &in, face);
      DeleteObject(face);
      if (state & DFCS_CHECKED) {
        int x0 = in.left + 1, y0 = in.top + (in.bottom - in.top) / 2 - 1;
        COLORREF c = glyphColor();
        // Three copies of the tick, each one pixel lower, make a thick stroke. For a 13-pixel box
        // at 0,0 the inside is 2,2,11,11 and the first copy runs (3,5), (5,7), (10,2).
        for (int k = 0; k < 3; ++k)
          mark({{x0, y0 + k}, {x0 + 2, y0 + 2 + k}, {in.right - 1, y0 - 3 + k}}, c);
      }
      return TRUE;
    }
    case DFC_CAPTION: {
      DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
      // Half the glyph's size, a quarter of the shorter side but at least 2. A 16 by 16 button
      // gives 4, so the first stroke of the cross runs from (4,4) to (12,12), with (13,13) as the
      // undrawn end.
      int g = std::max(2, std::min(w, h) / 4);
      COLORREF c = glyphColor();
      switch (state & 0xFF) {
        case DFCS_CAPTIONCLOSE:
          mark({{cx - g, cy - g}, {cx + g + 1, cy + g + 1}}, c);
          mark({{cx + g, cy - g}, {cx - g - 1, cy + g + 1}}, c);
          break;
        case DFCS_CAPTIONMIN: mark({{cx - g, cy + g}, {cx + g + 1, cy + g}}, c); break;
        default:
          // The outline returns to its first point, so it closes without the extra pixel that the
          // open strokes need.
          mark({{cx - g, cy - g}, {cx + g, cy - g}, {cx + g, cy + g}, {cx - g, cy + g}, {cx - g, cy - g}}, c);
          break;
      }
      return TRUE;
    }
    case DFC_SCROLL:
    case DFC_MENU: {
      // A menu arrow gets no button behind it; the triangle goes straight onto what is already
      // there.
      if (type == DFC_SCROLL)
        DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
      int g = std::max(1, std::min(w, h) / 4);
      COLORREF c = glyphColor();
      UINT k = state & 0xFF;
      HBRUSH br = CreateSolidBrush(c);
      HPEN pen = CreatePen(PS_SOLID, 1, c);
      HGDIOBJ ob = SelectObject(hdc, br), op = SelectObject(hdc, pen);
      std::vector<POINT> tri;
      if (type == DFC_MENU) tri = {{cx - g / 2, cy - g}, {cx + g / 2, cy}, {cx - g / 2, cy + g}};
      else if (k == DFCS_SCROLLUP) tri = {{cx - g, cy + g / 2}, {cx, cy - g / 2}, {cx + g, cy + g / 2}};
      else if (k == DFCS_SCROLLDOWN || k == DFCS_SCROLLCOMBOBOX)
        tri = {{cx - g, cy - g / 2}, {cx, cy + g / 2}, {cx + g, cy - g / 2}};
      else if (k == DFCS_SCROLLLEFT) tri = {{cx + g / 2, cy - g}, {cx - g / 2, cy}, {cx + g / 2, cy + g}};
      else if (k == DFCS_SCROLLRIGHT) tri = {{cx - g / 2, cy - g}, {cx + g / 2, cy}, {cx - g / 2, cy + g}};
      // A scroll kind that matches none of the cases leaves tri empty, and the plain button is the
      // result.
      if (!tri.empty()) Polygon(hdc, tri.data(), (int)tri.size());
      SelectObject(hdc, ob);
      SelectObject(hdc, op);
      DeleteObject(br);
      DeleteObject(pen);
      return TRUE;
    }
    default: return FALSE;
  }
}

// ---- icons ----

static HBITMAP CopyBitmap(HBITMAP h) {
  // The copy has pixels of its own in the same size and depth, so neither bitmap depends on the
  // other's lifetime. A handle that is no bitmap gives null.
  Bitmap* b = Get<Bitmap>(h);
  if (!b) return nullptr;
  Bitmap* c = NewBitmap(b->surf.width, b->surf.height, b->bpp);
  for (int y = 0; y < b->surf.height; ++y)
    std::copy(b->surf.Row(y), b->surf.Row(y) + b->surf.width, c->surf.Row(y));
  return (HBITMAP)c;
}

// The icon keeps copies of both bitmaps, so the caller goes on owning the ones it passed in and
// may delete them.
HICON CreateIconIndirect(PICONINFO info) {
  if (!info || !info->hbmMask) return nullptr;
  Bitmap* m = Get<Bitmap>(info->hbmMask);
  if (!m) return nullptr;
  auto* ic = new Icon();
  ic->info = *info;
  ic->info.hbmMask = CopyBitmap(info->hbmMask);
  ic->info.hbmColor = info->hbmColor ? CopyBitmap(info->hbmColor) : nullptr;
  ic->w = m->surf.width;
  // Without a colour bitmap the mask holds AND and XOR halves stacked.
  ic->h = info->hbmColor ? m->surf.height : m->surf.height / 2;
  Register(ic);
  return (HICON)ic;
}

// The bitmaps handed out are fresh copies that belong to the caller, who has to delete them.
BOOL GetIconInfo(HICON h, PICONINFO info) {
  Icon* ic = Get<Icon>(h);
  if (!ic || !info) return FALSE;
  *info = ic->info;
  info->hbmMask = CopyBitmap(ic->info.hbmMask);
  info->hbmColor = ic->info.hbmColor ? CopyBitmap(ic->info.hbmColor) : nullptr;
  return TRUE;
}

HICON CopyIcon(HICON h) {
  Icon* ic = Get<Icon>(h);
  if (!ic) return nullptr;
  // Creation copies the bitmaps again, so the two icons share nothing. A mask-only icon still has
  // its double-height mask here, and the halving gives the same height.
  return CreateIconIndirect(&ic->info);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON h, int w, int ht, UINT step, HBRUSH flicker, UINT flags) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  Icon* ic = Get<Icon>(h);
  DC* dc = GetDC(hdc);
  if (!ic || !dc) return FALSE;
  if (w == 0) w = ic->w;
  if (ht == 0) ht = ic->h;
  // With neither the mask nor the image bit given, both are drawn.
  if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
  Bitmap* mask = Get<Bitmap>(ic->info.hbmMask);
  Bitmap* color = Get<Bitmap>(ic->info.hbmColor);
  // A 32-bit image counts as having alpha once a single pixel has a nonzero top byte. If they were
  // all zero, blending would make the icon vanish, so such an image is drawn through its mask.
  bool alpha = false;
  if (color && color->bpp == 32)
    for (int j = 0; j < color->surf.height && !alpha; ++j)
      for (int i = 0; i < color->surf.width; ++i)
        if (color->surf.At(i, j) >> 24) {
          alpha = true;
          break;
        }
  int X = dc->Sx(x), Y = dc->Sy(y);
  bool mono = dc->Mono();
  for (int j = 0; j < ht; ++j)
    ForClippedSpan(dc, Y + j, X, X + w, [&](int px, uint32_t& d) {
      // Nearest-pixel scaling that rounds down: a 32-pixel icon drawn 16 wide takes column 10 for
      // offset 5.
      int u = (px - X) * ic->w / w, v = j * ic->h / ht;
      uint32_t andBit = (mask->surf.At(u, v) & 0xFFFFFF) ? 0xFFFFFF : 0;
      // Without a colour bitmap the XOR pixel comes from the lower half of the mask, ic->h rows
      // below the AND pixel.
      uint32_t xorPix = color ? color->surf.At(u, v) : ((mask->surf.At(u, v + ic->h) & 0xFFFFFF) ? 0xFFFFFF : 0);
      uint32_t r = d & 0xFFFFFF;
      if (alpha && (flags & DI_IMAGE) == DI_IMAGE && (flags & DI_MASK)) {
        uint32_t a = xorPix >> 24, out = 0;
        for (int s = 0; s < 24; s += 8) {
          uint32_t sc = (xorPix >> s) & 0xFF, dc8 = (r >> s) & 0xFF;
          // The colour is not pre-multiplied, so it is weighted by a here, and 127 rounds to the
          // nearest value. For sc 200, a 128 and dc8 0 this is 25727 / 255 = 100.
          out |= ((sc * a + dc8 * (255 - a) + 127) / 255) << s;
        }
        r = out;
      } else {
        // AND has to come before XOR. A black mask pixel clears the destination for the image
        // colour; a white one keeps it, and an XOR pixel of white then inverts it.
        if (flags & DI_MASK) r &= andBit;
        if (flags & DI_IMAGE) r ^= (xorPix & 0xFFFFFF);
      }
      d = mono ? MonoOf(r) : r;
    });
  return TRUE;
}

BOOL DestroyGdiIcon(HICON h) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  Icon* ic = Get<Icon>(h);
  if (!ic) return FALSE;
  Unregister(ic);
  delete ic;
  return TRUE;
}

// The window manager may bring its own DestroyIcon for the icons it loads;
// it forwards GDI icons to DestroyGdiIcon.
__attribute__((weak)) BOOL DestroyIcon(HICON h) { return DestroyGdiIcon(h); }

// Width and height 0 select the icon's own size.
BOOL DrawIcon(HDC hdc, int x, int y, HICON h) { return DrawIconEx(hdc, x, y, h, 0, 0, 0, nullptr, DI_NORMAL); }

}  // extern "C"
