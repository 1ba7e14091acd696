// The live-object table, stock objects, pens, brushes, fonts, and the generic
// object calls (SelectObject, DeleteObject, GetObject).
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "GdiInternal.h"

namespace tav::gdi {

namespace {
// Holds the address of each object that now counts as a valid handle. It is allocated once and not
// destroyed, so code that runs during static destruction at exit can still use it.
std::unordered_set<const void*>& Live() {
  static auto* s = new std::unordered_set<const void*>();
  return *s;
}
}  // namespace

// The mutex is recursive because holders call functions that lock it again: DeleteObject keeps it
// while calling LookupAny and Unregister. A plain mutex would deadlock there.
std::recursive_mutex& Lock() {
  static auto* m = new std::recursive_mutex();
  return *m;
}

// Makes the object's address a handle that Lookup accepts. CreatePen and its like fill the object
// in first and register it last, so another thread can't find it half built.
void Register(Object* o) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Live().insert(o);
}

// Removes only the table entry; the caller still has to delete the object. It must run before the
// delete, or the table would keep a freed address that Lookup would then follow.
void Unregister(Object* o) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Live().erase(o);
}

// Turns a handle into an object only if it is live and of the expected kind, and otherwise gives
// null. The set compares addresses alone, so an unknown pointer is rejected before it is followed.
// The lock ends on return, so a caller that must rule out deletion during use has to hold Lock
// itself, as CombineRgn does.
Object* Lookup(const void* h, int kind) {
  if (!h) return nullptr;
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!Live().count(h)) return nullptr;
  Object* o = static_cast<Object*>(const_cast<void*>(h));
  return o->kind == kind ? o : nullptr;
}

static Object* LookupAny(const void* h);

// Counts one more use. While the count is above zero, DeleteObject postpones the deletion of the
// object. An unknown handle is ignored.
void Retain(const void* h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (Object* o = LookupAny(h)) ++o->selected;
}

// Drops one use and completes a postponed deletion. A pen in use once and then passed to
// DeleteObject has selected at 1 and deletePending set; this call takes the count to 0 and frees
// it. Without deletePending the object stays alive for later use.
void Release(const void* h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Object* o = LookupAny(h);
  if (!o) return;
  // The decrement stands first in the condition, so it also happens for stock objects and for
  // those with no deletion pending.
  if (--o->selected <= 0 && o->deletePending && !o->stock) {
    Unregister(o);
    delete o;
  }
}

// Does the same liveness test as Lookup without the kind test, for calls that take any object. The
// caller must check kind before casting the result.
static Object* LookupAny(const void* h) {
  if (!h) return nullptr;
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!Live().count(h)) return nullptr;
  return static_cast<Object*>(const_cast<void*>(h));
}

// The pixels are released with free, so whatever sets dibBits must allocate with malloc or a
// relative. Null is fine, as free ignores it.
Bitmap::~Bitmap() { free(dibBits); }

