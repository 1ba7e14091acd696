// Device contexts: memory and surface DCs, their attributes, coordinate
// spaces, SaveDC/RestoreDC, clipping and SelectObject.
#include <algorithm>
#include <cstring>

#include "GdiInternal.h"

namespace tav::gdi {

// Turns HDC handles into live DC objects and manages what they draw into, their attributes and
// their clip. Calls that take an HDC look it up through GetDC first and return a failure value
// when it is not a live DC. Attributes sit in a DCState: SaveDC pushes a copy, RestoreDC brings
// one back, and each copy holds its own references on the pen, brush, font and bitmap. Changing
// the clip, the bitmap or the target marks the cached clip dirty, and DC::Clip rebuilds it on the
// next use.
DC* GetDC(HDC h) { return Get<DC>(h); }

// A memory DC draws into its selected bitmap, which is looked up on each call; a surface DC uses
// the target given at creation or by RetargetSurfaceDC. The result can be null, so callers check
// it.
Surface* DC::Surf() const {
  if (memory) {
    Bitmap* b = Get<Bitmap>(st.bitmap);
    return b ? &b->surf : nullptr;
  }
  return target;
}

// The cache is valid only for the same surface at the same size, so a ResizeSurface is noticed
// here without a call to Dirty. The returned reference is to the cached member, whose contents
// change at the next rebuild.
const Rgn& DC::Clip() {
  Surface* s = Surf();
  if (!clipDirty && s == clipSurf && (!s || (s->width == clipW && s->height == clipH))) return effClip;
  clipDirty = false;
  clipSurf = s;
  clipW = s ? s->width : -1;
  clipH = s ? s->height : -1;
  effClip = s ? Rgn::FromRect(0, 0, s->width, s->height) : Rgn();
  if (hasSysClip) effClip = effClip.And(sysClip);
  if (st.hasClip) {
    // st.clip is in device units and effClip in surface pixels, so a copy is shifted and the
    // stored clip stays as the application set it. With origin (10, 5), a clip of (0, 0)-(20, 20)
    // becomes (10, 5)-(30, 25).
    Rgn c = st.clip;
    c.Offset(origin.x, origin.y);
    effClip = effClip.And(c);
  }
  return effClip;
}

// Each DCState copy that is kept owns one reference per object. A new copy needs this call and a
// dropped one needs ReleaseState, or the selection counts drift.
static void RetainState(const DCState& s) {
  Retain(s.pen);
  Retain(s.brush);
  Retain(s.font);
  Retain(s.bitmap);
}

static void ReleaseState(const DCState& s) {
  Release(s.pen);
  Release(s.brush);
  Release(s.font);
  Release(s.bitmap);
}

// Overwrites dc->st without touching reference counts: the caller retains the new state and
// releases the old one. dc->memory must be set beforehand, because it decides whether a default
// bitmap is selected.
static void DefaultState(DC* dc) {
  DCState st;
  st.pen = (HPEN)GetStockObject(BLACK_PEN);
  st.brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  st.font = (HFONT)GetStockObject(SYSTEM_FONT);
  st.bitmap = dc->memory ? DefaultBitmap() : nullptr;
  dc->st = st;
}

DC* NewDC(bool memory) {
  auto* dc = new DC();
  dc->memory = memory;
  DefaultState(dc);
  RetainState(dc->st);
  if (memory) {
    if (Bitmap* b = Get<Bitmap>(dc->st.bitmap))
      if (!b->stock) b->selectedIn = dc;
  }
  Register(dc);
  return dc;
}

// A null or dead region handle means no system clip. The region is read in surface pixels, unlike
// the application clip, and its handle is not kept.
static void SetSysClip(DC* dc, HRGN clip) {
  Region* r = Get<Region>(clip);
  dc->hasSysClip = r != nullptr;
  dc->sysClip = r ? r->rgn : Rgn();
  dc->Dirty();
}

}  // namespace tav::gdi

using namespace tav::gdi;

