#include "CaptionLayout.h"

#include <utility>

namespace {
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

void CaptionLayout::Place(int W) {
  closeRect.left = W - closeWidth - 3;
  closeRect.top = (31 - closeHeight) / 2;
  closeRect.right = closeRect.left + closeWidth;
  closeRect.bottom = closeRect.top + closeHeight;
  minimizeRect.right = closeRect.left - buttonGap;
  minimizeRect.left = minimizeRect.right - minimizeWidth;
  minimizeRect.top = (31 - minimizeHeight) / 2;
  minimizeRect.bottom = minimizeRect.top + minimizeHeight;

  const int w = captionMiddleWidth;
  menuRects[0] = {7, 5, 77, 30};
  menuRects[1] = {w + 12, 5, w + 77, 30};
  int lastLeft = menuRects[1].left;
  if (!viewHidden) {
    menuRects[2] = {2 * w + 21, 5, 2 * w + 96, 30};
    lastLeft = menuRects[2].left;
  } else {
    menuRects[2] = {w + 12, 5, w + 12, 5};
  }
  int x7 = lastLeft + w + 8;
  if (!viewHidden && greek) x7 -= 5;
  menuRects[3] = {x7, 5, x7 + 60, 30};
}

int CaptionLayout::HitTest(POINT p, POINT origin, int T) const {
  RECT close;
  close.left = origin.x + closeRect.left - 6;
  close.right = close.left + closeWidth;
  // Vertically the boxes start where the buttons are drawn, so a skin of any
  // button height is hit where it is seen.
  close.top = T + closeRect.top;
  close.bottom = close.top + closeHeight;
  if (Inside(close, p)) return kCaptionClose;
  RECT minimize;
  minimize.right = close.left - buttonGap;
  minimize.left = minimize.right - minimizeWidth;
  minimize.top = T + minimizeRect.top;
  minimize.bottom = minimize.top + minimizeHeight;
  if (Inside(minimize, p)) return kCaptionMinimize;
  if (!menuVisible) return kCaptionNothing;
  int x = origin.x + menuRects[0].left - 6;
  for (int code = kCaptionMenuFile; code <= kCaptionMenuHelp; ++code) {
    if (code == kCaptionMenuView && viewHidden) continue;
    RECT box{x, T + 6, x + 60, T + 23};
    if (Inside(box, p)) return code;
    x = box.right + 5;
  }
  return kCaptionNothing;
}

void FrameCaptionLayout::Place(int WW) {
  auto place = [&](RECT& r, int x, int w, int h) { r = {x, (captionHeight - h) / 2, x + w, (captionHeight - h) / 2 + h}; };
  place(closeRect, WW - captionRightWidth - buttonGap - closeWidth, closeWidth, closeHeight);
  place(minimizeRect, closeRect.left - buttonGap - minimizeWidth, minimizeWidth, minimizeHeight);
  place(maximizeRect, minimizeRect.left - buttonGap - maximizeWidth, maximizeWidth, maximizeHeight);
}

int FrameCaptionLayout::HitTest(POINT p, POINT origin) const {
  const std::pair<const RECT*, int> boxes[] = {
      {&minimizeRect, kCaptionMinimize}, {&maximizeRect, kCaptionMaximize}, {&closeRect, kCaptionClose}};
  for (const auto& [r, code] : boxes) {
    RECT box = *r;
    ::OffsetRect(&box, origin.x, origin.y);
    if (Inside(box, p)) return code;
  }
  return kCaptionNothing;
}

CaptionClicks::Result CaptionClicks::MouseMove(int code) {
  Result r;
  if (code != m_nHover) {
    m_nHover = code;
    r.repaint = true;
  }
  return r;
}

CaptionClicks::Result CaptionClicks::ButtonDown(int code, bool doubleClick) {
  Result r;
  if (code == kCaptionNothing) return r;
  r.capture = true;
  m_nPressed = code;
  r.repaint = doubleClick || !IsCaptionMenuItem(code);
  return r;
}

CaptionClicks::Result CaptionClicks::ButtonUp(int code) {
  Result r;
  const int pressed = m_nPressed;
  if (pressed == kCaptionNothing) return r;
  if (!IsCaptionMenuItem(pressed)) m_nPressed = 0;
  m_nHover = 0;
  m_bRepaintPending = true;
  r.repaint = true;
  r.releaseCapture = true;
  if (code != pressed) return r;
  if (pressed == kCaptionMinimize) {
    r.startMinimizeTimer = minimizeVisible;
  } else if (pressed == kCaptionMaximize) {
    r.toggleMaximize = maximizeVisible;
  } else if (pressed == kCaptionClose) {
    r.sendClose = closeVisible;
  } else if (IsCaptionMenuItem(pressed)) {
    m_nPressed = pressed;
    r.trackMenu = pressed;
    r.runDefault = false;
  }
  return r;
}
