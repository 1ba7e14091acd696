// Pieces the skinned windows share: the outline regions of skin bitmaps,
// placing them in a window outline, and drawing one state of a button strip.
#pragma once

#include <afxwin.h>
#include <toolkit/BufferDC.h>

#include "drawing/ContourBitmap.h"

namespace rootwin {

// The skin's transparent colour.
constexpr COLORREF kSkinTransparent = RGB(255, 0, 255);

// The region of a skin bitmap's opaque pixels; null for a missing bitmap.
HRGN SkinOutline(CContourBitmap& bmp);
// A copy of src moved by (dx, dy); null for a null src.
HRGN MovedRegion(HRGN src, int dx, int dy);
// Adds part to out and deletes it; a null part adds nothing.
void AddRegion(HRGN out, HRGN part);

// Draws the normal, pressed or hover image of a strip that holds the three
// side by side, each width x height, at the rectangle's top-left corner.
void PaintButtonState(CDC* pDC, CContourBitmap& strip, const RECT& at, int width, int height, bool pressed,
                      bool hover);

// Cuts the client area out of a window DC's clip, so that a frame paint
// leaves it alone; gives the window's size.
CSize ExcludeClient(CWnd* wnd, CDC* winDC);

// Paints a skinned window's frame: paint(dc, width, height) draws into a
// buffer over the window DC with the client area cut out. False when the
// window has no window DC.
template <class Paint>
bool PaintFrame(CWnd* wnd, Paint paint) {
  CDC* winDC = wnd->GetWindowDC();
  if (!winDC) return false;
  const CSize frame = ExcludeClient(wnd, winDC);
  {
    CXTPBufferDC dc(winDC->GetSafeHdc(), CRect(0, 0, frame.cx, frame.cy));
    paint(dc, frame.cx, frame.cy);
  }
  ::SelectClipRgn(winDC->GetSafeHdc(), nullptr);
  wnd->ReleaseDC(winDC);
  return true;
}

// The caption band of the three pieces: the left one at (0, 0), the middle
// stretched from left to width - right at the given height, the right one at
// width - right.
void PaintCaptionBand(CDC* dc, CContourBitmap band[3], int left, int right, int height, int width);

// The left and right borders tiled down a window width wide from top over
// span pixels, in tiles of the left border's height; the last tile is cut.
void PaintSideBorders(CDC* dc, CContourBitmap& left, CContourBitmap& right, int top, int span, int width);

}  // namespace rootwin