// The icon owns both bitmaps. They go through DeleteObject, not a plain delete, so their table
// entries disappear with them.
Icon::~Icon() {
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

// Every depth gets a stride of four bytes per pixel: a 1-bit bitmap 10 pixels wide still has
// 40-byte rows. bpp only records the nominal depth, and mono marks the surfaces whose values must
// pass through MonoOf.
Bitmap* NewBitmap(int w, int h, int bpp) {
  auto* b = new Bitmap();
  b->bpp = bpp;
  // A negative size allocates no pixels. The cast to size_t comes before the multiplication, so
  // large sizes don't overflow int.
  b->store.assign((size_t)std::max(w, 0) * std::max(h, 0), bpp == 1 ? 0u : 0u);
  b->surf.width = w;
  b->surf.height = h;
  b->surf.stride = (ptrdiff_t)w * 4;
  // bits points into the buffer of store, so code that resizes store later must set it again.
  b->surf.bits = reinterpret_cast<uint8_t*>(b->store.data());
  b->surf.mono = bpp == 1;
  Register(b);
  return b;
}

// Sets the stock flag before registering, so the object can't be found while it still looks
// deletable. DeleteObject and Release both leave flagged objects alone.
template <class T>
static T* MakeStock(T* o) {
  o->stock = true;
  Register(o);
  return o;
}

static Pen* StockPen(int style, COLORREF c) {
  auto* p = new Pen();
  p->style = style;
  p->color = c;
  return MakeStock(p);
}

static Brush* StockBrush(int style, COLORREF c) {
  auto* b = new Brush();
  b->style = style;
  b->color = c;
  return MakeStock(b);
}

static Font* StockFont(const char16_t* face, int height, int weight, int pitch) {
  auto* f = new Font();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = DEFAULT_CHARSET;
  f->lf.lfPitchAndFamily = (BYTE)pitch;
  // Stops one short of the array's end, which keeps the last element for the terminator.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) f->lf.lfFaceName[i] = face[i];
  return MakeStock(f);
}

// The stock constants index objs directly. Slots the constructor doesn't fill stay null, and
// GetStockObject passes that null on.
struct Stock {
  Object* objs[20] = {};
  HBITMAP defBitmap = nullptr;
  Stock() {
    objs[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    objs[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    objs[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    objs[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    objs[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    objs[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    objs[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    objs[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    objs[NULL_PEN] = StockPen(PS_NULL, 0);
    objs[OEM_FIXED_FONT] = StockFont(u"Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objs[ANSI_FIXED_FONT] = StockFont(u"Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objs[ANSI_VAR_FONT] = StockFont(u"MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    objs[SYSTEM_FONT] = StockFont(u"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    objs[DEVICE_DEFAULT_FONT] = StockFont(u"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    objs[SYSTEM_FIXED_FONT] = StockFont(u"Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    // A negative lfHeight asks for a character height, while the positive ones above ask for a
    // cell height.
    objs[DEFAULT_GUI_FONT] = StockFont(u"MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    // The white here isn't what gets painted: with dcBrush set, BrushPainter::Init takes the
    // colour from the DC. One shared brush can so have a different colour in each DC.
    auto* dcb = StockBrush(BS_SOLID, RGB(255, 255, 255));
    dcb->dcBrush = true;
    objs[DC_BRUSH] = dcb;
    auto* dcp = StockPen(PS_SOLID, 0);
    dcp->dcPen = true;
    objs[DC_PEN] = dcp;
    // NewBitmap has already registered the bitmap, so only the flag is set here instead of calling
    // MakeStock.
    Bitmap* b = NewBitmap(1, 1, 1);
    b->stock = true;
    defBitmap = (HBITMAP)b;
  }
};

// Built on first use and not deleted, so stock handles stay valid until the process ends.
static Stock& Stocks() {
  static Stock* s = new Stock();
  return *s;
}

HBITMAP DefaultBitmap() { return Stocks().defBitmap; }

Pen* CurrentPen(DC* dc) { return Get<Pen>(dc->st.pen); }
Brush* CurrentBrush(DC* dc) { return Get<Brush>(dc->st.brush); }
// Falls back to the system font when the DC's handle no longer resolves, so callers get a font
// where the pen and brush getters may give null.
Font* CurrentFont(DC* dc) {
  Font* f = Get<Font>(dc->st.font);
  return f ? f : static_cast<Font*>(Stocks().objs[SYSTEM_FONT]);
}

// Combines pen p and destination d bit by bit over the 24 colour bits. The mask clears the top
// byte that ~ sets: R2_NOT on 0x0000FF gives 0xFFFF00, not 0xFFFFFF00. R2_NOP returns d as passed,
// so the callers here mask it beforehand. An unknown mode acts like R2_COPYPEN.
uint32_t Rop2(int rop2, uint32_t p, uint32_t d) {
  const uint32_t m = 0xFFFFFF;
  switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d) & m;
    case R2_MASKNOTPEN: return (~p & d) & m;
    case R2_NOTCOPYPEN: return ~p & m;
    case R2_MASKPENNOT: return (p & ~d) & m;
    case R2_NOT: return ~d & m;
    case R2_XORPEN: return (p ^ d) & m;
    case R2_NOTMASKPEN: return ~(p & d) & m;
    case R2_MASKPEN: return p & d & m;
    case R2_NOTXORPEN: return ~(p ^ d) & m;
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return (~p | d) & m;
    case R2_MERGEPENNOT: return (p | ~d) & m;
    case R2_MERGEPEN: return (p | d) & m;
    case R2_WHITE: return m;
    default: return p & m;
  }
}

uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  // Bit (p<<2 | s<<1 | d) of the code gives the result for those inputs.
  uint32_t r = 0;
  // Each set bit adds the term that is 1 for just its own inputs. For code 0xCC bits 2, 3, 6 and 7
  // are set, which are the four cases with s = 1, so the terms add up to s itself.
  for (int k = 0; k < 8; ++k) {
    if (!(code & (1 << k))) continue;
    uint32_t t = ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    r |= t;
  }
  return r & 0xFFFFFF;
}

static const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal (one row in eight)
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Resolves the DC's colours, mode and brush origin once, so At needs no DC for each pixel. Later
// changes to the DC aren't seen, and the brush must outlive the painter because only its pointer
// is kept. With a null brush the colours are left alone and At paints nothing.
void BrushPainter::Init(DC* dc, const Brush* brush) {
  b = brush;
  opaque = dc->st.bkMode == OPAQUE;
  org = dc->st.brushOrg;
  if (!b) return;
  COLORREF c = b->dcBrush ? dc->st.dcBrushColor : b->color;
  fg = ToPixel(Resolve(c));
  bg = ToPixel(Resolve(dc->st.bkColor));
  monoFg = ToPixel(Resolve(dc->st.textColor));
  monoBg = bg;
}

// dx and dy are relative to the DC origin. A false result means the pixel must stay as it is, and
// out is then not written.
bool BrushPainter::At(int dx, int dy, uint32_t& out) const {
  if (!b) return false;
  switch (b->style) {
    case BS_SOLID: out = fg; return true;
    case BS_NULL: return false;
    case BS_HATCHED: {
      // In C++ % keeps the sign of the dividend, so the second step is needed left of or above the
      // origin: an offset of -3 gives -3, then 5, a valid index.
      int hx = ((dx - org.x) % 8 + 8) % 8, hy = ((dy - org.y) % 8 + 8) % 8;
      int h = (b->hatch >= 0 && b->hatch < 6) ? b->hatch : 0;
      // The high bit of a table row is the leftmost pixel of the cell.
      if (kHatch[h][hy] & (0x80 >> hx)) {
        out = fg;
        return true;
      }
      // The gaps between hatch lines are painted only in opaque mode.
      if (!opaque) return false;
      out = bg;
      return true;
    }
    default: {
      // Rules out a division by zero in the two remainders below.
      if (b->patW <= 0 || b->patH <= 0) return false;
      int px = ((dx - org.x) % b->patW + b->patW) % b->patW;
      int py = ((dy - org.y) % b->patH + b->patH) % b->patH;
      uint32_t v = b->pattern[(size_t)py * b->patW + px] & 0xFFFFFF;
      // In a monochrome pattern zero pixels take the text colour and the others the background
      // colour, whatever the background mode is.
      if (b->patMono) out = v ? monoBg : monoFg;
      else out = v;
      return true;
    }
  }
}

// sx and sy are surface coordinates, so the DC origin isn't added. The clip test comes before the
// access, so a clipped point touches no pixel.
void PutPixelRop2(DC* dc, int sx, int sy, uint32_t color, int rop2) {
  Surface* s = dc->Surf();
  if (!s || !dc->Clip().Contains(sx, sy)) return;
  uint32_t& d = s->At(sx, sy);
  uint32_t v = Rop2(rop2, color, d & 0xFFFFFF);
  d = s->mono ? MonoOf(v) : v;
}

// y, x1 and x2 are surface coordinates. The DC origin is subtracted only for the brush lookup,
// which makes patterns move with the DC.
void FillSpanBrush(DC* dc, const BrushPainter& bp, int y, int x1, int x2, int rop2) {
  Surface* s = dc->Surf();
  if (!s) return;
  bool mono = s->mono;
  int dy = y - dc->origin.y;
  // A solid copy doesn't depend on position or on the old pixel, so the value is worked out once
  // for the whole span.
  if (bp.Solid() && rop2 == R2_COPYPEN) {
    uint32_t v = mono ? MonoOf(bp.fg) : bp.fg;
    ForClippedSpan(dc, y, x1, x2, [&](int, uint32_t& px) { px = v; });
    return;
  }
  ForClippedSpan(dc, y, x1, x2, [&](int x, uint32_t& px) {
    uint32_t c;
    if (!bp.At(x - dc->origin.x, dy, c)) return;
    uint32_t v = Rop2(rop2, c, px & 0xFFFFFF);
    px = mono ? MonoOf(v) : v;
  });
}

// The region is in surface coordinates. Each band's xs holds start and end pairs, hence the step
// of two, and the same spans are filled on every row of the band.
void FillRgnSurface(DC* dc, const Rgn& r, const Brush* brush, int rop2) {
  if (!brush || brush->style == BS_NULL) return;
  BrushPainter bp;
  bp.Init(dc, brush);
  for (const Band& b : r.bands)
    for (int y = b.top; y < b.bottom; ++y)
      for (size_t i = 0; i < b.xs.size(); i += 2) FillSpanBrush(dc, bp, y, b.xs[i], b.xs[i + 1], rop2);
}

}  // namespace tav::gdi

using namespace tav::gdi;

extern "C" {

HGDIOBJ GetStockObject(int index) {
  // The limit must match the size of Stock::objs.
  if (index < 0 || index >= 20) return nullptr;
  return Stocks().objs[index];
}

// Success doesn't always mean the object is gone: stock objects report TRUE and stay, and an
// object in use is only marked, for the last Release to free.
BOOL DeleteObject(HGDIOBJ h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Object* o = LookupAny(h);
  if (!o || o->kind == kDC) return FALSE;
  if (o->stock) return TRUE;
  // This must come before the general test for use: a selected bitmap is refused outright, while a
  // selected pen or brush is accepted and deleted later.
  if (o->kind == kBitmap && static_cast<Bitmap*>(o)->selectedIn) return FALSE;
  if (o->selected > 0) {
    o->deletePending = true;
    return TRUE;
  }
  Unregister(o);
  delete o;
  return TRUE;
}

// The last line returns kind itself, so the kinds that reach it must have the same numbers as the
// OBJ_ constants. Only geometric pens report OBJ_EXTPEN; a cosmetic one made by ExtCreatePen
// counts as a plain pen.
DWORD GetObjectType(HGDIOBJ h) {
  Object* o = LookupAny(h);
  if (!o || o->kind == kIcon) return 0;
  if (o->kind == kDC) return static_cast<DC*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
  if (o->kind == kPen && (static_cast<Pen*>(o)->flags & PS_GEOMETRIC)) return OBJ_EXTPEN;
  return (DWORD)o->kind;
}

// Hands out the handle without calling Retain, so the caller gains no hold on the object.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DC* dc = GetDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    default: return nullptr;
  }
}

// There is nothing to reset in the brush, because Init reads the brush origin from the DC each
// time.
BOOL UnrealizeObject(HGDIOBJ h) { return LookupAny(h) != nullptr; }

// Bad input is adjusted, not refused: an unknown style becomes solid and a negative width becomes
// 0. A dashed pen of width 3 comes out solid, while one of width 1 stays dashed.
HPEN CreatePen(int style, int width, COLORREF c) {
  auto* p = new Pen();
  p->style = style & PS_STYLE_MASK;
  if (p->style > PS_ALTERNATE) p->style = PS_SOLID;
  p->width = std::max(width, 0);
  p->color = c;
  // Styled cosmetic pens exist only one pixel wide.
  if (p->width > 1 && p->style >= PS_DASH && p->style <= PS_DASHDOTDOT) p->style = PS_SOLID;
  Register(p);
  return (HPEN)p;
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen((int)lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

// Cosmetic pens are forced to a width of 1. The bits outside the style mask are kept in flags,
// where GetObjectType and GetObjectW look for PS_GEOMETRIC.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles) {
  if (!lb) return nullptr;
  auto* p = new Pen();
  p->style = (int)(style & PS_STYLE_MASK);
  p->flags = style & ~PS_STYLE_MASK;
  p->width = (style & PS_TYPE_MASK) == PS_GEOMETRIC ? (int)width : 1;
  p->color = lb->lbStyle == BS_NULL ? 0 : lb->lbColor;
  // Runs after the style is set, because a null brush overrides whatever style was asked for.
  if (lb->lbStyle == BS_NULL) p->style = PS_NULL;
  // The dash lengths are copied, so the caller may free its array.
  if (p->style == PS_USERSTYLE && styles) p->user.assign(styles, styles + styleCount);
  Register(p);
  return (HPEN)p;
}

HBRUSH CreateSolidBrush(COLORREF c) {
  auto* b = new Brush();
  b->style = BS_SOLID;
  b->color = c;
  Register(b);
  return (HBRUSH)b;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF c) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto* b = new Brush();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = c;
  Register(b);
  return (HBRUSH)b;
}

// Copies the pixels into the brush, so the bitmap can be changed or deleted afterwards without
// affecting it.
HBRUSH CreatePatternBrush(HBITMAP hbmp) {
  Bitmap* bm = Get<Bitmap>(hbmp);
  if (!bm || bm->surf.width <= 0 || bm->surf.height <= 0) return nullptr;
  auto* b = new Brush();
  b->style = BS_PATTERN;
  b->patW = bm->surf.width;
  b->patH = bm->surf.height;
  b->patMono = bm->bpp == 1;
  b->pattern.resize((size_t)b->patW * b->patH);
  for (int y = 0; y < b->patH; ++y)
    for (int x = 0; x < b->patW; ++x) b->pattern[(size_t)y * b->patW + x] = bm->surf.At(x, y) & 0xFFFFFF;
  Register(b);
  return (HBRUSH)b;
}

HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  if (!packed) return nullptr;
  const auto* bi = static_cast<const BITMAPINFO*>(packed);
  const BITMAPINFOHEADER& h = bi->bmiHeader;
  // A biClrUsed of 0 means a full table for depths up to 8 bits, such as 16 entries at 4 bits, and
  // no table above that.
  int colors = h.biClrUsed ? (int)h.biClrUsed : (h.biBitCount <= 8 ? (1 << h.biBitCount) : 0);
  if (h.biCompression == BI_BITFIELDS) colors = 3;
  const uint8_t* bits = static_cast<const uint8_t*>(packed) + h.biSize + colors * 4;
  HBITMAP tmp = CreateDIBitmap(nullptr, &h, CBM_INIT, bits, bi, usage);
  if (!tmp) return nullptr;
  HBRUSH br = CreatePatternBrush(tmp);
  // The temporary bitmap can go at once, since the brush has its own copy of the pixels.
  DeleteObject(tmp);
  return br;
}

// lbHatch changes meaning with the style: a hatch number, a bitmap handle or a pointer to a packed
// DIB. In the last case the low word of lbColor carries the usage. BS_NULL returns the shared
// stock brush, not a new object.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return (HBRUSH)GetStockObject(NULL_BRUSH);
    case BS_HATCHED: return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush((HBITMAP)lb->lbHatch);
    case BS_DIBPATTERNPT: return CreateDIBPatternBrushPt((const void*)lb->lbHatch, lb->lbColor & 0xFFFF);
    default: return nullptr;
  }
}

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  auto* f = new Font();
  f->lf = *lf;
  // The caller's name may fill the whole array, so the terminator is forced.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  Register(f);
  return (HFONT)f;
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = (BYTE)italic;
  lf.lfUnderline = (BYTE)underline;
  lf.lfStrikeOut = (BYTE)strikeOut;
  lf.lfCharSet = (BYTE)charSet;
  lf.lfOutPrecision = (BYTE)outPrecision;
  lf.lfClipPrecision = (BYTE)clipPrecision;
  lf.lfQuality = (BYTE)quality;
  lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
  // A null face leaves the name empty. The zeroed structure supplies the terminator after a copied
  // name.
  if (face)
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&lf);
}

// Returns the number of bytes written, or the size needed when out is null. Pens, brushes and
// bitmaps give 0 if the buffer is too small, while a font is cut to the size given.
int GetObjectW(HGDIOBJ h, int size, LPVOID out) {
  Object* o = LookupAny(h);
  if (!o) return 0;
  switch (o->kind) {
    case kPen: {
      auto* p = static_cast<Pen*>(o);
      if (p->flags & PS_GEOMETRIC) {
        if (!out) return (int)sizeof(EXTLOGPEN);
        if (size < (int)sizeof(EXTLOGPEN)) return 0;
        EXTLOGPEN e{};
        e.elpPenStyle = (DWORD)p->style | p->flags;
        e.elpWidth = (DWORD)p->width;
        e.elpBrushStyle = BS_SOLID;
        e.elpColor = p->color;
        std::memcpy(out, &e, sizeof e);
        return (int)sizeof e;
      }
      if (!out) return (int)sizeof(LOGPEN);
      if (size < (int)sizeof(LOGPEN)) return 0;
      LOGPEN lp{(UINT)p->style, {p->width, 0}, p->color};
      std::memcpy(out, &lp, sizeof lp);
      return (int)sizeof lp;
    }
    case kBrush: {
      auto* b = static_cast<Brush*>(o);
      if (!out) return (int)sizeof(LOGBRUSH);
      if (size < (int)sizeof(LOGBRUSH)) return 0;
      LOGBRUSH lb{(UINT)b->style, b->color, (ULONG_PTR)b->hatch};
      std::memcpy(out, &lb, sizeof lb);
      return (int)sizeof lb;
    }
    case kFont: {
      auto* f = static_cast<Font*>(o);
      if (!out) return (int)sizeof(LOGFONTW);
      int n = std::min(size, (int)sizeof(LOGFONTW));
      std::memcpy(out, &f->lf, n);
      return n;
    }
    case kBitmap: {
      auto* b = static_cast<Bitmap*>(o);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->surf.width;
      bm.bmHeight = b->surf.height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = (WORD)b->bpp;
      // Gives the nominal row size, not that of the internal store. DIB rows are padded to 32 bits
      // and others to 16: 10 pixels at 1 bit make 4 bytes in a DIB and 2 otherwise.
      if (b->dib) {
        bm.bmWidthBytes = ((b->surf.width * b->bpp + 31) / 32) * 4;
        bm.bmBits = b->dibBits;
      } else {
        bm.bmWidthBytes = ((b->surf.width * b->bpp + 15) / 16) * 2;
      }
      if (!out) return b->dib ? (int)sizeof(DIBSECTION) : (int)sizeof(BITMAP);
      // A DIB section asked for with a smaller buffer falls through and gives just the BITMAP
      // part.
      if (b->dib && size >= (int)sizeof(DIBSECTION)) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = b->dibHeader;
        std::memcpy(out, &ds, sizeof ds);
        return (int)sizeof ds;
      }
      if (size < (int)sizeof(BITMAP)) return 0;
      std::memcpy(out, &bm, sizeof bm);
      return (int)sizeof bm;
    }
    case kRegion: return 0;
    default: return 0;
  }
}

}  // extern "C"
