/*
 * Paints a whole list header by itself into an off-screen buffer. OnPaint reads the columns, sorts
 * them by display order and takes each through background, text and, for the sorted column, the
 * arrow; a last background call fills the strip to the right of them. The drawing methods get
 * their input in a DRAWITEMSTRUCT whose itemData points to the column's HDITEM. The text
 * rectangles of a paint stay in m_lastText until the next one, for LastTextRect to read.
 */
#include "controls/FlatHeaderCtrlEx.h"

#include <toolkit/BufferDC.h>

#include <algorithm>
#include <vector>

#include "GlobalFunction.h"

IMPLEMENT_DYNAMIC(CXTFlatHeaderCtrlEx, CXTFlatHeaderCtrl)

BEGIN_MESSAGE_MAP(CXTFlatHeaderCtrlEx, CXTFlatHeaderCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

CXTFlatHeaderCtrlEx::CXTFlatHeaderCtrlEx()
    : m_shadow(::GetSysColor(COLOR_BTNSHADOW)), m_light(::GetSysColor(COLOR_BTNHIGHLIGHT)) {
  LOGFONTW lf{};
  lf.lfHeight = 12;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
  m_tile.LoadBitmap(11161);
}

CXTFlatHeaderCtrlEx::~CXTFlatHeaderCtrlEx() = default;

// A column without an entry, such as one too narrow for text at the last paint, yields an empty
// rectangle.
CRect CXTFlatHeaderCtrlEx::LastTextRect(int col) const {
  auto it = m_lastText.find(col);
  return it == m_lastText.end() ? CRect() : it->second;
}

void CXTFlatHeaderCtrlEx::OnPaint() {
  CPaintDC paint(this);
  CXTPClientRect client(this);
  CXTPBufferDC dc(paint.GetSafeHdc(), client);
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.SetTextColor(m_textColor);
  dc.SetBkMode(TRANSPARENT);

  struct Column {
    int index;
    HDITEMW item;
    WCHAR text[256];
  };
  int count = GetItemCount();
  std::vector<Column> cols((size_t)std::max(0, count));
  for (int i = 0; i < count; ++i) {
    Column& c = cols[(size_t)i];
    c.index = i;
    c.item = HDITEMW{};
    c.item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_ORDER;
    c.item.pszText = c.text;
    c.item.cchTextMax = 255;
    c.text[0] = 0;
    GetItem(i, &c.item);
  }
  std::stable_sort(cols.begin(), cols.end(), [](const Column& a, const Column& b) { return a.item.iOrder < b.item.iOrder; });
  m_lastText.clear();
  // x adds up the widths in display order, so each column starts where the one to its left ends.
  int x = 0;
  for (Column& c : cols) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_HEADER;
    dis.itemID = (UINT)c.index;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ItemPressed(c.index) ? ODS_SELECTED : 0;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(x, 0, x + c.item.cxy, client.bottom);
    dis.itemData = (ULONG_PTR)&c.item;
    DrawItemBackground(&dis);
    DrawItemText(&dis);
    x += c.item.cxy;
  }
  DRAWITEMSTRUCT rest{};
  rest.CtlType = ODT_HEADER;
  // No column has the index count, and itemData stays null, so this structure is fit for the
  // background call only.
  rest.itemID = (UINT)count;
  rest.itemAction = ODA_DRAWENTIRE;
  rest.hwndItem = m_hWnd;
  rest.hDC = dc.GetSafeHdc();
  rest.rcItem = CRect(x, 0, client.right, client.bottom);
  DrawItemBackground(&rest);
  dc.SelectObject(oldFont);
}

void CXTFlatHeaderCtrlEx::DrawItemBackground(DRAWITEMSTRUCT* dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r = dis->rcItem;
  int w = m_tile.GetSafeHandle() ? m_tile.GetSize().cx : 0;
  // One tile more than the whole ones covers the remainder: a width of 25 with tiles of 10 gives
  // tiles at 0, 10 and 20. What spills over on the right is painted over by the next column, which
  // relies on painting from left to right.
  if (w > 0)
    for (int i = 0; i <= r.Width() / w; ++i) m_tile.Paint(dc, r.left + i * w, r.top);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom);
  dc->SelectObject(old);
}