namespace tav {

// Pixels are four bytes each, zero-filled, with rows packed at w * 4 bytes. Returns null for a
// negative size or when memory runs out.
Surface* CreateSurface(int w, int h) {
  if (w < 0 || h < 0) return nullptr;
  auto* s = new Surface();
  s->width = w;
  s->height = h;
  s->stride = (ptrdiff_t)w * 4;
  size_t bytes = (size_t)w * h * 4;
  // calloc may return null for zero bytes, which would look like a failure, so an empty surface
  // still gets a 4-byte buffer.
  s->bits = static_cast<uint8_t*>(calloc(bytes ? bytes : 4, 1));
  if (!s->bits) {
    delete s;
    return nullptr;
  }
  s->owned = true;
  return s;
}

// Keeps the top-left part that fits both sizes and zero-fills the rest: going from 100x80 to
// 60x120 copies 60 pixels from each of 80 rows. The Surface object stays at its address, so DCs
// can go on pointing at it, but pointers obtained from SurfacePixels become stale. On failure the
// old pixels are untouched.
bool ResizeSurface(Surface* s, int w, int h) {
  if (!s || w < 0 || h < 0 || !s->owned) return false;
  if (w == s->width && h == s->height) return true;
  size_t bytes = (size_t)w * h * 4;
  auto* nb = static_cast<uint8_t*>(calloc(bytes ? bytes : 4, 1));
  if (!nb) return false;
  int cw = std::min(w, s->width), ch = std::min(h, s->height);
  // Row() still depends on the old bits and stride while the destination uses the new width, so
  // the fields may change only after this copy.
  for (int y = 0; y < ch; ++y) std::memcpy(nb + (size_t)y * w * 4, s->Row(y), (size_t)cw * 4);
  free(s->bits);
  s->bits = nb;
  s->width = w;
  s->height = h;
  s->stride = (ptrdiff_t)w * 4;
  // DCs on this surface recompute their clip against the new size.
  std::lock_guard<std::recursive_mutex> g(Lock());
  return true;
}

// Frees the pixels only if the surface owns them. DCs keep a plain pointer to their target, so
// they have to be deleted or retargeted first.
void DestroySurface(Surface* s) {
  if (!s) return;
  if (s->owned) free(s->bits);
  delete s;
}

uint32_t* SurfacePixels(Surface* s) { return s ? reinterpret_cast<uint32_t*>(s->bits) : nullptr; }
ptrdiff_t SurfaceStride(const Surface* s) { return s ? s->stride : 0; }

// The DC borrows the surface: DeleteDC leaves it alone, and it must outlive the DC's use of it.
HDC CreateSurfaceDC(Surface* s, POINT origin, HRGN clip, HWND owner) {
  if (!s) return nullptr;
  DC* dc = NewDC(false);
  dc->target = s;
  dc->origin = origin;
  dc->owner = owner;
  SetSysClip(dc, clip);
  return (HDC)dc;
}

// Moves the DC to another surface while its attributes, selected objects and saved states stay.
// Memory DCs are refused because their surface comes from the selected bitmap.
BOOL RetargetSurfaceDC(HDC hdc, Surface* s, POINT origin, HRGN clip) {
  DC* dc = GetDC(hdc);
  if (!dc || dc->memory || !s) return FALSE;
  dc->target = s;
  dc->origin = origin;
  SetSysClip(dc, clip);
  return TRUE;
}

// Drops all saved states and returns the attributes to their defaults, which also removes the
// application clip. Target, origin, owner and system clip remain.
BOOL ResetSurfaceDC(HDC hdc) {
  DC* dc = GetDC(hdc);
  if (!dc || dc->memory) return FALSE;
  for (auto& s : dc->saved) ReleaseState(s);
  dc->saved.clear();
  DCState old = dc->st;
  DefaultState(dc);
  // The new references are taken before the old ones go, so an object present in both states never
  // drops to zero in between.
  RetainState(dc->st);
  ReleaseState(old);
  dc->Dirty();
  return TRUE;
}

HWND SurfaceDCOwner(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->owner : nullptr;
}

Surface* SurfaceOfDC(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->Surf() : nullptr;
}

Surface* SurfaceOfBitmap(HBITMAP h) {
  Bitmap* b = Get<Bitmap>(h);
  return b ? &b->surf : nullptr;
}

POINT SurfaceDCOrigin(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->origin : POINT{0, 0};
}

bool SaveDCPng(HDC hdc, const std::string& path) {
  Surface* s = SurfaceOfDC(hdc);
  return s && SaveSurfacePng(s, path, false);
}

}  // namespace tav

extern "C" {

// A null HDC is accepted, but any other handle must be live. The reference DC is only checked: the
// new DC starts with the default bitmap, so callers select their own before drawing.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !GetDC(hdc)) return nullptr;
  return (HDC)NewDC(true);
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* init) {
  // Only the display exists; a display DC without a window surface draws into
  // a memory DC of the screen's format.
  return (HDC)NewDC(true);
}

