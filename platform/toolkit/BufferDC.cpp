#include "toolkit/BufferDC.h"

CXTPClientRect::CXTPClientRect(HWND hwnd) {
  SetRectEmpty();
  if (hwnd) ::GetClientRect(hwnd, this);
}

CXTPClientRect::CXTPClientRect(const CWnd* wnd) : CXTPClientRect(wnd ? wnd->GetSafeHwnd() : nullptr) {}

CXTPBufferDC::CXTPBufferDC(HDC target, const CRect& rect) { Init(target, rect); }

CXTPBufferDC::CXTPBufferDC(CPaintDC& paintDC) { Init(paintDC.GetSafeHdc(), CRect(paintDC.m_ps.rcPaint)); }

void CXTPBufferDC::Init(HDC target, const CRect& rect) {
  m_target = target;
  m_rect = rect;
  m_rect.NormalizeRect();
  if (!target) return;
  m_targetDC.Attach(target);
  // A zero-sized area still gets a valid DC, so callers can draw unchecked.
  int w = std::max(1, m_rect.Width()), h = std::max(1, m_rect.Height());
  Attach(::CreateCompatibleDC(target));
  m_bitmap.Attach(::CreateCompatibleBitmap(target, w, h));
  m_oldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
  ::BitBlt(m_hDC, m_rect.left, m_rect.top, w, h, target, m_rect.left, m_rect.top, SRCCOPY);
  // The buffer draws with the target's text and background settings.
  ::SetBkColor(m_hDC, ::GetBkColor(target));
  ::SetTextColor(m_hDC, ::GetTextColor(target));
  ::SetBkMode(m_hDC, ::GetBkMode(target));
}

CDC* CXTPBufferDC::GetDestDC() { return m_target ? &m_targetDC : nullptr; }

void CXTPBufferDC::Discard() { m_discarded = true; }

CXTPBufferDC::~CXTPBufferDC() {
  if (!m_target) return;
  if (!m_discarded && !m_rect.IsRectEmpty())
    ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
             SRCCOPY);
  ::SelectObject(m_hDC, m_oldBitmap);
  ::DeleteDC(Detach());
  m_targetDC.Detach();
}

CXTMemDC::CXTMemDC(CDC* dc, const CRect& rect, COLORREF back) {
  Init(dc, rect);
  if (m_valid) Fill(CXTPPaintManagerColorGradient(back), FALSE);
}

CXTMemDC::CXTMemDC(CDC* dc, const CRect& rect, const CXTPPaintManagerColorGradient& back, BOOL horizontal) {
  Init(dc, rect);
  if (m_valid) Fill(back, horizontal);
}

void CXTMemDC::Init(CDC* dc, const CRect& rect) {
  m_dc = dc;
  m_rect = rect;
  m_rect.NormalizeRect();
  if (!dc || !dc->GetSafeHdc()) return;
  int w = std::max(1, m_rect.Width()), h = std::max(1, m_rect.Height());
  Attach(::CreateCompatibleDC(dc->GetSafeHdc()));
  m_bitmap.Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), w, h));
  m_oldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
  m_valid = TRUE;
}

void CXTMemDC::Fill(const CXTPPaintManagerColorGradient& back, BOOL horizontal) {
  if (back.IsNull()) return;
  if (back.clrLight == back.clrDark) {
    FillSolidRect(m_rect, back.clrLight);
    return;
  }
  auto vertex = [](LONG x, LONG y, COLORREF c) {
    TRIVERTEX v{};
    v.x = x;
    v.y = y;
    v.Red = (COLOR16)(GetRValue(c) << 8);
    v.Green = (COLOR16)(GetGValue(c) << 8);
    v.Blue = (COLOR16)(GetBValue(c) << 8);
    return v;
  };
  TRIVERTEX v[2] = {vertex(m_rect.left, m_rect.top, back.clrLight), vertex(m_rect.right, m_rect.bottom, back.clrDark)};
  GRADIENT_RECT mesh{0, 1};
  ::GradientFill(m_hDC, v, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void CXTMemDC::Discard() { m_valid = FALSE; }

CXTMemDC::~CXTMemDC() {
  if (!m_hDC) return;
  if (m_valid && !m_rect.IsRectEmpty())
    ::BitBlt(m_dc->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
             m_rect.top, SRCCOPY);
  ::SelectObject(m_hDC, m_oldBitmap);
  ::DeleteDC(Detach());
}
