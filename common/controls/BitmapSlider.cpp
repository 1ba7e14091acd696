#include "controls/BitmapSlider.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "drawing/MemNewDC.h"

namespace {

const COLORREF kKeyFromPixel = 0xFF000000;

// Truncation toward zero that stays inside int, whatever the range and
// the track make of the quotient.
int Trunc(double v) {
  if (!(v == v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

int Clamp64(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

CSize SizeOf(CBitmap& bm) {
  BITMAP info{};
  if (!bm.GetSafeHandle() || !bm.GetBitmap(&info)) return CSize(0, 0);
  return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace

IMPLEMENT_DYNAMIC(CBitmapSlider, CStatic)

BEGIN_MESSAGE_MAP(CBitmapSlider, CStatic)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CBitmapSlider::CBitmapSlider() = default;

CBitmapSlider::~CBitmapSlider() {
  FreeChannel();
  FreeThumb();
}

void CBitmapSlider::FreeChannel() {
  m_bmChannel.DeleteObject();
  m_bmChannelMask.DeleteObject();
  m_bmChannelActive.DeleteObject();
  m_bmChannelActiveMask.DeleteObject();
}

void CBitmapSlider::FreeThumb() {
  m_bmThumb.DeleteObject();
  m_bmThumbMask.DeleteObject();
  m_bmThumbActive.DeleteObject();
  m_bmThumbActiveMask.DeleteObject();
  m_bmThumbBg.DeleteObject();
  m_nThumbBgX = m_nThumbBgY = -1;
}

BOOL CBitmapSlider::SetBitmapChannel(UINT nChannelID, UINT nActiveID, BOOL bTransparent, COLORREF clrpTransColor,
                                     int iTransPixelX, int iTransPixelY) {
  if (!nChannelID) {
    m_bChannel = FALSE;
    FreeChannel();
    return TRUE;
  }
  // A failed load leaves no half-loaded channel behind.
  FreeChannel();
  if (!m_bmChannel.LoadBitmap(nChannelID)) {
    m_bChannel = FALSE;
    return FALSE;
  }
  if (bTransparent) PrepareMask(&m_bmChannel, &m_bmChannelMask, clrpTransColor, iTransPixelX, iTransPixelY);
  if (nActiveID) {
    if (!m_bmChannelActive.LoadBitmap(nActiveID)) {
      FreeChannel();
      m_bChannel = FALSE;
      return FALSE;
    }
    if (bTransparent)
      PrepareMask(&m_bmChannelActive, &m_bmChannelActiveMask, clrpTransColor, iTransPixelX, iTransPixelY);
    m_bChannelActive = TRUE;
  } else {
    m_bChannelActive = FALSE;
  }
  CSize s = SizeOf(m_bmChannel);
  m_nWidth = s.cx;
  m_nHeight = s.cy;
  if (GetSafeHwnd()) {
    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    GetClientRect(&m_rect);
  } else {
    m_rect.SetRect(0, 0, m_nWidth, m_nHeight);
  }
  m_bTransparentChannel = bTransparent;
  m_bChannel = TRUE;
  return TRUE;
}

BOOL CBitmapSlider::SetBitmapThumb(UINT nThumbID, UINT nActiveID, BOOL bTransparent, COLORREF clrpTransColor,
                                   int iTransPixelX, int iTransPixelY) {
  if (!nThumbID) {
    m_bThumb = FALSE;
    FreeThumb();
    return TRUE;
  }
  FreeThumb();
  if (!m_bmThumb.LoadBitmap(nThumbID)) {
    m_bThumb = FALSE;
    return FALSE;
  }
  if (bTransparent) PrepareMask(&m_bmThumb, &m_bmThumbMask, clrpTransColor, iTransPixelX, iTransPixelY);
  if (nActiveID) {
    if (!m_bmThumbActive.LoadBitmap(nActiveID)) {
      FreeThumb();
      m_bThumb = FALSE;
      return FALSE;
    }
    if (bTransparent)
      PrepareMask(&m_bmThumbActive, &m_bmThumbActiveMask, clrpTransColor, iTransPixelX, iTransPixelY);
    m_bThumbActive = TRUE;
  } else {
    m_bThumbActive = FALSE;
  }
  CSize s = SizeOf(m_bmThumb);
  m_nThumbWidth = s.cx;
  m_nThumbHeight = s.cy;
  if (!m_bChannel && GetSafeHwnd()) {
    GetClientRect(&m_rect);
    m_nWidth = m_rect.Width();
    m_nHeight = m_rect.Height();
  }
  m_bTransparentThumb = bTransparent;
  m_bThumb = TRUE;
  return TRUE;
}

void CBitmapSlider::SetRange(int nMin, int nMax, BOOL bRedraw) {
  m_nMin = nMin;
  m_nMax = nMax;
  if (bRedraw && GetSafeHwnd()) Invalidate(TRUE);
}

void CBitmapSlider::SetRangeMin(int nMin, BOOL bRedraw) {
  m_nMin = nMin;
  if (bRedraw && GetSafeHwnd()) Invalidate(TRUE);
}

void CBitmapSlider::SetRangeMax(int nMax, BOOL bRedraw) {
  m_nMax = nMax;
  if (bRedraw && GetSafeHwnd()) Invalidate(TRUE);
}

void CBitmapSlider::SetPos(int nPos) {
  m_nPos = nPos;
  if (m_nPos > m_nMax) m_nPos = m_nMax;
  if (m_nPos < m_nMin) m_nPos = m_nMin;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

int CBitmapSlider::SetPageSize(int nSize) {
  int old = m_nPage;
  m_nPage = nSize;
  return old;
}

void CBitmapSlider::SetMargin(int nLeft, int nTop, int nRight, int nBottom) {
  m_nMarginLeft = nLeft;
  m_nMarginTop = nTop;
  m_nMarginRight = nRight;
  m_nMarginBottom = nBottom;
}

void CBitmapSlider::Enable(BOOL bEnable) {
  m_bEnable = bEnable;
  if (!m_bEnable && m_bLButtonDown) {
    m_bLButtonDown = FALSE;
    if (GetSafeHwnd() && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CBitmapSlider::DrawFocusRect(BOOL bDraw, BOOL bRedraw) {
  m_bDrawFocusRect = bDraw;
  if (bRedraw && GetSafeHwnd()) Invalidate(TRUE);
}

// The thumb's centre for a position. An empty range puts every position at
// the track's start.
int CBitmapSlider::Pos2Pixel(int nPos) {
  double range = (double)m_nMax - (double)m_nMin;
  double offset = (double)nPos - (double)m_nMin;
  if (m_bVertical) {
    double track = (double)m_nHeight - m_nMarginBottom - m_nThumbHeight - m_nMarginTop;
    int along = range == 0 ? 0 : Trunc(track * offset / range);
    return Clamp64((long long)m_nMarginTop + along + m_nThumbHeight / 2);
  }
  double track = (double)m_nWidth - m_nMarginRight - m_nThumbWidth - m_nMarginLeft;
  int along = range == 0 ? 0 : Trunc(track * offset / range);
  return Clamp64((long long)m_nMarginLeft + along + m_nThumbWidth / 2);
}

// The position for a thumb centre. A track of no length gives the minimum.
int CBitmapSlider::Pixel2Pos(int nPixel) {
  double range = (double)m_nMax - (double)m_nMin;
  double track, along;
  if (m_bVertical) {
    track = (double)m_nHeight - m_nMarginBottom - m_nMarginTop - m_nThumbHeight;
    along = (double)nPixel - m_nThumbHeight / 2 - m_nMarginTop;
  } else {
    track = (double)m_nWidth - m_nMarginRight - m_nMarginLeft - m_nThumbWidth;
    along = (double)nPixel - m_nThumbWidth / 2 - m_nMarginLeft;
  }
  if (track == 0) return m_nMin;
  return Trunc((double)m_nMin + along / track * range);
}

void CBitmapSlider::CopyBackground(CDC* pDC, int nXSrc, int nYSrc, int nWidth, int nHeight, CBitmap* pBmDst) {
  if (!pDC || !pBmDst) return;
  pBmDst->DeleteObject();
  if (!pBmDst->CreateCompatibleBitmap(pDC, nWidth, nHeight)) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(pBmDst);
  mem.BitBlt(0, 0, nWidth, nHeight, pDC, nXSrc, nYSrc, SRCCOPY);
  mem.SelectObject(old);
}

void CBitmapSlider::RestoreBackground(CDC* pDC, int nXDst, int nYDst, int nWidth, int nHeight, CBitmap* pBmSrc) {
  if (!pDC || !pBmSrc || !pBmSrc->GetSafeHandle()) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(pBmSrc);
  pDC->BitBlt(nXDst, nYDst, nWidth, nHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CBitmapSlider::DrawBitmap(CDC* pDC, int xStart, int yStart, int wWidth, int wHeight, CDC* pTmpDC,
                               int xSource, int ySource, CBitmap* bmMask, BOOL bTransparent) {
  if (bTransparent && bmMask && bmMask->GetSafeHandle())
    DrawTransparentBitmap(pDC, xStart, yStart, wWidth, wHeight, pTmpDC, xSource, ySource, bmMask);
  else
    pDC->BitBlt(xStart, yStart, wWidth, wHeight, pTmpDC, xSource, ySource, SRCCOPY);
}

// The mask keeps the destination where its bits are 1 and clears it
// elsewhere; the image, black at its key pixels, then fills the cleared part.
void CBitmapSlider::DrawTransparentBitmap(CDC* pDC, int xStart, int yStart, int wWidth, int wHeight, CDC* pTmpDC,
                                          int xSource, int ySource, CBitmap* bmMask) {
  CDC mask;
  mask.CreateCompatibleDC(pDC);
  CBitmap* old = mask.SelectObject(bmMask);
  // A one-bit source takes the destination's colours: they must be black and
  // white here, whatever the caller left in the context.
  COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
  COLORREF oldBk = pDC->SetBkColor(RGB(255, 255, 255));
  pDC->BitBlt(xStart, yStart, wWidth, wHeight, &mask, xSource, ySource, SRCAND);
  pDC->BitBlt(xStart, yStart, wWidth, wHeight, pTmpDC, xSource, ySource, SRCPAINT);
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBk);
  mask.SelectObject(old);
}

void CBitmapSlider::PrepareMask(CBitmap* pBmpSource, CBitmap* pBmpMask, COLORREF clrpTransColor,
                                int iTransPixelX, int iTransPixelY) {
  if (!pBmpSource || !pBmpMask || !pBmpSource->GetSafeHandle()) return;
  CSize s = SizeOf(*pBmpSource);
  pBmpMask->DeleteObject();
  if (!pBmpMask->CreateBitmap(s.cx, s.cy, 1, 1, nullptr)) return;

  CDC src, dst;
  src.CreateCompatibleDC(nullptr);
  dst.CreateCompatibleDC(nullptr);
  CBitmap* oldSrc = src.SelectObject(pBmpSource);
  CBitmap* oldDst = dst.SelectObject(pBmpMask);

  COLORREF key = clrpTransColor;
  if (key == kKeyFromPixel) key = src.GetPixel(iTransPixelX, iTransPixelY);
  if (key == CLR_INVALID) {
    // No such pixel: nothing is transparent.
    dst.PatBlt(0, 0, s.cx, s.cy, BLACKNESS);
  } else {
    // Colour to one bit: pixels of the source's background colour become 1.
    COLORREF oldBk = src.SetBkColor(key);
    dst.BitBlt(0, 0, s.cx, s.cy, &src, 0, 0, SRCCOPY);
    // One bit to colour: 1 bits take the background (black), 0 bits the text
    // colour (white); ANDed in, the key pixels turn black and add nothing
    // when the image is ORed over a background.
    src.SetBkColor(RGB(0, 0, 0));
    COLORREF oldText = src.SetTextColor(RGB(255, 255, 255));
    src.BitBlt(0, 0, s.cx, s.cy, &dst, 0, 0, SRCAND);
    src.SetTextColor(oldText);
    src.SetBkColor(oldBk);
  }
  src.SelectObject(oldSrc);
  dst.SelectObject(oldDst);
}

int CBitmapSlider::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CStatic::OnCreate(lpCreateStruct); }

BOOL CBitmapSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void CBitmapSlider::OnPaint() {
  CPaintDC dcOrigin(this);
  CMemNewDC dc(&dcOrigin, &m_rect, m_bTransparentChannel);
  CDC dcMem;
  dcMem.CreateCompatibleDC(&dc);
  CBitmap* pbmOld = nullptr;

  // A focus rectangle drawn last time is inverted back, unless an opaque
  // channel is about to cover it.
  if (m_bFocusRect && (m_bTransparentChannel || !m_bChannel)) {
    dc.DrawFocusRect(m_rect);
    m_bFocusRect = FALSE;
  }

  if (m_bChannel && m_bmChannel.GetSafeHandle()) {
    pbmOld = dcMem.SelectObject(&m_bmChannel);
    if (m_bChannelActive && m_bEnable && m_bmChannelActive.GetSafeHandle()) {
      // Before the thumb's centre the active look, after it the normal one;
      // each through its own mask.
      int centre = Pos2Pixel(m_nPos);
      if (m_bVertical) {
        DrawBitmap(&dc, 0, centre, m_nWidth, m_nHeight - centre, &dcMem, 0, centre, &m_bmChannelMask,
                   m_bTransparentChannel);
        dcMem.SelectObject(&m_bmChannelActive);
        DrawBitmap(&dc, 0, 0, m_nWidth, centre, &dcMem, 0, 0, &m_bmChannelActiveMask, m_bTransparentChannel);
      } else {
        DrawBitmap(&dc, centre, 0, m_nWidth - centre, m_nHeight, &dcMem, centre, 0, &m_bmChannelMask,
                   m_bTransparentChannel);
        dcMem.SelectObject(&m_bmChannelActive);
        DrawBitmap(&dc, 0, 0, centre, m_nHeight, &dcMem, 0, 0, &m_bmChannelActiveMask, m_bTransparentChannel);
      }
    } else {
      DrawBitmap(&dc, 0, 0, m_nWidth, m_nHeight, &dcMem, 0, 0, &m_bmChannelMask, m_bTransparentChannel);
    }
    dcMem.SelectObject(pbmOld);
  }

  if (m_nThumbBgX != -1) {
    RestoreBackground(&dc, m_nThumbBgX, m_nThumbBgY, m_nThumbWidth, m_nThumbHeight, &m_bmThumbBg);
    m_nThumbBgX = -1;
  }

  if (m_bThumb && m_bEnable && m_bmThumb.GetSafeHandle()) {
    bool active = m_bThumbActive && m_bLButtonDown && m_bmThumbActive.GetSafeHandle();
    CBitmap* image = active ? &m_bmThumbActive : &m_bmThumb;
    CBitmap* mask = active ? &m_bmThumbActiveMask : &m_bmThumbMask;
    int x, y;
    if (m_bVertical) {
      x = m_nMarginLeft;
      y = Pos2Pixel(m_nPos) - m_nThumbHeight / 2;
    } else {
      x = Pos2Pixel(m_nPos) - m_nThumbWidth / 2;
      y = m_nMarginTop;
    }
    if (m_bTransparentChannel || !m_bChannel) {
      CopyBackground(&dc, x, y, m_nThumbWidth, m_nThumbHeight, &m_bmThumbBg);
      m_nThumbBgX = x;
      m_nThumbBgY = y;
    }
    pbmOld = dcMem.SelectObject(image);
    DrawBitmap(&dc, x, y, m_nThumbWidth, m_nThumbHeight, &dcMem, 0, 0, mask, m_bTransparentThumb);
    dcMem.SelectObject(pbmOld);
  }

  if (m_bDrawFocusRect && m_bFocus && m_bEnable) {
    dc.DrawFocusRect(m_rect);
    m_bFocusRect = TRUE;
  }
}

void CBitmapSlider::PostToParent(UINT message) {
  HWND parent = ::GetParent(m_hWnd);
  if (parent) ::PostMessageW(parent, message, (WPARAM)GetDlgCtrlID(), (LPARAM)m_nPos);
}

void CBitmapSlider::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_bEnable) return;
  SetCapture();
  SetFocus();
  m_bLButtonDown = TRUE;
  // A press on the thumb keeps its grip; elsewhere the thumb jumps to centre
  // on the pointer.
  int half = m_bVertical ? m_nThumbHeight / 2 : m_nThumbWidth / 2;
  m_nMouseOffset = (m_bVertical ? point.y : point.x) - Pos2Pixel(m_nPos);
  if (std::abs(m_nMouseOffset) > half) m_nMouseOffset = 0;
  OnMouseMove(nFlags, point);
  Invalidate(TRUE);
  CStatic::OnLButtonDown(nFlags, point);
}

void CBitmapSlider::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bEnable || !m_bLButtonDown) return;
  int p;
  if (m_bVertical) {
    p = point.y - m_nMouseOffset;
    if (p > m_nHeight - m_nThumbHeight / 2 - m_nMarginBottom) p = m_nHeight - m_nThumbHeight / 2 - m_nMarginBottom;
    if (p < m_nThumbHeight / 2 + m_nMarginTop) p = m_nThumbHeight / 2 + m_nMarginTop;
  } else {
    p = point.x - m_nMouseOffset;
    if (p < m_nMarginLeft + m_nThumbWidth / 2) p = m_nMarginLeft + m_nThumbWidth / 2;
    if (p > m_nWidth - m_nMarginRight - m_nThumbWidth / 2) p = m_nWidth - m_nMarginRight - m_nThumbWidth / 2;
  }
  if (p != Pos2Pixel(m_nPos)) {
    SetPos(Pixel2Pos(p));
    PostToParent(WM_BITMAP_SLIDER_MOVING);
  }
  CStatic::OnMouseMove(nFlags, point);
}

void CBitmapSlider::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_bEnable) return;
  // Only a press on the slider ends in a move notice; a press elsewhere
  // released over it is not one.
  BOOL dragged = m_bLButtonDown;
  m_bLButtonDown = FALSE;  // before the release, so losing the capture adds no notice
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate(TRUE);
  if (dragged) PostToParent(WM_BITMAP_SLIDER_MOVED);
  CStatic::OnLButtonUp(nFlags, point);
}

// Losing the capture mid-drag (a pop-up, another program) ends the drag as a
// release would; otherwise the thumb would follow a mouse with no button held.
void CBitmapSlider::OnCaptureChanged(CWnd* pWnd) {
  if (m_bLButtonDown) {
    m_bLButtonDown = FALSE;
    Invalidate(TRUE);
    PostToParent(WM_BITMAP_SLIDER_MOVED);
  }
  CStatic::OnCaptureChanged(pWnd);
}

UINT CBitmapSlider::OnGetDlgCode() { return CStatic::OnGetDlgCode(); }

void CBitmapSlider::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!m_bEnable) return;
  long long pos = m_nPos;
  switch (nChar) {
    case VK_PRIOR: pos -= m_nPage; break;
    case VK_NEXT: pos += m_nPage; break;
    case VK_END: pos = m_nMax; break;
    case VK_HOME: pos = m_nMin; break;
    case VK_RIGHT:
    case VK_DOWN: pos += 1; break;
    case VK_LEFT:
    case VK_UP: pos -= 1; break;
    default: CStatic::OnKeyDown(nChar, nRepCnt, nFlags); return;
  }
  SetPos(Clamp64(pos));
  PostToParent(WM_BITMAP_SLIDER_MOVED);
}

void CBitmapSlider::OnKillFocus(CWnd* pNewWnd) {
  CStatic::OnKillFocus(pNewWnd);
  m_bFocus = FALSE;
  Invalidate(TRUE);
}

void CBitmapSlider::OnSetFocus(CWnd* pOldWnd) {
  CStatic::OnSetFocus(pOldWnd);
  m_bFocus = TRUE;
  Invalidate(TRUE);
}

void CBitmapSlider::OnDestroy() {
  CStatic::OnDestroy();
  FreeChannel();
  FreeThumb();
}