BOOL DeleteDC(HDC hdc) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  // selectedIn is a plain pointer back to the DC, so it has to be cleared before the DC is freed.
  if (Bitmap* b = Get<Bitmap>(dc->st.bitmap))
    if (b->selectedIn == dc) b->selectedIn = nullptr;
  for (auto& s : dc->saved) {
    if (Bitmap* b = Get<Bitmap>(s.bitmap))
      if (b->selectedIn == dc) b->selectedIn = nullptr;
    ReleaseState(s);
  }
  // The state is copied out because its references are released only after the DC has been
  // deleted.
  DCState st = dc->st;
  Unregister(dc);
  delete dc;
  ReleaseState(st);
  return TRUE;
}

// The kind of the handle decides which slot is replaced. A region is the exception: it sets the
// clip, and the return value is then a region complexity code, not the previous object.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !h) return nullptr;
  if (Get<Region>(h)) {
    int r = SelectClipRgn(hdc, (HRGN)h);
    return (HGDIOBJ)(intptr_t)r;
  }
  HGDIOBJ old = nullptr;
  if (Get<Pen>(h)) {
    old = dc->st.pen;
    dc->st.pen = (HPEN)h;
  } else if (Get<Brush>(h)) {
    old = dc->st.brush;
    dc->st.brush = (HBRUSH)h;
  } else if (Get<Font>(h)) {
    old = dc->st.font;
    dc->st.font = (HFONT)h;
  } else if (Bitmap* b = Get<Bitmap>(h)) {
    // Surf() ignores st.bitmap for a surface DC, so selecting a bitmap there is refused.
    if (!dc->memory) return nullptr;
    // One DC at a time; the shared default bitmap is everyone's.
    if (!b->stock && b->selectedIn && b->selectedIn != dc) return nullptr;
    old = dc->st.bitmap;
    if (old == h) return old;
    if (Bitmap* ob = Get<Bitmap>(old))
      if (ob->selectedIn == dc) ob->selectedIn = nullptr;
    if (!b->stock) b->selectedIn = dc;
    dc->st.bitmap = (HBITMAP)h;
    // Only a new bitmap changes the surface behind the DC; pens, brushes and fonts leave the
    // cached clip valid.
    dc->Dirty();
  } else {
    return nullptr;
  }
  // Retain comes first so that reselecting the current pen takes its count from 1 to 2 and back to
  // 1. The other order would pass through 0, where an object with a pending delete goes away.
  Retain(h);
  Release(old);
  return old;
}

// The current state stays in force; the extra references belong to the pushed copy. The result is
// the new depth, 1 for the first save, and is the number RestoreDC accepts.
int SaveDC(HDC hdc) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  RetainState(dc->st);
  return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int saved) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  int n = (int)dc->saved.size();
  // Negative numbers count back from the latest save. With three saved states, -1 becomes 3, -3
  // becomes 1, and -4 becomes 0 and is rejected below.
  if (saved < 0) saved = n + 1 + saved;
  if (saved <= 0 || saved > n) return FALSE;
  DCState old = dc->st;
  dc->st = dc->saved[saved - 1];
  // States saved after the restored one are discarded. Restoring 1 of 3 releases slots 1 and 2,
  // then the resize empties the stack; slot 0 is not released here.
  for (int i = saved; i < n; ++i) ReleaseState(dc->saved[i]);
  dc->saved.resize(saved - 1);
  // Must run before ReleaseState(old), which can destroy the old bitmap if its deletion was
  // pending.
  if (dc->memory && old.bitmap != dc->st.bitmap) {
    if (Bitmap* b = Get<Bitmap>(old.bitmap))
      if (b->selectedIn == dc) b->selectedIn = nullptr;
    if (Bitmap* b = Get<Bitmap>(dc->st.bitmap))
      if (!b->stock) b->selectedIn = dc;
  }
  // The restored state's references move from the saved slot to the DC.
  ReleaseState(old);
  dc->Dirty();
  return TRUE;
}

