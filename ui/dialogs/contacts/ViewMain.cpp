/*
 * Shows a picture that is dragged, zoomed and turned beneath a centred crop frame, and works out
 * which part of it the frame covers. Zoom, resting offset and current drag together place the
 * picture; painting and the crop calculation use the same three values, so what is seen is what is
 * cut. Loading doesn't place the picture: ResetZoom or FitToView has to follow. Offsets are
 * remembered for each zoom step and are dropped as soon as a drag, a turn or a reset makes them
 * stale.
 */
#include "ViewMain.h"

#include "GlobalFunction.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Gdiplus;

IMPLEMENT_DYNAMIC(CViewMain, CScrollView)

BEGIN_MESSAGE_MAP(CViewMain, CScrollView)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CViewMain::CViewMain() = default;

// The view owns the picture. A pointer from GetImage is dead after the next LoadImageFile, and
// after a FitToView that replaces the picture.
CViewMain::~CViewMain() { delete m_pImage; }

// Three ranges meet here: position 0 gives 1/12 and 10 gives 1/2, 11 to 14 give 0.6 to 0.9, and
// from 15 on each step adds 0.3, so 29 gives 5.2. Negative positions count as 0, and the result is
// never zero, which SetZoomStep relies on when it divides.
float CViewMain::ZoomOfPosition(int p) {
  if (p >= 15) return 1.0f + 0.3f * static_cast<float>(p - 15);
  if (p >= 11) return static_cast<float>(p - 5) / 10.0f;
  return 1.0f / static_cast<float>(12 - std::max(p, 0));
}

// Positions 15 to 29 become 1 to 15, and 14 down to 0 become -2 to -16. Each position has its own
// number, so it can serve as the key of m_offsets.
int CViewMain::StepOfPosition(int p) { return p >= 15 ? p - 14 : p - 16; }

CRect CViewMain::RectUnderFrame(int fx, int fy, int fw, int fh, int px, int py, float zoom, int pw, int ph) {
  // One axis at a time: a frame at 100, 120 long, over a picture drawn at 40 with zoom 2 covers
  // picture pixels 30 to 90. With the picture at 160 the start would be -30, so it becomes 0 and
  // the end 30.
  auto span = [zoom](int frameAt, int frameLen, int picAt, int picLen, LONG& lo, LONG& hi) {
    float a = static_cast<float>(frameAt - picAt) / zoom;
    float b = a + static_cast<float>(frameLen) / zoom;
    if (a < 0) {
      b = static_cast<float>(frameLen) / zoom - std::fabs(a);
      a = 0;
    }
    lo = static_cast<LONG>(a);
    hi = static_cast<LONG>(std::clamp(b, 0.0f, static_cast<float>(picLen)));
  };
  CRect r;
  span(fx, fw, px, pw, r.left, r.right);
  span(fy, fh, py, ph, r.top, r.bottom);
  return r;
}

int CViewMain::OnCreate(LPCREATESTRUCT lpcs) {
  if (CScrollView::OnCreate(lpcs) == -1) return -1;
  // The picture moves under the frame; the view itself never scrolls.
  SetScrollSizes(MM_TEXT, CSize(0, 0));
  LOGFONTW lf{};
  lf.lfHeight = -15;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
  return 0;
}

int CViewMain::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // Not a frame's view: activation is the window's own business.
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

CSize CViewMain::ClientSize() const {
  CRect cr;
  if (m_hWnd) GetClientRect(&cr);
  return cr.Size();
}

CSize CViewMain::PictureSize() const {
  if (!m_pImage) return CSize(0, 0);
  return CSize(static_cast<int>(m_pImage->GetWidth()), static_cast<int>(m_pImage->GetHeight()));
}

CPoint CViewMain::FramePosition() const {
  CSize c = ClientSize();
  return CPoint((c.cx - m_frame.Width()) / 2, (c.cy - m_frame.Height()) / 2);
}

// The offset that would centre the picture; it's negative when the picture is larger than the
// view. A width of 200 in a view of 400 gives 100 at zoom 1 and -200 at zoom 4. The drawn offset
// is left alone.
void CViewMain::CalcCenterOffset() {
  CSize c = ClientSize(), p = PictureSize();
  m_ptCenter = CPoint(static_cast<int>((c.cx - m_fZoom * p.cx) / 2), static_cast<int>((c.cy - m_fZoom * p.cy) / 2));
}

