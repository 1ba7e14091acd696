#include "SkinPaint.h"

namespace rootwin {

HRGN SkinOutline(CContourBitmap& bmp) {
  return bmp.GetSafeHandle() ? bmp.CreateRegion(kSkinTransparent) : nullptr;
}

HRGN MovedRegion(HRGN src, int dx, int dy) {
  if (!src) return nullptr;
  HRGN r = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(r, src, nullptr, RGN_COPY);
  ::OffsetRgn(r, dx, dy);
  return r;
}

void AddRegion(HRGN out, HRGN part) {
  if (!part) return;
  ::CombineRgn(out, out, part, RGN_OR);
  ::DeleteObject(part);
}

void PaintButtonState(CDC* pDC, CContourBitmap& strip, const RECT& at, int width, int height, bool pressed,
                      bool hover) {
  const int image = pressed ? 1 : hover ? 2 : 0;
  strip.TransparentPaint(pDC, at.left, at.top, width, height, image * width, 0, width, height, kSkinTransparent);
}

CSize ExcludeClient(CWnd* wnd, CDC* winDC) {
  CRect wr;
  wnd->GetWindowRect(&wr);
  CRect client;
  wnd->GetClientRect(&client);
  POINT origin{0, 0};
  ::ClientToScreen(wnd->GetSafeHwnd(), &origin);
  client.OffsetRect(origin.x - wr.left, origin.y - wr.top);
  winDC->ExcludeClipRect(&client);
  return wr.Size();
}

}  // namespace rootwin
