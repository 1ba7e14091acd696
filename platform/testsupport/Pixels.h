// Pixel helpers for tests of anything that draws: read a DC as a grid of
// characters, save it as a PNG, compare it with a reference PNG.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace tavtest {

// A w x h memory DC with a 32-bpp bitmap selected, filled with fill.
// Deleting it (or letting it go out of scope) frees both.
class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255));
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bmp_; }
  int width() const { return w_; }
  int height() const { return h_; }
  COLORREF at(int x, int y) const;  // device pixel, CLR_INVALID outside

 private:
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
  int w_, h_;
};

// The pixels of rows [top, bottom) and columns [left, right) of a DC's
// surface (device pixels, whatever the origins and the clip) as
// strings, one character per pixel: legend maps colours to characters,
// other colours show as '?'.
std::vector<std::string> Grid(HDC dc, RECT r, const std::map<COLORREF, char>& legend);
// The same for a whole canvas.
std::vector<std::string> Grid(const Canvas& c, const std::map<COLORREF, char>& legend);

// Saves what the DC shows as <root>/png/<name>.png (or under $TAV_PNG_DIR
// when set, to keep them) and returns the path.
std::string SavePng(HDC dc, const std::string& name);

// Number of pixels of the DC's surface that differ from the PNG file by more
// than tolerance in any channel; -1 when the file cannot be read or the
// sizes differ.
long ComparePng(HDC dc, const std::string& path, int tolerance = 0);

// The same for a window as it shows on its top-level surface (children
// included, its whole window rectangle); empty path / -1 for a window that
// has no pixels (message-only, or not yet painted).
std::string SaveWindowPng(HWND hwnd, const std::string& name);
long CompareWindowPng(HWND hwnd, const std::string& path, int tolerance = 0);

}  // namespace tavtest