void CXTFlatHeaderCtrlEx::DrawItemText(DRAWITEMSTRUCT* dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  auto* item = reinterpret_cast<HDITEMW*>(dis->itemData);
  CRect area = dis->rcItem;
  area.DeflateRect(m_textInset, 0);
  BOOL ascending = TRUE;
  bool sorted = GetSortedCol(&ascending) == (int)dis->itemID;
  // Keeps room for the arrow with a margin on both sides, 2 * 10 + 8 = 28 pixels. A column from 0
  // to 100 has its text area at 6 to 94, and at 6 to 66 when sorted.
  if (sorted) area.right -= 2 * m_arrowMargin + m_arrowWidth;
  CString text = item ? item->pszText : u"";
  CSize size = dc->GetTextExtent(text);
  CRect r;
  r.top = m_textTop > 0 ? m_textTop : (dis->rcItem.bottom - dis->rcItem.top - size.cy) / 2;
  r.bottom = r.top + size.cy;
  int fmt = item ? (item->fmt & HDF_JUSTIFYMASK) : HDF_LEFT;
  if (fmt == HDF_RIGHT) r.left = area.right - size.cx;
  else if (fmt == HDF_CENTER) r.left = area.left + (area.Width() - size.cx) / 2;
  else r.left = area.left;
  r.right = r.left + size.cx;
  // Text wider than the area is held to it: right-aligned text of 120 in an area from 6 to 94
  // would start at -26 and is drawn from 6.
  r.left = std::max(r.left, area.left);
  r.right = std::min(r.right, area.right);
  bool pressed = (dis->itemState & ODS_SELECTED) != 0;
  // The arrow gets the text rectangle before the pressed offset is applied, because
  // DrawItemSortArrow moves itself by one pixel when pressed. After the offset it would move
  // twice.
  if (HasSortArrow() && sorted) {
    DRAWITEMSTRUCT arrow = *dis;
    arrow.rcItem = r;
    DrawItemSortArrow(&arrow, ascending);
  }
  if (r.Width() > 0) {
    if (pressed) r.OffsetRect(1, 1);
    m_lastText[(int)dis->itemID] = r;
    dc->SetTextColor(m_textColor);
    dc->DrawText(text, r, 0x8024);
  }
}

void CXTFlatHeaderCtrlEx::DrawItemSortArrow(DRAWITEMSTRUCT* dis, int ascending) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r = dis->rcItem;
  int x0 = r.right + m_arrowMargin;
  // Centres the arrow on the text and lifts it one pixel: text at top 4 with height 12 and an
  // arrow of 7 gives 4 + 2 - 1 = 5.
  int top = r.top + (r.Height() - m_arrowHeight) / 2 - 1;
  if (dis->itemState & ODS_SELECTED) {
    ++top;
    ++x0;
  }
  int bottom = top + m_arrowHeight, middle = x0 + m_arrowWidth / 2;
  CPen light(PS_SOLID, 1, m_light), shadow(PS_SOLID, 1, m_shadow);
  CPen* old = dc->SelectObject(&light);
  if (ascending) {
    dc->MoveTo(middle, top);
    dc->LineTo(x0 + m_arrowWidth, bottom);
    dc->LineTo(x0, bottom);
    dc->SelectObject(&shadow);
    dc->LineTo(middle, top);
  } else {
    // Pointing down, the left and top edges are in shadow and the right edge is light; pointing
    // up, only the left edge is in shadow.
    dc->SelectObject(&shadow);
    dc->MoveTo(middle, bottom);
    dc->LineTo(x0, top);
    dc->LineTo(x0 + m_arrowWidth, top);
    dc->SelectObject(&light);
    dc->MoveTo(middle, bottom);
    dc->LineTo(x0 + m_arrowWidth, top);
  }
  dc->SelectObject(old);
}
