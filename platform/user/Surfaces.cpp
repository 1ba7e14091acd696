// Window surfaces: one pixel surface per top-level window, the DCs that draw
// into it for the window and its children, layered pictures, and the screen
// as the headless display composes it.
#include "Internal.h"
#include "tav/user.h"

#include <algorithm>
#include <unordered_map>

namespace tav::user {

namespace {

struct DcRecord {
  HWND hwnd;
  HWND top;
  RECT area;  // surface pixels
};

std::unordered_map<HDC, DcRecord>& Dcs() {
  static auto* m = new std::unordered_map<HDC, DcRecord>;
  return *m;
}

Surface*& ScreenSurface() {
  static Surface* s = nullptr;
  return s;
}

// The surface of a top-level window, sized to its window rectangle (lock held).
Surface* EnsureSurface(Window* top) {
  int cx = std::max<int>(0, top->rcWindow.right - top->rcWindow.left);
  int cy = std::max<int>(0, top->rcWindow.bottom - top->rcWindow.top);
  if (!top->surface) {
    top->surface = CreateSurface(cx, cy);
  } else if (top->surface->width != cx || top->surface->height != cy) {
    ResizeSurface(top->surface, cx, cy);
  }
  return top->surface;
}

// r (in the coordinates of w's parent, or of the screen for a top-level
// window) in the pixels of the top-level surface.
RECT InTopPixels(Window* w, RECT r) {
  for (Window* p = w->parent; p; p = p->parent) {
    if (!p->parent) {
      // p is the top-level window: its client origin within its window.
      OffsetRect(&r, p->rcClient.left - p->rcWindow.left, p->rcClient.top - p->rcWindow.top);
      return r;
    }
    OffsetRect(&r, p->rcClient.left, p->rcClient.top);
  }
  OffsetRect(&r, -w->rcWindow.left, -w->rcWindow.top);  // w is top-level
  return r;
}

// Rectangles to remove from a DC's clip: visible siblings above w (and above
// each ancestor) that clip siblings, and w's visible children for client DCs
// of WS_CLIPCHILDREN windows.
void Exclusions(Window* w, bool window, std::vector<RECT>& out) {
  if (!window && (w->style & WS_CLIPCHILDREN))
    for (Window* c : w->children)
      if (c->style & WS_VISIBLE) out.push_back(InTopPixels(c, c->rcWindow));
  for (Window* a = w; a->parent; a = a->parent) {
    if (!(a->style & WS_CLIPSIBLINGS)) continue;
    for (Window* s : a->parent->children) {
      if (s == a) break;  // children are kept topmost first
      if (s->style & WS_VISIBLE) out.push_back(InTopPixels(s, s->rcWindow));
    }
  }
}

}  // namespace

HDC MakeWindowDC(HWND hwnd, bool window, const RECT* extra) {
  Surface* surface = nullptr;
  RECT area{}, bound{};
  std::vector<RECT> cut;
  HRGN topRgn = nullptr;
  HWND top = nullptr;
  {
    Guard g(Lock());
    if (!hwnd) {
      SIZE s = tav::Display().ScreenSize();
      if (!ScreenSurface()) ScreenSurface() = CreateSurface(s.cx, s.cy);
      surface = ScreenSurface();
      area = bound = {0, 0, s.cx, s.cy};
    } else {
      Window* w = GetOrFail(hwnd);
      if (!w) return nullptr;
      Window* t = w;
      while (t->parent) t = t->parent;
      top = t->hwnd;
      surface = t->messageOnly ? nullptr : EnsureSurface(t);
      if (!surface) return nullptr;
      RECT r = w->rcWindow;
      if (!window) r = w->rcClient;
      area = InTopPixels(w, r);
      bound = area;
      // Inside every ancestor's client area.
      for (Window* a = w->parent; a; a = a->parent) {
        RECT c = InTopPixels(a, a->rcClient);
        IntersectRect(&bound, &bound, &c);
      }
      if (extra) {
        RECT x = *extra;
        if (window) OffsetRect(&x, w->rcClient.left - w->rcWindow.left, w->rcClient.top - w->rcWindow.top);
        OffsetRect(&x, area.left, area.top);
        IntersectRect(&bound, &bound, &x);
      }
      Exclusions(w, window, cut);
      topRgn = t->rgn;
      if (topRgn) {
        // The region may change under us once the lock goes: copy it now.
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(copy, topRgn, nullptr, RGN_COPY);
        topRgn = copy;
      }
    }
  }
  HRGN clip = CreateRectRgnIndirect(&bound);
  for (const RECT& r : cut) {
    HRGN x = CreateRectRgnIndirect(&r);
    CombineRgn(clip, clip, x, RGN_DIFF);
    DeleteObject(x);
  }
  if (topRgn) {
    CombineRgn(clip, clip, topRgn, RGN_AND);
    DeleteObject(topRgn);
  }
  HDC dc = CreateSurfaceDC(surface, POINT{area.left, area.top}, clip, hwnd);
  DeleteObject(clip);
  if (!dc) return nullptr;
  Guard g(Lock());
  Dcs()[dc] = DcRecord{hwnd, top, area};
  return dc;
}

bool EndWindowDC(HDC dc) {
  DcRecord rec;
  {
    Guard g(Lock());
    auto it = Dcs().find(dc);
    if (it == Dcs().end()) return false;
    rec = it->second;
    Dcs().erase(it);
  }
  DeleteDC(dc);
  if (rec.top) tav::Display().TopLevelPainted(rec.top, rec.area);
  return true;
}

HWND WindowOfDC(HDC dc) {
  Guard g(Lock());
  auto it = Dcs().find(dc);
  return it == Dcs().end() ? nullptr : it->second.hwnd;
}

void FreeSurface(Window* w) {
  if (!w->surface) return;
  DestroySurface(w->surface);
  w->surface = nullptr;
}

int FillClientWithBrush(HWND hwnd, HDC dc, HBRUSH brush) {
  RECT r;
  if (!dc || !GetClientRect(hwnd, &r)) return 0;
  FillRect(dc, &r, brush);
  return 1;
}

void DefaultCtlColors(HDC dc, UINT msg) {
  if (!dc) return;
  bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE));
}

}  // namespace tav::user

