#include "controls/BitmapSliderEx.h"

namespace {

// The channel pieces are 6 pixels along the slider and 11 across it.
const int kPieceAlong = 6;
const int kPieceAcross = 11;

CSize SizeOf(CBitmap& bm) {
  BITMAP info{};
  if (!bm.GetSafeHandle() || !bm.GetBitmap(&info)) return CSize(0, 0);
  return CSize(info.bmWidth, info.bmHeight);
}

// A new bitmap holding the w x h part of source at (x, y).
BOOL CutOut(CDC* ref, CBitmap& source, int x, int y, int w, int h, CBitmap& out) {
  out.DeleteObject();
  if (w <= 0 || h <= 0 || !out.CreateCompatibleBitmap(ref, w, h)) return FALSE;
  CDC src, dst;
  src.CreateCompatibleDC(ref);
  dst.CreateCompatibleDC(ref);
  CBitmap* oldSrc = src.SelectObject(&source);
  CBitmap* oldDst = dst.SelectObject(&out);
  dst.BitBlt(0, 0, w, h, &src, x, y, SRCCOPY);
  src.SelectObject(oldSrc);
  dst.SelectObject(oldDst);
  return TRUE;
}

}  // namespace

IMPLEMENT_DYNAMIC(CBitmapSliderEx, CBitmapSlider)

BEGIN_MESSAGE_MAP(CBitmapSliderEx, CBitmapSlider)
ON_WM_SIZE()
END_MESSAGE_MAP()

CBitmapSliderEx::CBitmapSliderEx() {
  m_nWidth = 0;
  m_nHeight = 0;
}

CBitmapSliderEx::~CBitmapSliderEx() {
  m_bmLeft.DeleteObject();
  m_bmMiddle.DeleteObject();
  m_bmRight.DeleteObject();
}

BOOL CBitmapSliderEx::SetBitmapChannelEx(UINT nLeftID, UINT nMiddleID, UINT nRightID, BOOL bHorizontal) {
  m_bmLeft.DeleteObject();
  m_bmMiddle.DeleteObject();
  m_bmRight.DeleteObject();
  if (!m_bmLeft.LoadBitmap(nLeftID) || !m_bmMiddle.LoadBitmap(nMiddleID) || !m_bmRight.LoadBitmap(nRightID)) {
    m_bmLeft.DeleteObject();
    m_bmMiddle.DeleteObject();
    m_bmRight.DeleteObject();
    return FALSE;
  }
  CSize left = SizeOf(m_bmLeft);
  if (bHorizontal) m_nHeight = left.cy;
  else m_nWidth = left.cx;
  m_rect.SetRect(0, 0, m_nWidth, m_nHeight);
  m_bmChannelActive.DeleteObject();
  m_bmChannelActiveMask.DeleteObject();
  m_bmChannelMask.DeleteObject();
  m_bChannelActive = FALSE;
  m_bTransparentChannel = FALSE;
  m_bChannel = TRUE;
  m_bResizable = TRUE;
  return TRUE;
}

BOOL CBitmapSliderEx::SetBitmapThumbEx(UINT nThumbID) {
  CBitmap strip;
  if (!strip.LoadBitmap(nThumbID)) return FALSE;
  CSize s = SizeOf(strip);
  int w = s.cx / 3;
  FreeThumb();
  CClientDC screen(nullptr);
  if (!CutOut(&screen, strip, 0, 0, w, s.cy, m_bmThumb) || !CutOut(&screen, strip, w, 0, w, s.cy, m_bmThumbActive)) {
    FreeThumb();
    m_bThumb = FALSE;
    return FALSE;
  }
  m_nThumbWidth = w;
  m_nThumbHeight = s.cy;
  m_bTransparentThumb = FALSE;
  m_bThumbActive = TRUE;
  m_bThumb = TRUE;
  return TRUE;
}

void CBitmapSliderEx::SetResize(int nWidth) {
  m_nWidth = nWidth;
  m_rect.SetRect(0, 0, m_nWidth, m_nHeight);
  if (GetSafeHwnd()) SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The channel: the left piece at the start, the middle piece repeated, the
// right piece at the end.
void CBitmapSliderEx::BuildChannel() {
  if (!m_bmLeft.GetSafeHandle() || !m_bmMiddle.GetSafeHandle() || !m_bmRight.GetSafeHandle()) return;
  if (m_nWidth <= 0 || m_nHeight <= 0) return;
  CClientDC screen(this);
  m_bmChannel.DeleteObject();
  if (!m_bmChannel.CreateCompatibleBitmap(&screen, m_nWidth, m_nHeight)) return;
  CDC dst, src;
  dst.CreateCompatibleDC(&screen);
  src.CreateCompatibleDC(&screen);
  CBitmap* oldDst = dst.SelectObject(&m_bmChannel);
  CBitmap* oldSrc = src.SelectObject(&m_bmLeft);
  int length = m_bVertical ? m_nHeight : m_nWidth;
  int w = m_bVertical ? kPieceAcross : kPieceAlong;
  int h = m_bVertical ? kPieceAlong : kPieceAcross;
  auto put = [&](int along) {
    if (m_bVertical) dst.BitBlt(0, along, w, h, &src, 0, 0, SRCCOPY);
    else dst.BitBlt(along, 0, w, h, &src, 0, 0, SRCCOPY);
  };
  put(0);
  src.SelectObject(&m_bmMiddle);
  int copies = (length - 2 * kPieceAlong) / kPieceAlong + 1;
  for (int i = 0; i < copies; ++i) put(kPieceAlong * (i + 1));
  src.SelectObject(&m_bmRight);
  put(length - kPieceAlong);
  src.SelectObject(oldSrc);
  dst.SelectObject(oldDst);
}

void CBitmapSliderEx::OnSize(UINT nType, int cx, int cy) {
  CBitmapSlider::OnSize(nType, cx, cy);
  if (!m_bResizable) return;
  // A new length rebuilds the channel; so does the first size after
  // SetResize, which stored the length before the window had it.
  CSize built = SizeOf(m_bmChannel);
  if (m_bVertical) {
    if (cy > 0 && (cy != m_nHeight || built != CSize(m_nWidth, cy))) {
      m_nHeight = cy;
      m_rect.bottom = cy;
      BuildChannel();
    }
  } else if (cx > 0 && (cx != m_nWidth || built != CSize(cx, m_nHeight))) {
    m_nWidth = cx;
    m_rect.right = cx;
    BuildChannel();
  }
}
