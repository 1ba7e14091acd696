// The objects behind GDI handles. A handle is the address of its object;
// every handle passed in is checked against the table of live objects, so a
// stale or foreign handle fails instead of crashing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Rgn.h"
#include "tav/surface.h"
#include "win/gdi.h"

namespace tav::gdi {
using tav::Surface;

enum Kind { kPen = OBJ_PEN, kBrush = OBJ_BRUSH, kDC = OBJ_DC, kFont = OBJ_FONT, kBitmap = OBJ_BITMAP,
            kRegion = OBJ_REGION, kIcon = 100 };

struct Object {
  int kind;
  bool stock = false;
  int selected = 0;            // DCs (and saved states) that hold it selected
  bool deletePending = false;  // DeleteObject came while it was selected
  explicit Object(int k) : kind(k) {}
  virtual ~Object() = default;
};

// Live-object table.
void Register(Object* o);
void Unregister(Object* o);
// Selection bookkeeping: an object deleted while selected goes when released.
void Retain(const void* h);
void Release(const void* h);
Object* Lookup(const void* h, int kind);  // null when not live or of another kind
std::recursive_mutex& Lock();

template <class T>
T* Get(const void* h) {
  return static_cast<T*>(Lookup(h, T::kKind));
}

struct Region : Object {
  static constexpr int kKind = kRegion;
  Rgn rgn;
  Region() : Object(kRegion) {}
};

struct Pen : Object {
  static constexpr int kKind = kPen;
  int style = PS_SOLID;  // PS_STYLE_MASK part
  int width = 1;
  COLORREF color = 0;
  DWORD flags = 0;  // end cap, join, type
  std::vector<DWORD> user;
  bool dcPen = false;  // the DC_PEN stock object: colour from the DC
  Pen() : Object(kPen) {}
};

struct Bitmap;

struct Brush : Object {
  static constexpr int kKind = kBrush;
  int style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  // Pattern brushes keep their own copy of the pattern pixels.
  int patW = 0, patH = 0;
  bool patMono = false;
  std::vector<uint32_t> pattern;
  bool dcBrush = false;
  Brush() : Object(kBrush) {}
};

struct Font : Object {
  static constexpr int kKind = kFont;
  LOGFONTW lf{};
  Font() : Object(kFont) {}
};

struct DC;

struct Bitmap : Object {
  static constexpr int kKind = kBitmap;
  Surface surf;
  std::vector<uint32_t> store;  // pixels of a DDB
  int bpp = 32;                 // 1 or 32 (what GetObject reports)
  bool dib = false;
  bool topDown = false;
  BITMAPINFOHEADER dibHeader{};
  void* dibBits = nullptr;  // DIB section memory (owned)
  SIZE dimension{0, 0};
  DC* selectedIn = nullptr;
  Bitmap() : Object(kBitmap) {}
  ~Bitmap() override;
};

struct Icon : Object {
  static constexpr int kKind = kIcon;
  ICONINFO info{};  // owned copies of the bitmaps
  int w = 0, h = 0;
  Icon() : Object(kIcon) {}
  ~Icon() override;
};

// Everything SaveDC keeps.
struct DCState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int polyFill = ALTERNATE;
  int mapMode = MM_TEXT;
  int graphicsMode = GM_COMPATIBLE;
  POINT windowOrg{0, 0};
  POINT viewportOrg{0, 0};
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  POINT brushOrg{0, 0};
  POINT pos{0, 0};
  DWORD layout = 0;
  int charExtra = 0;
  COLORREF dcBrushColor = 0xFFFFFF;
  COLORREF dcPenColor = 0x000000;
  bool hasClip = false;
  Rgn clip;  // application clip, in device units
};