using namespace tav::user;

namespace {

uint32_t Blend(uint32_t dst, uint32_t src, unsigned alpha) {
  // src over dst with a constant alpha (0..255), both opaque colours.
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

uint32_t BlendPremultiplied(uint32_t dst, uint32_t src, unsigned constant) {
  // A premultiplied source (per-pixel alpha) scaled by the constant alpha.
  unsigned a = (((src >> 24) & 0xFF) * constant + 127) / 255;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned s = (((src >> shift) & 0xFF) * constant + 127) / 255, d = (dst >> shift) & 0xFF;
    out |= std::min(255u, s + (d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

uint32_t KeyPixel(COLORREF key) { return (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key); }

}  // namespace

tav::Surface* tav::WindowSurface(HWND hwnd) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  if (!w || w->parent || w->messageOnly) return nullptr;
  return EnsureSurface(w);
}

tav::Surface* tav::ComposeScreen() {
  SIZE size = Display().ScreenSize();
  Surface* screen = CreateSurface(size.cx, size.cy);
  if (!screen) return nullptr;
  uint32_t desktop = 0xFF000000u | KeyPixel(GetSysColor(COLOR_BACKGROUND));
  for (int y = 0; y < size.cy; ++y) std::fill_n(screen->Row(y), size.cx, desktop);
  Guard g(Lock());
  auto& tops = TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = *it;
    if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || w->messageOnly) continue;
    Surface* s = EnsureSurface(w);
    if (!s) continue;
    bool layered = w->exStyle & WS_EX_LAYERED;
    bool perPixel = layered && w->perPixelAlpha;
    bool useKey = layered && !perPixel && (w->layeredFlags & LWA_COLORKEY);
    unsigned alpha = !layered ? 255 : (perPixel || (w->layeredFlags & LWA_ALPHA)) ? w->alpha : 255;
    uint32_t key = KeyPixel(w->colorKey);
    int x0 = w->rcWindow.left, y0 = w->rcWindow.top;
    for (int y = std::max(0, -y0); y < s->height && y + y0 < size.cy; ++y) {
      uint32_t* src = s->Row(y);
      uint32_t* dst = screen->Row(y + y0);
      for (int x = std::max(0, -x0); x < s->width && x + x0 < size.cx; ++x) {
        if (w->rgn && !PtInRegion(w->rgn, x, y)) continue;
        uint32_t p = src[x];
        if (useKey && (p & 0xFFFFFF) == key) continue;
        uint32_t& d = dst[x + x0];
        if (perPixel) d = BlendPremultiplied(d, p, alpha);
        else if (alpha == 255) d = p | 0xFF000000u;
        else d = Blend(d, p, alpha);
      }
    }
  }
  return screen;
}

bool tav::SaveScreenPng(const std::string& path) {
  Surface* s = ComposeScreen();
  if (!s) return false;
  bool ok = SaveSurfacePng(s, path, false);
  DestroySurface(s);
  return ok;
}