BOOL CViewMain::LoadImageFile(const CString& strPath) {
  // The old picture goes first, so after a failed load there is no picture and no dimension text,
  // but the new path is kept.
  delete m_pImage;
  m_pImage = nullptr;
  m_strDimension.Empty();
  m_strFilePath = strPath;
  if (::GetFileAttributesW(strPath) == INVALID_FILE_ATTRIBUTES) return FALSE;
  auto image = std::make_unique<CGdiImage>(static_cast<LPCTSTR>(strPath));
  if (image->GetLastStatus() != Ok || image->GetWidth() == 0 || image->GetHeight() == 0) return FALSE;
  m_pImage = image.release();
  m_strDimension.Format(u"%dx%d", static_cast<int>(m_pImage->GetWidth()), static_cast<int>(m_pImage->GetHeight()));
  CalcCenterOffset();
  return TRUE;
}

void CViewMain::ResetZoom() {
  m_offsets.clear();
  m_fZoom = 1.0f;
  m_nZoomStep = 1;
  CalcCenterOffset();
  m_ptOffset = m_ptCenter;
  m_ptDrag = CPoint(0, 0);
  GetImageRectUnderFrame();
}

void CViewMain::SetZoomStep(int nPos) {
  const float zoom = ZoomOfPosition(nPos);
  const int step = StepOfPosition(nPos);
  // Keeps an entry already stored for the step being left. Coming back to a step thus restores its
  // exact offset, with no rounding drift.
  m_offsets.emplace(m_nZoomStep, m_ptOffset);
  // The drawn picture scaled about its own centre.
  CSize p = PictureSize();
  const double w0 = m_fZoom * p.cx, h0 = m_fZoom * p.cy;
  const double cx = m_ptOffset.x + w0 / 2, cy = m_ptOffset.y + h0 / 2;
  const double k = zoom / m_fZoom;
  // A 200 wide picture at x 100 and zoom 1 has its centre at 200; position 10 halves the zoom, so
  // x becomes 150. This needs the old m_fZoom, which is why the members change only further down.
  const CPoint scaled(static_cast<int>(std::lround(cx - w0 * k / 2)), static_cast<int>(std::lround(cy - h0 * k / 2)));
  auto known = m_offsets.find(step);
  if (known != m_offsets.end()) {
    m_ptOffset = known->second;
  } else {
    m_ptOffset = scaled;
    m_offsets[step] = scaled;
  }
  m_fZoom = zoom;
  m_nZoomStep = step;
  CalcCenterOffset();
  if (m_hWnd) Invalidate(FALSE);
}

void CViewMain::RotateLeft() {
  if (m_pImage) m_pImage->RotateFlip(Rotate270FlipNone);
  // A quarter turn swaps width and height, so offsets stored for the old shape no longer fit.
  m_offsets.clear();
  CalcCenterOffset();
  if (m_hWnd) Invalidate(FALSE);
}

void CViewMain::RotateRight() {
  if (m_pImage) m_pImage->RotateFlip(Rotate90FlipNone);
  m_offsets.clear();
  CalcCenterOffset();
  if (m_hWnd) Invalidate(FALSE);
}

void CViewMain::FitToView() {
  ResetZoom();
  CSize c = ClientSize(), p = PictureSize();
  if (!m_pImage || p.cx <= 0 || p.cy <= 0 || c.cx <= 0 || c.cy <= 0) return;
  const float fw = static_cast<float>(c.cx) / p.cx, fh = static_cast<float>(c.cy) / p.cy;
  // The smaller ratio lets both sides fit: a 600x300 picture in a 300x200 view gets 0.5, becomes
  // 300x150 and lies at (0, 25).
  const float f = std::min(fw, fh);
  // Rounded: the resize keeps the picture's proportions within this size.
  const int nw = std::max(1, static_cast<int>(std::lround(p.cx * f)));
  const int nh = std::max(1, static_cast<int>(std::lround(p.cy * f)));
  std::unique_ptr<Bitmap> resized(m_pImage->ResizeImage(CSize(nw, nh), FALSE));
  if (resized) {
    auto fitted = std::make_unique<CGdiImage>(static_cast<INT>(resized->GetWidth()),
                                              static_cast<INT>(resized->GetHeight()), PixelFormat24bppRGB);
    Graphics g(fitted.get());
    g.DrawImage(resized.get(), 0, 0, static_cast<INT>(resized->GetWidth()), static_cast<INT>(resized->GetHeight()));
    delete m_pImage;
    // From here on picture pixels are those of the resized copy, and rectangles under the frame
    // refer to it.
    m_pImage = fitted.release();
  }
  p = PictureSize();
  m_ptOffset = fw <= fh ? CPoint(0, (c.cy - p.cy) / 2) : CPoint((c.cx - p.cx) / 2, 0);
  CalcCenterOffset();
  if (m_hWnd) Invalidate(FALSE);
}