struct DC : Object {
  static constexpr int kKind = kDC;
  bool memory = false;
  Surface* target = nullptr;  // window surface (surface DCs)
  POINT origin{0, 0};         // device (0, 0) in the surface
  bool hasSysClip = false;
  Rgn sysClip;  // in surface pixels
  HWND owner = nullptr;
  DCState st;
  std::vector<DCState> saved;
  // Cached effective clip in surface pixels.
  bool clipDirty = true;
  Rgn effClip;
  const Surface* clipSurf = nullptr;
  int clipW = -1, clipH = -1;
  DC() : Object(kDC) {}

  Surface* Surf() const;
  const Rgn& Clip();  // effective clip in surface pixels
  void Dirty() { clipDirty = true; }
  // Logical to device.
  int Dx(int x) const { return x - st.windowOrg.x + st.viewportOrg.x; }
  int Dy(int y) const { return y - st.windowOrg.y + st.viewportOrg.y; }
  // Logical to surface pixels.
  int Sx(int x) const { return Dx(x) + origin.x; }
  int Sy(int y) const { return Dy(y) + origin.y; }
  bool Mono() const {
    Surface* s = Surf();
    return s && s->mono;
  }
};

// ---- pixels ----
inline uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColor(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
inline COLORREF Resolve(COLORREF c) {
  // PALETTERGB and PALETTEINDEX flags are meaningless without palettes.
  return c & 0x00FFFFFF;
}
// Nearest of black and white, for 1-bpp targets.
inline uint32_t MonoOf(uint32_t p) {
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r + g + b) >= 384 ? 0xFFFFFF : 0x000000;
}
// Applies a binary raster operation (R2_*) to pen P over destination D.
uint32_t Rop2(int rop2, uint32_t p, uint32_t d);
// Applies a ternary raster operation (the index byte of the ROP code).
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d);

// ---- DCs and objects ----
DC* GetDC(HDC h);
DC* NewDC(bool memory);
HBITMAP DefaultBitmap();  // the 1x1 monochrome bitmap of fresh memory DCs
Pen* CurrentPen(DC* dc);
Brush* CurrentBrush(DC* dc);
Font* CurrentFont(DC* dc);
Bitmap* NewBitmap(int w, int h, int bpp);

// Brush colour of a pixel at device (x, y), or false where the brush leaves
// the pixel alone (hatch gaps in transparent mode, hollow brushes).
struct BrushPainter {
  const Brush* b = nullptr;
  uint32_t fg = 0, bg = 0;  // solid colour / hatch foreground; hatch background or mono 1-bits
  uint32_t monoFg = 0, monoBg = 0;
  bool opaque = true;
  POINT org{0, 0};
  void Init(DC* dc, const Brush* brush);
  bool At(int dx, int dy, uint32_t& out) const;
  bool Solid() const { return b && (b->style == BS_SOLID); }
};

// Fills the pixels of surface row y from x1 to x2 (exclusive) inside the DC's
// clip with fn(x, pixel&).
template <class F>
void ForClippedSpan(DC* dc, int y, int x1, int x2, F&& fn) {
  if (x1 >= x2) return;
  Surface* s = dc->Surf();
  if (!s) return;
  const std::vector<int>* xs = dc->Clip().RowSpans(y);
  if (!xs) return;
  uint32_t* row = s->Row(y);
  for (size_t i = 0; i < xs->size(); i += 2) {
    int a = std::max(x1, (*xs)[i]), b = std::min(x2, (*xs)[i + 1]);
    for (int x = a; x < b; ++x) fn(x, row[x]);
  }
}

// Fills a set of surface spans with the current brush (with R2 mix mode copy)
// or with a given raster op (PatBlt semantics).
void FillSpanBrush(DC* dc, const BrushPainter& bp, int y, int x1, int x2, int rop2);
void FillRgnSurface(DC* dc, const Rgn& rgnSurface, const Brush* brush, int rop2);
void PutPixelRop2(DC* dc, int sx, int sy, uint32_t color, int rop2);

// Text (Text.cpp)
void TextShutdown();

}  // namespace tav::gdi
