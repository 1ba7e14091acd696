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

void PaintCaptionBand(CDC* dc, CContourBitmap band[3], int left, int right, int height, int width) {
  band[0].Paint(dc, 0, 0);
  band[1].StretchPaint(dc, left, 0, width - right - left, height);
  band[2].Paint(dc, width - right, 0);
}

void PaintSideBorders(CDC* dc, CContourBitmap& left, CContourBitmap& right, int top, int span, int width) {
  const CSize side = left.GetSize();
  if (side.cy <= 0) return;
  const int n = span / side.cy, rest = span % side.cy;
  int y = top;
  for (int i = 0; i < n; ++i, y += side.cy) {
    left.Paint(dc, 0, y);
    right.Paint(dc, width - side.cx, y);
  }
  if (rest > 0) {
    left.SinglePaint(dc, 0, y, side.cx, rest, 0, 0);
    right.SinglePaint(dc, width - side.cx, y, right.GetSize().cx, rest, 0, 0);
  }
}

}  // namespace rootwin
