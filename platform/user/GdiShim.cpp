// The few region and brush calls the window manager makes into the GDI,
// bound weakly so that the window manager works (without pixels) in a
// build where the GDI area is missing.
#include "GdiShim.h"

extern "C" {
BOOL PtInRegion(HRGN, int, int) __attribute__((weak));
int CombineRgn(HRGN, HRGN, HRGN, int) __attribute__((weak));
BOOL DeleteObject(HGDIOBJ) __attribute__((weak));
int GetRgnBox(HRGN, LPRECT) __attribute__((weak));
HRGN CreateRectRgn(int, int, int, int) __attribute__((weak));
int OffsetRgn(HRGN, int, int) __attribute__((weak));
HBRUSH CreateSolidBrush(COLORREF) __attribute__((weak));
HFONT CreateFontW(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCWSTR)
    __attribute__((weak));
}

namespace tav::user::gdi {

bool Available() { return PtInRegion != nullptr; }

int RgnContains(HRGN rgn, int x, int y) {
  if (!rgn || !PtInRegion) return -1;
  return PtInRegion(rgn, x, y) ? 1 : 0;
}

void Delete(HGDIOBJ obj) {
  if (obj && DeleteObject) DeleteObject(obj);
}

bool CopyRgn(HRGN dst, HRGN src) {
  if (!dst || !src || !CombineRgn) return false;
  return CombineRgn(dst, src, nullptr, 5 /* RGN_COPY */) != 0;
}

bool RgnBox(HRGN rgn, RECT* box) {
  if (!rgn || !GetRgnBox) return false;
  return GetRgnBox(rgn, box) != 0;
}

HBRUSH SolidBrush(COLORREF c) { return CreateSolidBrush ? CreateSolidBrush(c) : nullptr; }

HFONT DialogFont(LPCWSTR face, int pointSize, int weight, bool italic) {
  if (!CreateFontW || pointSize <= 0) return nullptr;
  // Points at 96 pixels per inch, as a character height.
  int h = -((pointSize * 96 + 36) / 72);
  return CreateFontW(h, 0, 0, 0, weight ? weight : 400, italic, 0, 0, 1 /* DEFAULT_CHARSET */, 0, 0, 0, 0, face);
}

}  // namespace tav::user::gdi
