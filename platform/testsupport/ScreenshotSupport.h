// What the screenshot tests of the skinned windows share: skin bitmaps read
// pixel by pixel, screenshots of the X server, block comparisons between the
// two, and mouse input sent through X.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/display.h>
#include <tav/surface.h>

#include "ShippedResources.h"
#include "TestRoot.h"
#include "XvfbServer.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace shots {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRootBlack = 0;  // Xvfb -br: what shows where no window is

// One skin bitmap of the resource chain, read pixel by pixel.
class Skin {
 public:
  explicit Skin(UINT id) {
    bmp_ = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bmp_);
    BITMAP bm{};
    if (bmp_ && GetObjectW(bmp_, sizeof bm, &bm)) w = bm.bmWidth, h = bm.bmHeight;
  }
  ~Skin() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    if (bmp_) DeleteObject(bmp_);
  }
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int w = 0, h = 0;

 private:
  HBITMAP bmp_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// A screenshot of the whole X screen, saved under the test root (or under
// $TAV_PNG_DIR to keep it).
class Shot {
 public:
  Shot(tavtest::XvfbServer& server, const std::string& name) {
    const char* keep = getenv("TAV_PNG_DIR");
    std::string dir = keep && *keep ? std::string(keep) : tavtest::Root() + "/png";
    std::filesystem::create_directories(dir);
    path = dir + "/" + name + ".png";
    if (!tav::X11DisplaySync() || !server.Screenshot(path)) return;
    s_ = tav::LoadSurfacePng(path);
    std::cout << "screenshot: " << path << std::endl;
  }
  ~Shot() {
    if (s_) tav::DestroySurface(s_);
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  bool ok() const { return s_ != nullptr; }
  COLORREF At(int x, int y) const {
    if (!s_ || x < 0 || y < 0 || x >= s_->width || y >= s_->height) return CLR_INVALID;
    uint32_t p = s_->At(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Pixels of [x0, x1) x [y0, y1) whose every channel is at least min.
  int Bright(int x0, int y0, int x1, int y1, int min) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        COLORREF c = At(x, y);
        n += c != CLR_INVALID && GetRValue(c) >= min && GetGValue(c) >= min && GetBValue(c) >= min;
      }
    return n;
  }
  std::string path;

 private:
  tav::Surface* s_ = nullptr;
};

// Compares a w x h block of the screen at (sx, sy) with a skin image at
// (ix, iy): its magenta pixels must show what is behind (behind(x, y), or
// skipped when CLR_INVALID), the others the image itself. Returns the wrong
// pixels.
template <typename Behind>
int CompareBlock(const Shot& shot, int sx, int sy, const Skin& skin, int ix, int iy, int w, int h, Behind behind,
                 const char* what) {
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF img = skin.At(ix + x, iy + y);
      COLORREF want = img == kMagenta ? behind(x, y) : img;
      if (want == CLR_INVALID) continue;
      COLORREF got = shot.At(sx + x, sy + y);
      if (got != want && ++wrong <= 3)
        ADD_FAILURE() << what << " pixel " << x << "," << y << ": X shows " << std::hex << got << ", expected "
                      << want;
    }
  return wrong;
}

// The same for a full-height piece w wide, from column ix of the image.
template <typename Behind>
int CompareBlock(const Shot& shot, int sx, int sy, const Skin& skin, int ix, int w, Behind behind, const char* what) {
  return CompareBlock(shot, sx, sy, skin, ix, 0, w, skin.h, behind, what);
}

// A test on the X server with the shipped Resource.dll as the resource
// handle, so the windows draw the real skin.
class SkinnedXvfbTest : public tavtest::XvfbTest {
 protected:
  void SetUp() override {
    tavtest::XvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(skin_.Load());
  }
  void TearDown() override {
    skin_.Unload();
    tavtest::XvfbTest::TearDown();
  }

 private:
  tavtest::ShippedResources skin_;
};

inline bool Layered(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

inline bool Click(POINT p) {
  return tavtest::RunProgram({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"}) == 0;
}

inline bool MoveTo(POINT p) {
  return tavtest::RunProgram({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)}) == 0;
}

}  // namespace shots
