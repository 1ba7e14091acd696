// Basic GDI+ types: status codes, geometry, colours, pixel formats, units
// and the start-up calls.
#pragma once

#include "../windows.h"

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;
// A plain INT and not an enum, so the compiler accepts any number as a format. BitmapData has a
// member of the same name and therefore writes the type with its namespace.
typedef INT PixelFormat;
typedef ULONG PROPID;

// Success is 0, so a status used as a condition is true on failure.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21,
};

// In GDI+ a point is 1/72 inch and a document unit 1/300 inch, so one inch is 72 points or 300
// document units.
enum Unit {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};

enum InterpolationMode {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

enum PixelOffsetMode {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

// SourceOver blends by the alpha of the source. SourceCopy overwrites the target, alpha included,
// so a transparent source pixel leaves a transparent pixel behind.
enum CompositingMode {
  CompositingModeSourceOver = 0,
  CompositingModeSourceCopy = 1,
};

enum CompositingQuality {
  CompositingQualityInvalid = -1,
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};

// For the tiling modes bit 1 mirrors alternate tiles in x and bit 2 in y, so 3 does both. Clamp is
// a value of its own and not a further bit; ImageAttributes starts with it.
enum WrapMode {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};

// There are eight distinct results: the lower two bits count clockwise quarter turns, and 4 adds a
// left-right mirror after the turn. Mirroring top to bottom equals a half turn plus a left-right
// mirror, so the other names are aliases. Rotate90FlipY is 90 + 180 = 270 degrees and FlipX, that
// is 3 + 4 = 7. Aliases share a value, so a switch cannot have a case for both names.
enum RotateFlipType {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
  RotateNoneFlipY = Rotate180FlipX,
  Rotate90FlipY = Rotate270FlipX,
  Rotate180FlipY = RotateNoneFlipX,
  Rotate270FlipY = Rotate90FlipX,
  RotateNoneFlipXY = Rotate180FlipNone,
  Rotate90FlipXY = Rotate270FlipNone,
  Rotate180FlipXY = RotateNoneFlipNone,
  Rotate270FlipXY = Rotate90FlipNone,
};

// ---- pixel formats ----
#define PixelFormatIndexed 0x00010000
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
// The colour channels are stored already multiplied by alpha. Red at alpha 0x80 is 0x80FF0000 in
// ARGB and 0x80800000 in PARGB, so the two layouts cannot be mixed without converting.
#define PixelFormatPAlpha 0x00080000
#define PixelFormatExtended 0x00100000
#define PixelFormatCanonical 0x00200000
// Both names are 0, so code that receives 0 cannot tell them apart.
#define PixelFormatUndefined 0
#define PixelFormatDontCare 0
// A format packs a running index in bits 0 to 7, the bits per pixel in bits 8 to 15 and the flags
// above from bit 16 up. PixelFormat24bppRGB is 8 | 0x1800 | 0x20000 = 0x21808. The helpers below
// rely on this layout, so a new format must keep it.
#define PixelFormat1bppIndexed (1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat4bppIndexed (2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat8bppIndexed (3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat16bppGrayScale (4 | (16 << 8) | PixelFormatExtended)
#define PixelFormat16bppRGB555 (5 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppRGB565 (6 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppARGB1555 (7 | (16 << 8) | PixelFormatAlpha | PixelFormatGDI)
#define PixelFormat24bppRGB (8 | (24 << 8) | PixelFormatGDI)
#define PixelFormat32bppRGB (9 | (32 << 8) | PixelFormatGDI)
#define PixelFormat32bppARGB (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical)
#define PixelFormat32bppPARGB (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI)
#define PixelFormat48bppRGB (12 | (48 << 8) | PixelFormatExtended)
#define PixelFormat64bppARGB (13 | (64 << 8) | PixelFormatAlpha | PixelFormatCanonical | PixelFormatExtended)
#define PixelFormat64bppPARGB (14 | (64 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatExtended)

// Bits, not bytes, per pixel. The mask cuts off the flags: 0x26200A (32bppARGB) shifted by 8 is
// 0x2620, which leaves 0x20 = 32. PixelFormatUndefined gives 0.
inline UINT GetPixelFormatSize(PixelFormat f) { return (f >> 8) & 0xFF; }
// The comparison with 0 turns the flag bit into 1, so the result can also be compared with TRUE.
inline BOOL IsIndexedPixelFormat(PixelFormat f) { return (f & PixelFormatIndexed) != 0; }
// True for premultiplied formats as well. 32bppRGB gives FALSE although its pixels have a fourth
// byte.
inline BOOL IsAlphaPixelFormat(PixelFormat f) { return (f & PixelFormatAlpha) != 0; }
// True for 32bppARGB and 64bppARGB among the formats above, and not for their premultiplied forms.
inline BOOL IsCanonicalPixelFormat(PixelFormat f) { return (f & PixelFormatCanonical) != 0; }

// ---- geometry ----
class Size {
 public:
  Size() : Width(0), Height(0) {}
  Size(INT w, INT h) : Width(w), Height(h) {}
  INT Width, Height;
};

class SizeF {
 public:
  SizeF() : Width(0), Height(0) {}
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
  REAL Width, Height;
};

class Point {
 public:
  Point() : X(0), Y(0) {}
  Point(INT x, INT y) : X(x), Y(y) {}
  INT X, Y;
};

class PointF {
 public:
  PointF() : X(0), Y(0) {}
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  REAL X, Y;
};

// Position and size, with right and bottom edges that lie just outside. X + Width and Y + Height
// are computed in INT, so the caller must keep both sums in its range.
class Rect {
 public:
  Rect() : X(0), Y(0), Width(0), Height(0) {}
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  // The first column past the rectangle: X = 10 and Width = 5 give 15, while the last column
  // inside is 14.
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  // Half-open in both directions, so two rectangles that share an edge do not both claim a point.
  // A width or height of 0 or less contains no point.
  BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  // Compares the four fields, so two empty rectangles at different places are not equal.
  BOOL Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  INT X, Y, Width, Height;
};

class RectF {
 public:
  RectF() : X(0), Y(0), Width(0), Height(0) {}
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  // The test is exact, with no tolerance: a width of 0.001 counts as an area.
  BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  REAL X, Y, Width, Height;
};

// ---- colours: 0xAARRGGBB ----
class Color {
 public:
  // The underlying type is fixed to ARGB because values such as 0xFFFFFFFF do not fit a signed
  // 32-bit integer. A name converts to a Color through the ARGB constructor.
  enum : ARGB {
    Black = 0xFF000000,
    White = 0xFFFFFFFF,
    // The colour channels are white although alpha is 0, so this differs from the value 0 of a
    // pixel in a new bitmap. Test GetAlpha() to learn whether a colour is transparent.
    Transparent = 0x00FFFFFF,
    Red = 0xFFFF0000,
    // Half intensity, as in the web colour names; the full green channel is Lime.
    Green = 0xFF008000,
    Lime = 0xFF00FF00,
    Blue = 0xFF0000FF,
    Yellow = 0xFFFFFF00,
    Gray = 0xFF808080,
    Magenta = 0xFFFF00FF,
  };
  enum { AlphaShift = 24, RedShift = 16, GreenShift = 8, BlueShift = 0 };

