// Off-screen device contexts of the UI toolkit: drawing goes to a bitmap the
// size of a rectangle and reaches the target in one blit when the object goes.
#pragma once

#include "../afxwin.h"

// The client rectangle of a window, as a CRect.
class TAVAPI CXTPClientRect : public CRect {
 public:
  explicit CXTPClientRect(HWND hwnd);
  explicit CXTPClientRect(const CWnd* wnd);
};

// A double-buffered DC over rect (in the target's coordinates); it starts
// with the target's pixels, so partial drawing keeps the rest.
class TAVAPI CXTPBufferDC : public CDC {
 public:
  CXTPBufferDC(HDC target, const CRect& rect);
  CXTPBufferDC(CPaintDC& paintDC);
  ~CXTPBufferDC() override;
  CXTPBufferDC(const CXTPBufferDC&) = delete;
  CXTPBufferDC& operator=(const CXTPBufferDC&) = delete;

  // Drops the buffer without drawing it on the target.
  void Discard();
  CDC* GetDestDC();

 private:
  void Init(HDC target, const CRect& rect);
  HDC m_target = nullptr;
  CDC m_targetDC;
  CRect m_rect;
  CBitmap m_bitmap;
  HGDIOBJ m_oldBitmap = nullptr;
  bool m_discarded = false;
};

// A gradient of two colours, or a single colour when both are equal.
class TAVAPI CXTPPaintManagerColorGradient {
 public:
  CXTPPaintManagerColorGradient() = default;
  CXTPPaintManagerColorGradient(COLORREF color) : clrLight(color), clrDark(color) {}
  CXTPPaintManagerColorGradient(COLORREF light, COLORREF dark) : clrLight(light), clrDark(dark) {}
  void SetStandardValue(COLORREF light, COLORREF dark) { clrLight = light; clrDark = dark; }
  void SetStandardValue(COLORREF color) { clrLight = clrDark = color; }
  bool IsNull() const { return clrLight == (COLORREF)-1; }

  COLORREF clrLight = (COLORREF)-1;
  COLORREF clrDark = (COLORREF)-1;
};

// A memory DC over a rectangle of a target DC, filled first with a colour or
// gradient (vertical unless horizontal), copied to the target when it goes.
class TAVAPI CXTMemDC : public CDC {
 public:
  CXTMemDC(CDC* dc, const CRect& rect, COLORREF back = GetSysColor(COLOR_3DFACE));
  CXTMemDC(CDC* dc, const CRect& rect, const CXTPPaintManagerColorGradient& back, BOOL horizontal = FALSE);
  ~CXTMemDC() override;
  CXTMemDC(const CXTMemDC&) = delete;
  CXTMemDC& operator=(const CXTMemDC&) = delete;

  void Discard();
  CDC& GetDC() { return *m_dc; }
  BOOL IsValid() const { return m_valid; }

 private:
  void Init(CDC* dc, const CRect& rect);
  void Fill(const CXTPPaintManagerColorGradient& back, BOOL horizontal);
  CDC* m_dc = nullptr;
  CRect m_rect;
  CBitmap m_bitmap;
  HGDIOBJ m_oldBitmap = nullptr;
  BOOL m_valid = FALSE;
};
