#include "Pixels.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TestRoot.h"
#include "tav/surface.h"
#include "tav/user.h"
#include "win/user.h"

namespace tavtest {

Canvas::Canvas(int w, int h, COLORREF fill) : w_(w), h_(h) {
  dc_ = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  old_ = SelectObject(dc_, bmp_);
  HBRUSH b = CreateSolidBrush(fill);
  RECT r{0, 0, w, h};
  FillRect(dc_, &r, b);
  DeleteObject(b);
}

Canvas::~Canvas() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(bmp_);
}

static COLORREF SurfacePixel(HDC dc, int x, int y) {
  tav::Surface* s = tav::SurfaceOfDC(dc);
  if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return CLR_INVALID;
  uint32_t p = s->At(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

COLORREF Canvas::at(int x, int y) const { return SurfacePixel(dc_, x, y); }

std::vector<std::string> Grid(HDC dc, RECT r, const std::map<COLORREF, char>& legend) {
  std::vector<std::string> rows;
  for (int y = r.top; y < r.bottom; ++y) {
    std::string s;
    for (int x = r.left; x < r.right; ++x) {
      auto it = legend.find(SurfacePixel(dc, x, y));
      s += it == legend.end() ? '?' : it->second;
    }
    rows.push_back(s);
  }
  return rows;
}

std::vector<std::string> Grid(const Canvas& c, const std::map<COLORREF, char>& legend) {
  return Grid(c.dc(), RECT{0, 0, c.width(), c.height()}, legend);
}

std::string SavePng(HDC dc, const std::string& name) {
  const char* keep = std::getenv("TAV_PNG_DIR");
  std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::path(Root()) / "png";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string path = (dir / (name + ".png")).string();
  tav::SaveDCPng(dc, path);
  return path;
}

long ComparePng(HDC dc, const std::string& path, int tolerance) {
  tav::Surface* ref = tav::LoadSurfacePng(path);
  tav::Surface* s = tav::SurfaceOfDC(dc);
  if (!ref || !s || ref->width != s->width || ref->height != s->height) {
    tav::DestroySurface(ref);
    return -1;
  }
  long diff = 0;
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) {
      uint32_t a = s->At(x, y), b = ref->At(x, y);
      for (int k = 0; k < 24; k += 8) {
        int d = (int)((a >> k) & 0xFF) - (int)((b >> k) & 0xFF);
        if (d > tolerance || -d > tolerance) {
          ++diff;
          break;
        }
      }
    }
  tav::DestroySurface(ref);
  return diff;
}

namespace {

// A copy of the window's part of its top-level surface; null when none.
tav::Surface* WindowPixels(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  tav::Surface* top = root ? tav::WindowSurface(root) : nullptr;
  if (!top) return nullptr;
  RECT rr, wr;
  GetWindowRect(root, &rr);
  GetWindowRect(hwnd, &wr);
  int x0 = wr.left - rr.left, y0 = wr.top - rr.top, w = wr.right - wr.left, h = wr.bottom - wr.top;
  tav::Surface* out = tav::CreateSurface(std::max(w, 0), std::max(h, 0));
  if (!out) return nullptr;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = x0 + x, sy = y0 + y;
      if (sx >= 0 && sy >= 0 && sx < top->width && sy < top->height) out->At(x, y) = top->At(sx, sy);
    }
  return out;
}

}  // namespace

std::string SaveWindowPng(HWND hwnd, const std::string& name) {
  tav::Surface* s = WindowPixels(hwnd);
  if (!s) return std::string();
  const char* keep = std::getenv("TAV_PNG_DIR");
  std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::path(Root()) / "png";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string path = (dir / (name + ".png")).string();
  bool ok = tav::SaveSurfacePng(s, path);
  tav::DestroySurface(s);
  return ok ? path : std::string();
}

long CompareWindowPng(HWND hwnd, const std::string& path, int tolerance) {
  tav::Surface* s = WindowPixels(hwnd);
  tav::Surface* ref = tav::LoadSurfacePng(path);
  long diff = -1;
  if (s && ref && s->width == ref->width && s->height == ref->height) {
    diff = 0;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) {
        uint32_t a = s->At(x, y), b = ref->At(x, y);
        for (int k = 0; k < 24; k += 8) {
          int d = (int)((a >> k) & 0xFF) - (int)((b >> k) & 0xFF);
          if (d > tolerance || -d > tolerance) {
            ++diff;
            break;
          }
        }
      }
  }
  tav::DestroySurface(s);
  tav::DestroySurface(ref);
  return diff;
}

}  // namespace tavtest
