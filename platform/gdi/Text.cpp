// Text output and metrics (placeholder until the pango renderer lands).
#include "GdiInternal.h"

extern "C" {
BOOL TextOutW(HDC, int, int, LPCWSTR, int) { return TRUE; }
BOOL ExtTextOutW(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*) { return TRUE; }
int DrawTextW(HDC, LPCWSTR, int, LPRECT, UINT) { return 0; }
int DrawTextExW(HDC, LPWSTR, int, LPRECT, UINT, LPDRAWTEXTPARAMS) { return 0; }
LONG TabbedTextOutW(HDC, int, int, LPCWSTR, int, int, const INT*, int) { return 0; }
BOOL GetTextExtentPoint32W(HDC, LPCWSTR, int, LPSIZE s) { if (s) *s = SIZE{0, 0}; return TRUE; }
BOOL GetTextExtentPointW(HDC h, LPCWSTR t, int n, LPSIZE s) { return GetTextExtentPoint32W(h, t, n, s); }
BOOL GetTextExtentExPointW(HDC, LPCWSTR, int, int, LPINT, LPINT, LPSIZE) { return FALSE; }
BOOL GetTextMetricsW(HDC, LPTEXTMETRICW tm) { if (tm) *tm = TEXTMETRICW{}; return TRUE; }
int GetTextFaceW(HDC, int, LPWSTR) { return 0; }
BOOL GetCharWidth32W(HDC, UINT, UINT, LPINT) { return FALSE; }
BOOL GetCharWidthW(HDC, UINT, UINT, LPINT) { return FALSE; }
BOOL GrayStringW(HDC, HBRUSH, void*, LPARAM, int, int, int, int, int) { return FALSE; }
}
