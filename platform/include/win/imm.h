// The input method context of a window: its conversion and sentence modes.
// The modes are kept per window for the X11 input method, which reads them
// when the window takes the focus; a window's context lives as long as the
// window.
#pragma once

#include "types.h"

typedef struct tav_himc* HIMC;

#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_HANGUL IME_CMODE_NATIVE
#define IME_CMODE_KATAKANA 0x0002
#define IME_CMODE_FULLSHAPE 0x0008
#define IME_SMODE_NONE 0x0000
#define IME_SMODE_PLAURALCLAUSE 0x0001
#define IME_SMODE_SINGLECONVERT 0x0002

TAVAPI HIMC ImmGetContext(HWND hwnd);
TAVAPI BOOL ImmReleaseContext(HWND hwnd, HIMC himc);
TAVAPI BOOL ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence);
TAVAPI BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence);