// A memory DC reports a fixed 1024x768 screen whatever bitmap it holds, while a surface DC reports
// its surface's size. An unknown index gives 0, the same as a dead handle.
int GetDeviceCaps(HDC hdc, int index) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  Surface* s = dc->Surf();
  bool mono = s && s->mono;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: case DESKTOPHORZRES: return dc->memory ? 1024 : (s ? s->width : 0);
    case VERTRES: case DESKTOPVERTRES: return dc->memory ? 768 : (s ? s->height : 0);
    // Millimetres that agree with the fixed screen and 96 pixels per inch: 1024 / 96 * 25.4 is
    // about 271, and 768 / 96 * 25.4 about 203. Change these values together.
    case HORZSIZE: return 271;
    case VERTSIZE: return 203;
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return mono ? 2 : -1;
    case NUMBRUSHES: case NUMPENS: return -1;
    case ASPECTX: case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case SIZEPALETTE: case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA;
    case VREFRESH: return 60;
    default: return 0;
  }
}

int SetMapMode(HDC hdc, int mode) {
  DC* dc = GetDC(hdc);
  // Valid modes start at MM_TEXT, which is 1, so a return of 0 can only mean failure.
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  // Only MM_TEXT is drawn; the others are kept so that callers can copy them.
  dc->st.mapMode = mode;
  return old;
}

int GetMapMode(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->st.mapMode : 0;
}

// Defines a setter and a getter for one point of DCState, so SaveDC covers it. The setters need
// not mark the clip dirty: it is stored in device units, which a later change of origin does not
// move.
#define POINT_SETTER(Name, field)                          \
  BOOL Set##Name(HDC hdc, int x, int y, LPPOINT old) {     \
    DC* dc = GetDC(hdc);                                   \
    if (!dc) return FALSE;                                 \
    if (old) *old = dc->st.field;                          \
    dc->st.field = POINT{x, y};                            \
    return TRUE;                                           \
  }                                                        \
  BOOL Get##Name(HDC hdc, LPPOINT pt) {                    \
    DC* dc = GetDC(hdc);                                   \
    if (!dc || !pt) return FALSE;                          \
    *pt = dc->st.field;                                    \
    return TRUE;                                           \
  }
POINT_SETTER(WindowOrgEx, windowOrg)
POINT_SETTER(ViewportOrgEx, viewportOrg)
POINT_SETTER(BrushOrgEx, brushOrg)
#undef POINT_SETTER

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.windowOrg;
  dc->st.windowOrg.x += dx;
  dc->st.windowOrg.y += dy;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportOrg;
  dc->st.viewportOrg.x += dx;
  dc->st.viewportOrg.y += dy;
  return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.windowExt;
  // In the other mapping modes the extents stay as they are and the call still succeeds.
  if (dc->st.mapMode == MM_ISOTROPIC || dc->st.mapMode == MM_ANISOTROPIC) dc->st.windowExt = SIZE{x, y};
  return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE size) {
  DC* dc = GetDC(hdc);
  if (!dc || !size) return FALSE;
  *size = dc->st.windowExt;
  return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.viewportExt;
  if (dc->st.mapMode == MM_ISOTROPIC || dc->st.mapMode == MM_ANISOTROPIC) dc->st.viewportExt = SIZE{x, y};
  return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE size) {
  DC* dc = GetDC(hdc);
  if (!dc || !size) return FALSE;
  *size = dc->st.viewportExt;
  return TRUE;
}

// Converts in place to device units, without the DC's origin in the surface. With windowOrg.x 10
// and viewportOrg.x 3, a logical 15 becomes 8. A null array is accepted only with a count of 0.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = GetDC(hdc);
  if (!dc || (!pts && count)) return FALSE;
  for (int i = 0; i < count; ++i) {
    pts[i].x = dc->Dx(pts[i].x);
    pts[i].y = dc->Dy(pts[i].y);
  }
  return TRUE;
}

// Exact inverse of LPtoDP: with the same origins, 8 - 3 + 10 gives 15 again. A change to Dx or Dy
// has to be mirrored here.
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = GetDC(hdc);
  if (!dc || (!pts && count)) return FALSE;
  for (int i = 0; i < count; ++i) {
    pts[i].x = pts[i].x - dc->st.viewportOrg.x + dc->st.windowOrg.x;
    pts[i].y = pts[i].y - dc->st.viewportOrg.y + dc->st.windowOrg.y;
  }
  return TRUE;
}

BOOL GetDCOrgEx(HDC hdc, LPPOINT pt) {
  DC* dc = GetDC(hdc);
  if (!dc || !pt) return FALSE;
  *pt = dc->origin;
  return TRUE;
}

