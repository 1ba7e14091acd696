// Region and brush calls into the GDI area (see GdiShim.cpp).
#pragma once

#include "win/types.h"

namespace tav::user::gdi {
bool Available();
int RgnContains(HRGN rgn, int x, int y);  // -1 when there is no region or no GDI
void Delete(HGDIOBJ obj);
bool CopyRgn(HRGN dst, HRGN src);
bool RgnBox(HRGN rgn, RECT* box);
HBRUSH SolidBrush(COLORREF c);
// The font of a dialog template; null without the GDI.
HFONT DialogFont(LPCWSTR face, int pointSize, int weight, bool italic);
}  // namespace tav::user::gdi
