// Input method contexts: a window's context is the window itself, and its
// modes are a window property, so they go with the window.
#include <windows.h>

namespace {

const WCHAR kModes[] = u"tav.ime.modes";
constexpr uintptr_t kSet = uintptr_t{1} << 31;

HWND WindowOf(HIMC himc) {
  HWND h = reinterpret_cast<HWND>(himc);
  return IsWindow(h) ? h : nullptr;
}

}  // namespace

HIMC ImmGetContext(HWND hwnd) { return IsWindow(hwnd) ? reinterpret_cast<HIMC>(hwnd) : nullptr; }

BOOL ImmReleaseContext(HWND hwnd, HIMC himc) { return IsWindow(hwnd) && himc == reinterpret_cast<HIMC>(hwnd); }

BOOL ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence) {
  HWND h = WindowOf(himc);
  if (!h) return FALSE;
  const uintptr_t v = reinterpret_cast<uintptr_t>(GetPropW(h, kModes));
  if (conversion) *conversion = (DWORD)(v & 0xFFFF);
  if (sentence) *sentence = (DWORD)((v >> 16) & 0x7FFF);
  return TRUE;
}

BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence) {
  HWND h = WindowOf(himc);
  if (!h) return FALSE;
  const uintptr_t v = kSet | (uintptr_t)(conversion & 0xFFFF) | ((uintptr_t)(sentence & 0x7FFF) << 16);
  return SetPropW(h, kModes, reinterpret_cast<HANDLE>(v));
}