DWORD SetLayout(HDC hdc, DWORD layout) {
  DC* dc = GetDC(hdc);
  // 0 is the default layout and so a valid old value, which is why failure is GDI_ERROR.
  if (!dc) return GDI_ERROR;
  DWORD old = dc->st.layout;
  dc->st.layout = layout;
  return old;
}

DWORD GetLayout(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->st.layout : GDI_ERROR;
}

// Values are stored without a range check. A dead handle gives 0, which for text alignment and
// character spacing is also the default, so it does not prove failure there.
#define INT_ATTR(Set, Get, field, type)           \
  type Set(HDC hdc, type v) {                     \
    DC* dc = GetDC(hdc);                          \
    if (!dc) return 0;                            \
    type old = (type)dc->st.field;                \
    dc->st.field = v;                             \
    return old;                                   \
  }                                               \
  type Get(HDC hdc) {                             \
    DC* dc = GetDC(hdc);                          \
    return dc ? (type)dc->st.field : 0;           \
  }
INT_ATTR(SetROP2, GetROP2, rop2, int)
INT_ATTR(SetStretchBltMode, GetStretchBltMode, stretchMode, int)
INT_ATTR(SetTextAlign, GetTextAlign, textAlign, UINT)
INT_ATTR(SetPolyFillMode, GetPolyFillMode, polyFill, int)
INT_ATTR(SetTextCharacterExtra, GetTextCharacterExtra, charExtra, int)
INT_ATTR(SetGraphicsMode, GetGraphicsMode, graphicsMode, int)
#undef INT_ATTR

int SetBkMode(HDC hdc, int mode) {
  DC* dc = GetDC(hdc);
  // Unlike the INT_ATTR setters, this one rejects unknown values and leaves the old mode in place.
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = dc->st.bkMode;
  dc->st.bkMode = mode;
  return old;
}

int GetBkMode(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->st.bkMode : 0;
}

// Failure is CLR_INVALID because 0 is black. The colour is stored as passed, including any palette
// flag bits.
#define COLOR_ATTR(Set, Get, field)               \
  COLORREF Set(HDC hdc, COLORREF c) {             \
    DC* dc = GetDC(hdc);                          \
    if (!dc) return CLR_INVALID;                  \
    COLORREF old = dc->st.field;                  \
    dc->st.field = c;                             \
    return old;                                   \
  }                                               \
  COLORREF Get(HDC hdc) {                         \
    DC* dc = GetDC(hdc);                          \
    return dc ? dc->st.field : CLR_INVALID;       \
  }
COLOR_ATTR(SetTextColor, GetTextColor, textColor)
COLOR_ATTR(SetBkColor, GetBkColor, bkColor)
COLOR_ATTR(SetDCBrushColor, GetDCBrushColor, dcBrushColor)
COLOR_ATTR(SetDCPenColor, GetDCPenColor, dcPenColor)
#undef COLOR_ATTR

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
  DC* dc = GetDC(hdc);
  if (!dc) return CLR_INVALID;
  c = Resolve(c);
  // On a monochrome surface the channel sum decides, with 384 as the first white value: RGB(200,
  // 100, 100) sums to 400 and gives white, RGB(128, 127, 128) sums to 383 and gives black.
  return dc->Mono() ? ToColor(MonoOf(ToPixel(c))) : c;
}

BOOL GdiFlush() { return TRUE; }

// ---- clipping ----

static int ClipResult(DC* dc) { return dc->Clip().Complexity(); }

// The region is taken in device units, so window and viewport origins do not apply to it. The
// return value describes the effective clip, after surface bounds and system clip, and can differ
// from the complexity of the region passed in.
int ExtSelectClipRgn(HDC hdc, HRGN h, int mode) {
  DC* dc = GetDC(hdc);
  if (!dc) return ERROR;
  Region* r = Get<Region>(h);
  if (!r) {
    // A null region is meaningful only with RGN_COPY, where it removes the application clip; the
    // system clip still applies.
    if (mode != RGN_COPY) return ERROR;
    dc->st.hasClip = false;
    dc->st.clip = Rgn();
    dc->Dirty();
    return ClipResult(dc);
  }
  if (mode == RGN_COPY || !dc->st.hasClip) {
    if (!dc->st.hasClip && mode != RGN_COPY) {
      // Without a clip the DC's whole surface counts as the current one.
      Surface* s = dc->Surf();
      // These are the surface bounds in device units: a 100x50 surface with origin (10, 5) gives
      // (-10, -5)-(90, 45).
      Rgn all = s ? Rgn::FromRect(-dc->origin.x, -dc->origin.y, s->width - dc->origin.x,
                                  s->height - dc->origin.y)
                  : Rgn();
      dc->st.clip = Rgn::Combine(all, r->rgn, mode);
    } else {
      dc->st.clip = r->rgn;
    }
  } else {
    dc->st.clip = Rgn::Combine(dc->st.clip, r->rgn, mode);
  }
  dc->st.hasClip = true;
  dc->Dirty();
  return ClipResult(dc);
}