void CViewMain::SetCropSize(int w, int h) {
  m_cropSize = CSize(w, h);
  m_frame.SetRect(0, 0, w, h);
  if (m_hWnd) Invalidate(FALSE);
}

CRect CViewMain::GetImageRectUnderFrame() {
  CPoint f = FramePosition();
  CSize p = PictureSize();
  m_rcUnderFrame = RectUnderFrame(f.x, f.y, m_frame.Width(), m_frame.Height(), m_ptOffset.x + m_ptDrag.x,
                                  m_ptOffset.y + m_ptDrag.y, m_fZoom, p.cx, p.cy);
  return m_rcUnderFrame;
}

// OnDraw covers the whole client area, so erasing first would only flicker.
BOOL CViewMain::OnEraseBkgnd(CDC*) { return TRUE; }

void CViewMain::OnDraw(CDC* pDC) {
  CSize c = ClientSize();
  if (c.cx <= 0 || c.cy <= 0) return;
  if (!m_back.GetSafeHandle() || m_backSize != c) {
    m_back.DeleteObject();
    // Made from pDC, since a new memory DC holds a monochrome bitmap and would yield a monochrome
    // buffer.
    m_back.CreateCompatibleBitmap(pDC, c.cx, c.cy);
    m_backSize = c;
  }
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(&m_back);
  mem.FillSolidRect(0, 0, c.cx, c.cy, RGB(255, 255, 255));
  if (m_pImage) {
    Graphics g(mem.GetSafeHdc());
    CSize p = PictureSize();
    g.DrawImage(m_pImage, static_cast<REAL>(m_ptOffset.x + m_ptDrag.x), static_cast<REAL>(m_ptOffset.y + m_ptDrag.y),
                m_fZoom * p.cx, m_fZoom * p.cy);
  }
  GetImageRectUnderFrame();
  CPoint f = FramePosition();
  m_frame.DrawOutline(&mem, f.x, f.y);
  pDC->BitBlt(0, 0, c.cx, c.cy, &mem, 0, 0, SRCCOPY);
  // The buffer must be out of the DC before a later paint deletes it on a size change.
  mem.SelectObject(old);
}

void CViewMain::OnLButtonDown(UINT, CPoint point) {
  // With the capture, the release arrives even when the mouse has left the view.
  SetCapture();
  m_ptDown = point;
  m_ptCur = point;
  m_bDragging = TRUE;
}

void CViewMain::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bDragging || !(nFlags & MK_LBUTTON)) return;
  m_ptCur = point;
  // The whole way since the button went down, not the last move, so skipped moves add no error.
  m_ptDrag = point - m_ptDown;
  Invalidate(FALSE);
}

void CViewMain::OnLButtonUp(UINT, CPoint point) {
  if (!m_bDragging) return;
  m_bDragging = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  m_ptDrag = point - m_ptDown;
  // The drag becomes part of the offset and is zeroed at once; otherwise the next paint would
  // count it twice.
  m_ptOffset += m_ptDrag;
  m_ptDrag = CPoint(0, 0);
  m_offsets.clear();
  Invalidate(FALSE);
}

BOOL CViewMain::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    LPCTSTR name = MAKEINTRESOURCE(IDC_HAND_CURSOR);
    HCURSOR hand = ::LoadCursorW(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
    // The packs carry no cursors yet: the system's hand stands in.
    if (!hand) hand = ::LoadCursorW(nullptr, IDC_HAND);
    ::SetCursor(hand);
    return TRUE;
  }
  return CScrollView::OnSetCursor(pWnd, nHitTest, message);
}
