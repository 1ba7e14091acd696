#include "LayeredFade.h"

namespace rootwin {

namespace {
void Pause(FadeSleep sleep, DWORD ms) {
  if (sleep)
    sleep(ms);
  else
    Sleep(ms);
}
}  // namespace

bool MakeLayered(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) SetWindowLongW(hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
  return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

bool BeginFadeIn(HWND hwnd) {
  if (!MakeLayered(hwnd)) return false;
  if (SetLayeredWindowAttributes(hwnd, 0, 0, LWA_ALPHA)) return true;
  RestoreOpacity(hwnd);
  return false;
}

void FadeIn(HWND hwnd, bool ramp, FadeSleep sleep) {
  if (ramp && MakeLayered(hwnd)) {
    for (int a = 0; a <= 250; a += 10) {
      if (!SetLayeredWindowAttributes(hwnd, 0, BYTE(a), LWA_ALPHA)) break;
      Pause(sleep, 10);
    }
  }
  RestoreOpacity(hwnd);
}

bool FadeOut(HWND hwnd, FadeSleep sleep) {
  if (!MakeLayered(hwnd)) return false;
  for (int a = 255; a > 0; a -= 10) {
    if (!SetLayeredWindowAttributes(hwnd, 0, BYTE(a), LWA_ALPHA)) break;
    Pause(sleep, 10);
  }
  return true;
}

void RestoreOpacity(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) return;
  SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
  SetWindowLongW(hwnd, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
}

}  // namespace rootwin