int SelectClipRgn(HDC hdc, HRGN h) { return ExtSelectClipRgn(hdc, h, RGN_COPY); }

// The rectangle calls take logical coordinates, so they are converted here to the device units of
// st.clip.
static Rgn DeviceRect(DC* dc, int l, int t, int r, int b) {
  return Rgn::FromRect(dc->Dx(l), dc->Dy(t), dc->Dx(r), dc->Dy(b));
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DC* dc = GetDC(hdc);
  if (!dc) return ERROR;
  Rgn rc = DeviceRect(dc, l, t, r, b);
  // Without a clip the rectangle alone is enough, since Clip() intersects it with the surface
  // bounds anyway.
  dc->st.clip = dc->st.hasClip ? dc->st.clip.And(rc) : rc;
  dc->st.hasClip = true;
  dc->Dirty();
  return ClipResult(dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
  DC* dc = GetDC(hdc);
  if (!dc) return ERROR;
  Rgn rc = DeviceRect(dc, l, t, r, b);
  // A difference needs something to subtract from, so the surface bounds serve as the starting
  // clip. On a 100x50 surface with origin (0, 0), excluding (0, 0)-(100, 10) leaves (0, 10)-(100,
  // 50).
  if (!dc->st.hasClip) {
    Surface* s = dc->Surf();
    dc->st.clip = s ? Rgn::FromRect(-dc->origin.x, -dc->origin.y, s->width - dc->origin.x, s->height - dc->origin.y)
                    : Rgn();
  }
  dc->st.clip = dc->st.clip.Diff(rc);
  dc->st.hasClip = true;
  dc->Dirty();
  return ClipResult(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DC* dc = GetDC(hdc);
  if (!dc) return ERROR;
  if (dc->st.hasClip) dc->st.clip.Offset(dx, dy);
  dc->Dirty();
  return ClipResult(dc);
}

int GetClipBox(HDC hdc, LPRECT r) {
  DC* dc = GetDC(hdc);
  if (!dc || !r) return ERROR;
  const Rgn& c = dc->Clip();
  RECT b = c.Box();
  // Surface pixels to logical units.
  int ox = dc->origin.x + dc->st.viewportOrg.x - dc->st.windowOrg.x;
  // Undoes Sx and Sy: with origin 10, viewportOrg 3 and windowOrg 0, surface coordinate 13 maps
  // back to 0. An empty clip skips the shift so that it reports plain zeros.
  int oy = dc->origin.y + dc->st.viewportOrg.y - dc->st.windowOrg.y;
  if (c.Empty()) b = RECT{0, 0, 0, 0};
  else OffsetRect(&b, -ox, -oy);
  *r = b;
  return c.Complexity();
}

// Gives the application clip in device units, not the effective one. A result of 0 means there is
// none and leaves h untouched; -1 means a bad handle.
int GetClipRgn(HDC hdc, HRGN h) {
  DC* dc = GetDC(hdc);
  Region* r = Get<Region>(h);
  if (!dc || !r) return -1;
  if (!dc->st.hasClip) return 0;
  r->rgn = dc->st.clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DC* dc = GetDC(hdc);
  if (!dc) return -1;
  return dc->Clip().Contains(dc->Sx(x), dc->Sy(y));
}

BOOL RectVisible(HDC hdc, const RECT* r) {
  DC* dc = GetDC(hdc);
  if (!dc || !r) return FALSE;
  RECT s{dc->Sx(r->left), dc->Sy(r->top), dc->Sx(r->right), dc->Sy(r->bottom)};
  // Callers may pass reversed edges, so they are put in order before the test: (30, 0)-(10, 20)
  // becomes (10, 0)-(30, 20).
  if (s.left > s.right) std::swap(s.left, s.right);
  if (s.top > s.bottom) std::swap(s.top, s.bottom);
  return dc->Clip().Intersects(s);
}

}  // extern "C"
