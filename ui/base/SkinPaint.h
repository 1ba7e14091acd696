// Pieces the skinned windows share: the outline regions of skin bitmaps,
// placing them in a window outline, and drawing one state of a button strip.
#pragma once

#include <afxwin.h>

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

}  // namespace rootwin
