#include "controls/StaticEx.h"

#include "GlobalFunction.h"

IMPLEMENT_DYNAMIC(CStaticEx, CStatic)

BEGIN_MESSAGE_MAP(CStaticEx, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
void MakeFont(CFont& font, int height, int weight) {
  font.DeleteObject();
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  font.CreateFontIndirect(&lf);
}
}  // namespace

int StaticExFormat(int align, bool bitmapMode) {
  switch (align) {
    case ALIGN_POS_LEFT: return 0x8024;
    case ALIGN_POS_CENTER: return 0x8025;
    case ALIGN_POS_RIGHT: return 0x8026;
    case ALIGN_POS_MULTILINE: return bitmapMode ? 0x1010 : 0x3010;
    case ALIGN_POS_TOP: return 0x8020;
    default: return -1;
  }
}

CStaticEx::CStaticEx() { MakeFont(m_font, 12, 0); }

CStaticEx::~CStaticEx() = default;

void CStaticEx::SetFont(LOGFONTW& lf) {
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
}

void CStaticEx::SetBoldFont(int height) { MakeFont(m_font, height, FW_BOLD); }

void CStaticEx::SetString(CString text, _ALIGN_POS align) {
  if (m_password)
    for (int i = 0; i < text.GetLength(); ++i)
      if (text[i] != u' ') text.SetAt(i, u'*');
  m_text = text;
  m_align = align;
  if (GetSafeHwnd()) Invalidate();
}

void CStaticEx::AfterBitmapLoaded(COLORREF transparent) {
  m_transparent = transparent;
  m_noBitmap = 0;
  CSize s = m_bitmap.GetSize();
  if (GetSafeHwnd()) SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStaticEx::LoadBitmapW(UINT resourceId, COLORREF transparent) {
  m_bitmap.DeleteObject();
  m_bitmap.LoadBitmap(resourceId);
  AfterBitmapLoaded(transparent);
}

void CStaticEx::LoadBitmapW(HBITMAP bitmap, COLORREF transparent) {
  m_bitmap.DeleteObject();
  if (bitmap) m_bitmap.Attach(bitmap);
  AfterBitmapLoaded(transparent);
}

CSize CStaticEx::GetSize() { return m_bitmap.GetSafeHandle() ? m_bitmap.GetSize() : CSize(0, 0); }

CSize CStaticEx::GetTextPixelSize() {
  if (!GetSafeHwnd()) return CSize(0, 0);
  CClientDC dc(this);
  return dc.GetTextExtent(m_text);
}

void CStaticEx::InitToolTip() {
  if (m_toolTip.GetSafeHwnd() || !GetSafeHwnd()) return;
  m_toolTip.Create(this);
  m_toolTip.SetMaxTipWidth(300);
  m_toolTip.Activate(FALSE);
}

void CStaticEx::ActivateTooltip(int activate) {
  if (m_toolTip.GetSafeHwnd() && m_toolTip.GetToolCount() > 0) m_toolTip.Activate(activate);
}

void CStaticEx::SetToolTipText(CString text, int activate) {
  InitToolTip();
  if (!m_toolTip.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  if (m_toolTip.GetToolCount() > 0) m_toolTip.DelTool(this, 1);
  m_toolTip.AddTool(this, text, &rc, 1);
  m_toolTip.Activate(activate);
}

BOOL CStaticEx::PreTranslateMessage(MSG* msg) { return CStatic::PreTranslateMessage(msg); }

BOOL CStaticEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CStaticEx::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.SetTextColor(m_textColor);
  // Both modes show the window text while no text of its own is stored.
  CString text = m_text;
  if (text.IsEmpty()) GetWindowText(text);
  if (m_noBitmap) {
    if (m_backColor != 0xFFFFFFFF) dc.FillSolidRect(rc, m_backColor);
    int format = StaticExFormat(m_align, false);
    dc.SetBkMode(TRANSPARENT);
    if (format >= 0) dc.DrawText(text, rc, (UINT)format);
  } else {
    CSize s = m_bitmap.GetSize();
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, s.cx, s.cy);
    CBitmap* oldBmp = mem.SelectObject(&buffer);
    CFont* memFont = mem.SelectObject(&m_font);
    mem.SetTextColor(m_textColor);
    m_bitmap.Paint(&mem, 0, 0);
    mem.SetBkMode(TRANSPARENT);
    int format = StaticExFormat(m_align, true);
    CRect area = rc;
    if (m_align == ALIGN_POS_TOP) area.left += 4;
    if (format >= 0) mem.DrawText(text, area, (UINT)format);
    ::TransparentBlt(dc.GetSafeHdc(), 0, 0, s.cx, s.cy, mem.GetSafeHdc(), 0, 0, s.cx, s.cy, RGB(255, 0, 255));
    mem.SelectObject(memFont);
    mem.SelectObject(oldBmp);
  }
  dc.SelectObject(oldFont);
}
