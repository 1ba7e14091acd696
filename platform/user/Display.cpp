// The seam to the display back end, and the pumping helpers of tests.
#include "Internal.h"
#include "tav/user.h"

#include <atomic>
#include <thread>

namespace {
// Null stands for the headless display, which Display() falls back to. The pointer is borrowed:
// nothing here deletes a back end that is replaced, so it must outlive its use.
std::atomic<tav::DisplayBackend*> g_backend{nullptr};
}

tav::DisplayBackend::~DisplayBackend() = default;

tav::DisplayBackend& tav::Display() {
  DisplayBackend* b = g_backend.load();
  return b ? *b : HeadlessDisplay();
}

void tav::SetDisplayBackend(DisplayBackend* backend) { g_backend = backend; }

void tav::user::NotifyTopLevelChanged(HWND hwnd) {
  if (!hwnd) return;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w || w->parent || w->messageOnly) return;
  }
  // Called after the guard's block has closed, so this function does not hold the window lock
  // while back-end code runs.
  tav::Display().TopLevelChanged(hwnd);
}

bool tav::GetTopLevelInfo(HWND hwnd, TopLevelInfo* info) {
  using namespace tav::user;
  if (!info) return false;
  Guard g(Lock());
  Window* w = Get(hwnd);
  if (!w || w->parent || w->messageOnly) return false;
  TopLevelInfo t;
  t.rect = w->rcWindow;
  t.style = w->style;
  t.exStyle = w->exStyle;
  t.visible = (w->style & WS_VISIBLE) != 0;
  t.minimized = (w->style & WS_MINIMIZE) != 0;
  t.active = Input().active == hwnd;
  t.owner = w->owner;
  t.layered = (w->exStyle & WS_EX_LAYERED) != 0;
  t.perPixelAlpha = t.layered && w->perPixelAlpha;
  t.alpha = w->alpha;
  t.colorKey = w->colorKey;
  t.layeredFlags = w->layeredFlags;
  t.text = w->text;
  if (w->rgn) {
    t.hasRegion = true;
    // The first call only asks for the size in bytes; the second must fill exactly that many, or
    // the region list stays empty while hasRegion is still true.
    DWORD n = GetRegionData(w->rgn, 0, nullptr);
    if (n >= sizeof(RGNDATAHEADER)) {
      std::vector<BYTE> buf(n);
      auto* d = reinterpret_cast<RGNDATA*>(buf.data());
      if (GetRegionData(w->rgn, n, d) == n) {
        const RECT* r = reinterpret_cast<const RECT*>(d->Buffer);
        t.region.assign(r, r + d->rdh.nCount);
      }
    }
  }
  *info = std::move(t);
  return true;
}

std::vector<HWND> tav::TopLevelOrder() {
  using namespace tav::user;
  Guard g(Lock());
  std::vector<HWND> out;
  for (Window* w : TopLevels())
    if (!w->messageOnly && (w->style & WS_VISIBLE)) out.push_back(w->hwnd);
  return out;
}

int tav::PumpPendingMessages() {
  int n = 0;
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // PeekMessageW has already removed the quit message, so it is posted again with its exit
      // code for an outer loop to find.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
    ++n;
  }
  return n;
}

// Tests the condition after each dispatched message and again once the queue is empty, so ms = 0
// still drains the queue once. Without a condition it pumps until the time is up or WM_QUIT
// arrives, and returns false.
bool tav::PumpMessagesUntil(const std::function<bool()>& done, DWORD ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return done && done();
      }
      TranslateMessage(&m);
      DispatchMessageW(&m);
      if (done && done()) return true;
    }
    if (done && done()) return true;
    auto now = std::chrono::steady_clock::now();
    if (now >= end) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // Waits at most 5 ms, so a condition that changes without any message is still noticed: with
    // 200 ms left it sleeps up to 5, with 3 left up to 3.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left, 5)), QS_ALLINPUT);
  }
}
