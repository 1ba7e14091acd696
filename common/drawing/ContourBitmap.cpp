#include "drawing/ContourBitmap.h"

#include <new>
#include <vector>

namespace {
enum { kCopy, kStretch, kTransparent };
}

CSize CContourBitmap::GetSize() {
  BITMAP bm{};
  if (!m_hObject || !GetBitmap(&bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

BOOL CContourBitmap::Blit(CDC* pDC, int kind, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                          COLORREF key) {
  if (!pDC || !pDC->GetSafeHdc() || !m_hObject) return FALSE;
  CDC mem;
  if (!mem.CreateCompatibleDC(pDC)) return FALSE;
  CBitmap* old = mem.SelectObject(this);
  BOOL r = FALSE;
  switch (kind) {
    case kCopy: r = pDC->BitBlt(x, y, w, h, &mem, sx, sy, SRCCOPY); break;
    case kStretch: r = pDC->StretchBlt(x, y, w, h, &mem, sx, sy, sw, sh, SRCCOPY); break;
    default: r = pDC->TransparentBlt(x, y, w, h, &mem, sx, sy, sw, sh, key); break;
  }
  mem.SelectObject(old);
  return r;
}

BOOL CContourBitmap::Paint(CDC* pDC, int x, int y) {
  CSize s = GetSize();
  return Blit(pDC, kCopy, x, y, s.cx, s.cy, 0, 0, 0, 0, 0);
}

BOOL CContourBitmap::SinglePaint(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc) {
  return Blit(pDC, kCopy, x, y, nWidth, nHeight, xSrc, ySrc, 0, 0, 0);
}

BOOL CContourBitmap::StretchPaint(CDC* pDC, int x, int y, int nWidth, int nHeight) {
  CSize s = GetSize();
  return Blit(pDC, kStretch, x, y, nWidth, nHeight, 0, 0, s.cx, s.cy, 0);
}

BOOL CContourBitmap::TransparentPaint(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc,
                                      int nSrcWidth, int nSrcHeight, COLORREF crTransparent) {
  return Blit(pDC, kTransparent, x, y, nWidth, nHeight, xSrc, ySrc, nSrcWidth, nSrcHeight, crTransparent);
}

HRGN CContourBitmap::CreateRegion(COLORREF crTransparent) {
  CSize s = GetSize();
  if (!m_hObject) return nullptr;
  int w = s.cx, h = s.cy;
  // The pixels as 32-bit top-down rows.
  std::vector<uint32_t> px((size_t)w * (size_t)h);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::CreateCompatibleDC(nullptr);
  int lines = h > 0 && w > 0 ? ::GetDIBits(screen, (HBITMAP)m_hObject, 0, (UINT)h, px.data(), &bi, DIB_RGB_COLORS) : 0;
  ::DeleteDC(screen);
  if (h > 0 && w > 0 && lines != h) return nullptr;
  auto colour = [&](int x, int y) {
    uint32_t p = px[(size_t)y * w + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  if (crTransparent == 0xFF000000) crTransparent = w > 0 && h > 0 ? colour(0, 0) : CLR_INVALID;

  // The rectangle minus every run of the transparent colour, built at once
  // from the runs that stay: the same pixels as removing each run in turn.
  std::vector<RECT> keep;
  for (int y = 0; y < h; ++y) {
    int x = 0;
    while (x < w) {
      int start = x;
      while (x < w && colour(x, y) != crTransparent) ++x;
      if (x > start) keep.push_back(RECT{start, y, x, y + 1});
      while (x < w && colour(x, y) == crTransparent) ++x;
    }
  }
  std::vector<char> data;
  try {
    data.resize(sizeof(RGNDATAHEADER) + keep.size() * sizeof(RECT));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  auto* rd = reinterpret_cast<RGNDATA*>(data.data());
  rd->rdh.dwSize = sizeof(RGNDATAHEADER);
  rd->rdh.iType = RDH_RECTANGLES;
  rd->rdh.nCount = (DWORD)keep.size();
  rd->rdh.nRgnSize = (DWORD)(keep.size() * sizeof(RECT));
  rd->rdh.rcBound = RECT{0, 0, w, h};
  if (!keep.empty()) std::memcpy(data.data() + sizeof(RGNDATAHEADER), keep.data(), keep.size() * sizeof(RECT));
  return ::ExtCreateRegion(nullptr, (DWORD)data.size(), rd);
}

HRGN CContourBitmap::CreateRegion(CPoint pt) {
  if (!m_hObject) return nullptr;
  CDC mem;
  if (!mem.CreateCompatibleDC(nullptr)) return nullptr;
  CBitmap* old = mem.SelectObject(this);
  COLORREF c = mem.GetPixel(pt);
  mem.SelectObject(old);
  if (c == CLR_INVALID) return nullptr;
  return CreateRegion(c);
}

HRGN CContourBitmap::CreateStretchRgn(HRGN hRgn, float xScale, float yScale, int dx, int dy) {
  if (!hRgn) return nullptr;
  DWORD size = ::GetRegionData(hRgn, 0, nullptr);
  if (!size) return nullptr;
  std::vector<char> data;
  try {
    data.resize(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (::GetRegionData(hRgn, size, reinterpret_cast<RGNDATA*>(data.data())) != size) return nullptr;
  XFORM xf{xScale, 0, 0, yScale, 0, 0};
  HRGN r = ::ExtCreateRegion(&xf, size, reinterpret_cast<RGNDATA*>(data.data()));
  if (r) ::OffsetRgn(r, dx, dy);
  return r;
}
