// Pixel surfaces and the device contexts that draw into them. Internal to the
// platform: the window manager keeps one surface per top-level window, hands
// out DCs on it (GetDC, BeginPaint) at a window's origin and clipped to its
// visible region, and the display back ends show or save the surfaces.
#pragma once

#include "../win/types.h"

#include <cstdint>
#include <string>

namespace tav {

// 32 bits per pixel, 0xAARRGGBB in native order (bytes B, G, R, A), rows top
// down. GDI drawing writes alpha 0, as Windows does on 32-bpp surfaces; only
// AlphaBlend sources and layered-window pictures carry real alpha.
struct Surface {
  int width = 0;
  int height = 0;
  ptrdiff_t stride = 0;     // bytes from one row to the next (negative for a bottom-up DIB view)
  uint8_t* bits = nullptr;  // row 0, the top row
  bool owned = false;       // bits belong to the surface
  bool mono = false;        // a 1-bpp bitmap: every pixel is 0x000000 or 0xFFFFFF

  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(bits + y * stride); }
  uint32_t& At(int x, int y) const { return Row(y)[x]; }
};

// A new surface of w x h pixels, all 0 (black, alpha 0). Null when w or h is
// negative or the memory cannot be had; a 0 x 0 surface is valid.
TAVAPI Surface* CreateSurface(int w, int h);
// Changes the size; the pixels that stay inside keep their values, new ones are 0.
TAVAPI bool ResizeSurface(Surface* s, int w, int h);
TAVAPI void DestroySurface(Surface* s);
TAVAPI uint32_t* SurfacePixels(Surface* s);
TAVAPI ptrdiff_t SurfaceStride(const Surface* s);
// Writes the surface as an 8-bit RGBA PNG; with keepAlpha false the picture
// is opaque (how a window looks on screen).
TAVAPI bool SaveSurfacePng(const Surface* s, const std::string& path, bool keepAlpha = false);
// Loads a PNG file into a new surface (alpha kept as stored); null on failure.
TAVAPI Surface* LoadSurfacePng(const std::string& path);

// A DC that draws into s. Its device point (0, 0) is the surface pixel
// origin; it draws only inside clip, a region in surface pixels (null: the
// whole surface). The region is copied; the caller keeps its own. owner is
// what WindowFromDC reports. Delete the DC with DeleteDC.
TAVAPI HDC CreateSurfaceDC(Surface* s, POINT origin, HRGN clip, HWND owner = nullptr);
// Points an existing surface DC elsewhere, keeping its selected objects and
// attributes (the window manager's cached DCs).
TAVAPI BOOL RetargetSurfaceDC(HDC hdc, Surface* s, POINT origin, HRGN clip);
// Resets a surface DC to the defaults of a fresh DC (objects, colours,
// origins, clip), as GetDC hands out.
TAVAPI BOOL ResetSurfaceDC(HDC hdc);
// The window a surface DC was made for (null for memory DCs).
TAVAPI HWND SurfaceDCOwner(HDC hdc);
// The surface a DC draws into: the window surface, or the pixels of the
// bitmap selected into a memory DC. Null for an invalid DC.
TAVAPI Surface* SurfaceOfDC(HDC hdc);
// The surface of a bitmap's pixels (32-bpp view; 1-bpp bitmaps hold
// 0x000000/0xFFFFFF pixels). Null for an invalid bitmap.
TAVAPI Surface* SurfaceOfBitmap(HBITMAP bmp);
// The device origin of a DC inside its surface.
TAVAPI POINT SurfaceDCOrigin(HDC hdc);

// Saves what a DC shows (its whole surface, or the selected bitmap of a
// memory DC) as a PNG; for tests and screenshots.
TAVAPI bool SaveDCPng(HDC hdc, const std::string& path);

}  // namespace tav
