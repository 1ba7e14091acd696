/*
 * Paints a title band in layers: the middle image tiled over the full width, the left and right
 * end pieces on top, then an optional icon and the title. The constructor loads default images and
 * a font, and the setters replace them. Only SetHeaderTitle asks for a repaint; the other settings
 * show at the next one. Where the icon lands decides how the title is laid out.
 */
#include "controls/Header.h"

#include "GlobalFunction.h"
#include "drawing/MemDCEx.h"

IMPLEMENT_DYNAMIC(CHeader, CWnd)

BEGIN_MESSAGE_MAP(CHeader, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHeader::CHeader() : m_title(u" ") {
  m_middle.LoadBitmap(11095);
  m_right.LoadBitmap(11097);
  m_left.LoadBitmap(11096);
  LOGFONTW lf{};
  lf.lfHeight = 11;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
}

CHeader::~CHeader() = default;

void CHeader::SetHeaderImageResource(UINT left, UINT middle, UINT right) {
  m_left.DeleteObject();
  m_middle.DeleteObject();
  m_right.DeleteObject();
  m_left.LoadBitmap(left);
  m_middle.LoadBitmap(middle);
  m_right.LoadBitmap(right);
}

void CHeader::SetHeaderTitle(const WCHAR* title, int iconIndex) {
  m_title.Format(u"%s", title ? title : u"");
  m_iconIndex = iconIndex;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CHeader::SetHeaderFont(LOGFONTW& lf) {
  // CreateFontIndirect attaches its handle to an empty CFont, so the old font has to go first.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
}

void CHeader::SetIconResource(UINT imageBitmap, UINT maskBitmap, UINT iconWidth, UINT iconHeight) {
  m_iconWidth = iconWidth;
  m_iconHeight = iconHeight;
  m_icons.DeleteImageList();
  m_icons.Create((int)iconWidth, (int)iconHeight, ILC_COLOR24 | ILC_MASK, 1, 1);
  CBitmap image, mask;
  image.LoadBitmap(imageBitmap);
  mask.LoadBitmap(maskBitmap);
  // The image list copies the pictures, cutting the bitmap into icons of iconWidth, so both
  // bitmaps can be freed right after.
  if (image.GetSafeHandle()) m_icons.Add(&image, mask.GetSafeHandle() ? &mask : nullptr);
  image.DeleteObject();
  mask.DeleteObject();
}

int CHeader::GetRightHeaderHeight() { return m_right.GetSafeHandle() ? m_right.GetSize().cy : 0; }

BOOL CHeader::OnEraseBkgnd(CDC*) { return TRUE; }

void CHeader::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx dc(&paint, &rc);
  int w = m_middle.GetSafeHandle() ? m_middle.GetSize().cx : 0;
  if (w > 0)
    for (int x = 0; x < rc.Width(); x += w) m_middle.Paint(&dc, x, 0);
  if (m_left.GetSafeHandle()) m_left.Paint(&dc, 0, 0);
  if (m_right.GetSafeHandle()) m_right.Paint(&dc, rc.right - m_right.GetSize().cx, 0);

  // Measured in the title font: the default font would place the icon wrong.
  CFont* old = dc.SelectObject(&m_font);
  int titleWidth = dc.GetTextExtent(m_title).cx;
  bool afterIcon = false;
  m_lastIconX = -1;
  if (m_iconIndex != -1 && m_icons.GetSafeHandle()) {
    HICON icon = m_icons.ExtractIcon(m_iconIndex);
    if (icon) {
      int x;
      if (CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_GREEK) {
        x = 2;
        afterIcon = true;
      } else if (m_leftAlign) {
        x = 5;
      } else {
        // Centres icon and title together with 40 pixels set aside: a band of 300 and a title of
        // 100 put the icon at 80. A band of 130 gives -5, so the icon is held at 2 and the title
        // starts after it.
        x = (rc.Width() - titleWidth - 40) / 2;
        if (x < 2) {
          x = 2;
          afterIcon = true;
        }
      }
      int room = rc.Height() - (int)m_iconHeight;
      // An icon of 16 in a band of 13 gives room -3 and y -2, where plain division would give -1.
      int y = room >= 0 ? room / 2 : -((1 - room) / 2);  // rounded down when the icon is taller
      ::DrawIconEx(dc.GetSafeHdc(), x, y, icon, (int)m_iconWidth, (int)m_iconHeight, 0, nullptr, DI_NORMAL);
      ::DestroyIcon(icon);
      m_lastIconX = x;
    }
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_textColor);
  // The title starts two pixels after the icon in both left-hand layouts: with a 16-pixel icon d
  // is 18, so an icon at 2 has its text at 20 and one at 5 has it at 23.
  int d = m_iconIndex == -1 ? 0 : (int)m_iconWidth + 2;
  CRect text;
  UINT format;
  if (afterIcon) {
    text = CRect(d + 2, 0, rc.Width() + 4, rc.Height());
    format = 0x8024;
  } else if (m_leftAlign) {
    text = CRect(d + 5, 0, d + rc.Width() + 2, rc.Height());
    format = 0x8024;
  } else {
    text = rc;
    format = 0x8025;
  }
  m_lastTitle = text;
  dc.DrawText(m_title, text, format);
  dc.SelectObject(old);
}
