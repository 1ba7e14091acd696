// What the screenshot tests of the dialogs and skinned windows share on top
// of the skinned X server: an application object whose settings live under a
// registry key, a small visible owner window, fades that do not wait, GDI+
// when the windows under test draw with it, and the pixel counts their checks
// are made of. Header only: include it from tests that link Paneforge or a
// window library above it.
#pragma once

#include <afxwin.h>
#include <gdiplus.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "BaseDialog.h"
#include "ScreenshotSupport.h"
#include "TestLanguage.h"

#include <cstdlib>

namespace shots {

class ScreenshotApp : public CWinApp {
 public:
  ScreenshotApp() : CWinApp(u"Dashpoint") { SetRegistryKey(u"Tavrino Test"); }
};

// The owner of the windows under test: a white popup off to the bottom left.
class ScreenshotHost : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), u"host",
                    WS_POPUP | WS_VISIBLE, 0, 1000, 20, 20, nullptr, nullptr);
  }
};

inline void NoSleep(DWORD) {}

// Pixels of the screen rectangle r for which take(colour) holds; pixels off
// the screenshot are never counted.
template <typename Take>
int CountPixels(const Shot& shot, const CRect& r, Take take) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = shot.At(x, y);
      n += c != CLR_INVALID && take(c);
    }
  return n;
}

// Pixels whose red, green and blue all differ from want's by less than tol.
inline int Near(const Shot& shot, const CRect& r, COLORREF want, int tol) {
  return CountPixels(shot, r, [&](COLORREF c) {
    return std::abs(GetRValue(c) - GetRValue(want)) < tol && std::abs(GetGValue(c) - GetGValue(want)) < tol &&
           std::abs(GetBValue(c) - GetBValue(want)) < tol;
  });
}

// Grey pixels (red, green and blue alike) darker than below: text drawn in
// one grey keeps grey smoothed edges on a white panel.
inline int Grey(const Shot& shot, const CRect& r, int below) {
  return CountPixels(shot, r, [&](COLORREF c) {
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) < below;
  });
}

// Pixels that differ from both colours: text on a two-coloured panel.
inline int Ink(const Shot& shot, const CRect& r, COLORREF a, COLORREF b) {
  return CountPixels(shot, r, [&](COLORREF c) { return c != a && c != b; });
}

// A test on the skinned X server with the application object and the owner
// window made, and the dialogs' fades not waiting. With gdiplus, GDI+ runs
// for the test; with english, the texts go back to English after it.
class SkinnedHostTest : public SkinnedXvfbTest {
 protected:
  struct Options {
    bool gdiplus = false;
    bool english = true;
  };
  SkinnedHostTest() = default;
  explicit SkinnedHostTest(Options options) : options_(options) {}

  void SetUp() override {
    SkinnedXvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (options_.gdiplus) {
      Gdiplus::GdiplusStartupInput in;
      ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
    }
    CBaseDialog::SetFadeSleep(NoSleep);
    ASSERT_TRUE(host_.Make());
  }
  void TearDown() override {
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
    CBaseDialog::SetFadeSleep(nullptr);
    if (token_) Gdiplus::GdiplusShutdown(token_);
    token_ = 0;
    if (options_.english) tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
    SkinnedXvfbTest::TearDown();
  }

  // Pumps the thread's messages for ms milliseconds, so that what was shown
  // gets painted.
  static void PumpFor(DWORD ms) {
    DWORD start = ::GetTickCount();
    tav::PumpMessagesUntil([&] { return ::GetTickCount() - start >= ms; }, ms + 50);
  }
  static CRect ScreenRect(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
  }
  static CRect ScreenRect(CWnd& dlg, int id) { return ScreenRect(*dlg.GetDlgItem(id)); }

  ScreenshotApp app_;
  ScreenshotHost host_;

 private:
  Options options_;
  ULONG_PTR token_ = 0;
};

}  // namespace shots
