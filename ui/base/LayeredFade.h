// Fades of the skinned windows through the layered style. Whether the style
// took is judged by the window's style afterwards, so a window that had no
// extended style before fades like any other, and every fade-in ends fully
// opaque with the layered style off again.
#pragma once

#include <windows.h>

namespace rootwin {

// Pause after each alpha step; Sleep by default, a fake clock in tests.
using FadeSleep = void (*)(DWORD ms);

// Adds WS_EX_LAYERED; true when the window carries it afterwards.
bool MakeLayered(HWND hwnd);
// Makes the window transparent before it is first shown; true when the
// fade-in should follow.
bool BeginFadeIn(HWND hwnd);
// Alpha 0, 10, ... 250 then 255 when ramp is set, else 255 at once; always
// ends opaque without the layered style.
void FadeIn(HWND hwnd, bool ramp, FadeSleep sleep = nullptr);
// Alpha 255, 245, ... 5; false when the window could not be made layered.
bool FadeOut(HWND hwnd, FadeSleep sleep = nullptr);
// Opaque again with the layered style off, for a window that stays.
void RestoreOpacity(HWND hwnd);

}  // namespace rootwin