  // The default is opaque black and not transparent, which also holds for a default Color argument
  // such as that of ImageAttributes::SetWrapMode.
  Color() : Argb(Black) {}
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  // Takes the value as it is, alpha included: Color(0x00FF0000) is red with alpha 0 and so
  // invisible, while Color(255, 0, 0) is opaque. The constructor is not explicit, so a plain
  // number converts without notice.
  Color(ARGB argb) : Argb(argb) {}

  // The getters shift the channel to the bottom and let the cast to BYTE drop what is above it.
  // For 0x80FF0010, GetRed shifts to 0x80FF and keeps 0xFF.
  BYTE GetAlpha() const { return (BYTE)(Argb >> AlphaShift); }
  BYTE GetA() const { return GetAlpha(); }
  BYTE GetRed() const { return (BYTE)(Argb >> RedShift); }
  BYTE GetR() const { return GetRed(); }
  BYTE GetGreen() const { return (BYTE)(Argb >> GreenShift); }
  BYTE GetG() const { return GetGreen(); }
  BYTE GetBlue() const { return (BYTE)(Argb >> BlueShift); }
  BYTE GetB() const { return GetBlue(); }
  ARGB GetValue() const { return Argb; }
  void SetValue(ARGB argb) { Argb = argb; }
  // COLORREF keeps red in its lowest byte, the reverse of ARGB, so the channels are taken apart
  // and not copied: 0x000000FF becomes 0xFFFF0000. It has no alpha, so the result is opaque.
  void SetFromCOLORREF(COLORREF c) { Argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  // Alpha is dropped. A colour sent through COLORREF and back through SetFromCOLORREF comes out
  // opaque.
  COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }

  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Each byte is widened to ARGB before the shift. Otherwise it would be promoted to int, and an
    // alpha of 0x80 or more shifted by 24 would run into the sign bit. (0x80, 0xFF, 0, 0x10) gives
    // 0x80FF0010.
    return ((ARGB)a << AlphaShift) | ((ARGB)r << RedShift) | ((ARGB)g << GreenShift) | ((ARGB)b << BlueShift);
  }

 protected:
  ARGB Argb;
};

// ---- start-up ----
typedef void(WINAPI* DebugEventProc)(INT level, CHAR* message);
// The token filled in here belongs to the hook and goes back to NotificationUnhookProc; it is not
// the token of GdiplusStartup.
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef void(WINAPI* NotificationUnhookProc)(ULONG_PTR token);

struct GdiplusStartupInput {
  UINT32 GdiplusVersion;
  DebugEventProc DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;
  // With no arguments this fills in version 1 and leaves the rest off, so a default-constructed
  // object can go straight to GdiplusStartup.
  GdiplusStartupInput(DebugEventProc debug = nullptr, BOOL suppressBackgroundThread = FALSE,
                      BOOL suppressExternalCodecs = FALSE)
      : GdiplusVersion(1),
        DebugEventCallback(debug),
        SuppressBackgroundThread(suppressBackgroundThread),
        SuppressExternalCodecs(suppressExternalCodecs) {}
};

struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

// Start-ups count: GDI+ stays usable until every token is given back. Only
// version 1 is known (UnsupportedGdiplusVersion otherwise). With the
// background thread suppressed, output receives no-op hooks, as no thread
// is ever started here.
TAVAPI Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Pass the token that GdiplusStartup returned, once for each successful start-up. Destroy images
// and other GDI+ objects before the last one goes back; a static Bitmap would otherwise be
// destroyed too late.
TAVAPI void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus
