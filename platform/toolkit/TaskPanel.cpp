// The toolkit's task panel: groups laid out top to bottom inside the panel's
// margins, each box sized to its word-wrapped items, drawn with the paint
// manager's colours and scrolled by a vertical offset.
#include "toolkit/TaskPanel.h"

#include <algorithm>

// Lays out groups of text and link items in one column, scrolls them and paints them. Changes to
// groups and items end in Reposition, which computes rectangles in content coordinates, where
// scrolling plays no part, and reuses cached text heights. Paint and the paint manager subtract
// the scroll offset when they draw. Two offsets are kept: the target, which the scroll bar shows,
// and the drawn one, which a timer moves towards it. The panel owns its groups and its paint
// manager, and a group owns its items.
IMPLEMENT_DYNAMIC(CXTPTaskPanel, CWnd)

namespace {

constexpr UINT kScrollStepMs = 10;
constexpr int kIconGap = 4;  // between an item's icon and its text

// Channels are mixed one by one in whole numbers: 123 to 99 at step 1 of 3 gives 115. A den of 0
// comes from a rectangle one row high and gives a.
COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
  if (den <= 0) return a;
  auto ch = [&](int ca, int cb) { return ca + (cb - ca) * num / den; };
  return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

// Fills row by row from clrLight at the top to clrDark on the last row, or in one call when both
// colours are equal.
void FillGradient(CDC* pDC, const CRect& rc, const CXTPPaintManagerColorGradient& g) {
  if (rc.IsRectEmpty()) return;
  if (g.clrLight == g.clrDark) {
    pDC->FillSolidRect(rc, g.clrLight);
    return;
  }
  for (int y = rc.top; y < rc.bottom; ++y)
    pDC->FillSolidRect(rc.left, y, rc.Width(), 1, Mix(g.clrLight, g.clrDark, y - rc.top, rc.Height() - 1));
}

}  // namespace

// ---- images -------------------------------------------------------------------------

BOOL CXTPImageManager::SetIcons(UINT nIDBitmap, int cx, int cy, COLORREF clrMask) {
  // The old list must go before Create can attach a new one. The size is zeroed with it, so after
  // a failed load no stale icon size is reported.
  m_images.DeleteImageList();
  m_size = CSize(0, 0);
  if (!m_images.Create(nIDBitmap, cx, 0, clrMask)) return FALSE;
  m_size = CSize(cx, cy);
  return TRUE;
}

BOOL CXTPImageManager::Draw(CDC* pDC, int nIndex, CPoint pt) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  return m_images.Draw(pDC, nIndex, pt, ILD_TRANSPARENT);
}

// ---- items --------------------------------------------------------------------------

CXTPTaskPanelItem::CXTPTaskPanelItem(CXTPTaskPanel* pPanel, int nType) : m_pPanel(pPanel), m_nType(nType) {}

CXTPTaskPanelItem::~CXTPTaskPanelItem() = default;

// Drops the cached text height, then lays out the whole panel, because a change in one item moves
// what lies below it. An item without a panel just loses its cache.
void CXTPTaskPanelItem::Changed() {
  m_nMeasuredWidth = -1;
  if (m_pPanel) m_pPanel->Reposition();
}

void CXTPTaskPanelItem::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : _T("");
  Changed();
}

void CXTPTaskPanelItem::SetIconIndex(int nIndex) {
  m_nIconIndex = nIndex;
  Changed();
}

void CXTPTaskPanelItem::SetBold(BOOL bBold) {
  m_bBold = bBold;
  Changed();
}

// ---- groups -------------------------------------------------------------------------

CXTPTaskPanelGroup::CXTPTaskPanelGroup(CXTPTaskPanel* pPanel) : CXTPTaskPanelItem(pPanel, xtpTaskItemTypeGroup) {}

CXTPTaskPanelGroup::~CXTPTaskPanelGroup() = default;

// Takes ownership of pItem. It is linked to the panel and stored before Changed, so that the
// layout already includes it.
CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddItem(CXTPTaskPanelGroupItem* pItem) {
  if (!pItem) return nullptr;
  pItem->m_pPanel = m_pPanel;
  pItem->m_pGroup = this;
  m_items.emplace_back(pItem);
  Changed();
  return pItem;
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddTextItem(LPCTSTR lpszText) {
  auto* item = new CXTPTaskPanelGroupItem(m_pPanel, xtpTaskItemTypeText);
  // Set directly and not through SetCaption, which would lay out the panel once before the item is
  // in the group.
  item->m_strCaption = lpszText ? lpszText : _T("");
  return AddItem(item);
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddLinkItem(int nID, int nIconIndex) {
  auto* item = new CXTPTaskPanelGroupItem(m_pPanel, xtpTaskItemTypeLink);
  item->m_nID = nID;
  item->m_nIconIndex = nIconIndex;
  return AddItem(item);
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)].get() : nullptr;
}

// With duplicate IDs the first item added wins.
CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::FindItem(int nID) const {
  for (auto& item : m_items)
    if (item->GetID() == nID) return item.get();
  return nullptr;
}

void CXTPTaskPanelGroup::SetInnerMargins(int left, int top, int right, int bottom) {
  m_rcInner = CRect(left, top, right, bottom);
  Changed();
}

void CXTPTaskPanelGroup::SetIconSize(CSize size) {
  m_szIcon = size;
  Changed();
}

// The group's own size counts when both sides are positive; otherwise the panel's image size is
// used.
CSize CXTPTaskPanelGroup::GetIconSize() const {
  if (m_szIcon.cx > 0 && m_szIcon.cy > 0) return m_szIcon;
  return m_pPanel ? m_pPanel->GetImageManager()->GetIconSize() : CSize(0, 0);
}

void CXTPTaskPanelGroup::SetSpecialGroup(BOOL bSpecial) {
  m_bSpecial = bSpecial;
  Changed();
}

// A shown caption still needs text: Reposition gives no heading to a group whose caption is empty.
void CXTPTaskPanelGroup::ShowCaption(BOOL bShow) {
  m_bCaption = bShow;
  Changed();
}

// ---- paint manager ------------------------------------------------------------------

CXTPTaskPanelPaintManager::CXTPTaskPanelPaintManager() {
  m_clrBackground.SetStandardValue(RGB(123, 162, 231), RGB(99, 117, 214));
  // Both colour sets get the same values first; the lines after the loop then replace some for
  // special groups, so they must stay behind it.
  for (auto* g : {&m_groupNormal, &m_groupSpecial}) {
    g->clrHead.SetStandardValue(RGB(255, 255, 255), RGB(198, 211, 247));
    g->clrHeadTextNormal = RGB(33, 93, 198);
    g->clrClient.SetStandardValue(RGB(214, 223, 247));
    g->clrClientBorder = RGB(255, 255, 255);
    g->clrClientText = RGB(0, 0, 0);
    g->clrClientLink = RGB(33, 93, 198);
  }
  m_groupSpecial.clrHead.SetStandardValue(RGB(0, 73, 181), RGB(40, 91, 197));
  m_groupSpecial.clrHeadTextNormal = RGB(255, 255, 255);
  m_groupSpecial.clrClient.SetStandardValue(RGB(239, 243, 255));
  RefreshMetrics();
}

CXTPTaskPanelPaintManager::~CXTPTaskPanelPaintManager() = default;

void CXTPTaskPanelPaintManager::RefreshMetrics() {
  for (int bold = 0; bold < 2; ++bold) {
    CFont& font = bold ? m_fntBold : m_fntNormal;
    // A CFont holds one font at a time, so the old one is deleted to let this method run again.
    font.DeleteObject();
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lstrcpyW(lf.lfFaceName, _T("DejaVu Sans"));
    font.CreateFontIndirect(&lf);
  }
  m_nCaptionHeight = 25;
}

void CXTPTaskPanelPaintManager::FillTaskPanel(CDC* pDC, CXTPTaskPanel* pPanel) {
  CRect rc;
  pPanel->GetClientRect(&rc);
  FillGradient(pDC, rc, m_clrBackground);
}

// Returns the height of the caption wrapped to nWidth, or 0 when there is no text or no room. The
// format flags must match those in DrawItem, or the drawn text would wrap differently from the
// measured one.
int CXTPTaskPanelPaintManager::CalcTextHeight(CDC* pDC, CXTPTaskPanelItem* pItem, int nWidth) {
  if (pItem->GetCaption().IsEmpty() || nWidth <= 0) return 0;
  CFont* old = pDC->SelectObject(GetItemFont(pItem->IsBold()));
  CRect rc(0, 0, nWidth, 0);
  pDC->DrawText(pItem->GetCaption(), &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_TOP);
  pDC->SelectObject(old);
  return rc.Height();
}

// Rectangles are in content coordinates, so nOffset is taken off before drawing: a group at 300
// with an offset of 120 appears at 180. The box comes first, then the heading, then the items on
// top.
void CXTPTaskPanelPaintManager::DrawGroup(CDC* pDC, CXTPTaskPanelGroup* pGroup, int nOffset) {
  const XTP_TASKPANEL_GROUPCOLORS& c = pGroup->IsSpecialGroup() ? m_groupSpecial : m_groupNormal;
  CRect rc = pGroup->GetTargetRect();
  rc.OffsetRect(0, -nOffset);
  CPen pen(PS_SOLID, 1, c.clrClientBorder);
  CBrush brush(c.clrClient.clrLight);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, m_nRounding, m_nRounding);
  CRect caption = pGroup->GetCaptionRect();
  caption.OffsetRect(0, -nOffset);
  // An empty caption rectangle is how Reposition marks a group without heading.
  int clientTop = caption.IsRectEmpty() ? rc.top : caption.bottom;
  if (c.clrClient.clrLight != c.clrClient.clrDark) {
    // The gradient is made of square-ended rows, so it stays half the rounding away from top and
    // bottom and one pixel inside the sides. Otherwise it would paint over the round corners and
    // the border.
    int r = m_nRounding / 2;
    FillGradient(pDC, CRect(rc.left + 1, clientTop + r, rc.right - 1, rc.bottom - r), c.clrClient);
  }
  if (!caption.IsRectEmpty()) {
    CBrush head(c.clrHead.clrLight);
    pDC->SelectObject(&head);
    pDC->RoundRect(caption.left, caption.top, caption.right, caption.bottom + m_nRounding, m_nRounding, m_nRounding);
    FillGradient(pDC, CRect(caption.left + 1, caption.top + m_nRounding / 2, caption.right - 1, caption.bottom),
                 c.clrHead);
    // The heading brush is local to this block and must be out of the DC before it is destroyed.
    pDC->SelectObject(&brush);
    CFont* oldFont = pDC->SelectObject(GetItemFont(TRUE));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(c.clrHeadTextNormal);
    CRect text = caption;
    // The same side margins as for the items, so heading and items line up.
    text.DeflateRect(pGroup->GetInnerMargins().left, 0, pGroup->GetInnerMargins().right, 0);
    pDC->DrawText(pGroup->GetCaption(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(oldFont);
  }
  // Pen and brush are deleted on return, so the DC gets its old ones back first.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  for (int i = 0; i < pGroup->GetItemCount(); ++i) DrawItem(pDC, pGroup->GetAt(i), nOffset);
}

void CXTPTaskPanelPaintManager::DrawItem(CDC* pDC, CXTPTaskPanelItem* pItem, int nOffset) {
  CXTPTaskPanel* panel = pItem->GetTaskPanel();
  CRect rc = pItem->GetItemRect();
  rc.OffsetRect(0, -nOffset);
  CXTPImageManager* images = panel ? panel->GetImageManager() : nullptr;
  // An index outside the image list, such as -1, means no icon, and the text then starts at the
  // left edge. Reposition makes the same test when it reserves the room.
  if (images && pItem->GetIconIndex() >= 0 && pItem->GetIconIndex() < images->GetCount()) {
    images->Draw(pDC, pItem->GetIconIndex(), rc.TopLeft());
    rc.left += images->GetIconSize().cx + kIconGap;
  }
  if (pItem->GetCaption().IsEmpty()) return;
  const CXTPTaskPanelGroup* group = pItem->GetParentGroup();
  const XTP_TASKPANEL_GROUPCOLORS& c = group && group->IsSpecialGroup() ? m_groupSpecial : m_groupNormal;
  CFont* oldFont = pDC->SelectObject(GetItemFont(pItem->IsBold()));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(pItem->GetType() == xtpTaskItemTypeLink ? c.clrClientLink : c.clrClientText);
  pDC->DrawText(pItem->GetCaption(), &rc, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_TOP);
  pDC->SelectObject(oldFont);
}

// ---- the panel ----------------------------------------------------------------------

CXTPTaskPanel::CXTPTaskPanel() : m_pPaintManager(std::make_unique<CXTPTaskPanelPaintManager>()) {}

CXTPTaskPanel::~CXTPTaskPanel() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CXTPTaskPanel::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW)), _T(""), dwStyle, rect,
                pParentWnd, nID))
    return FALSE;
  // Groups added before the window existed were laid out for a client width of 0, so they are
  // placed again with the real one.
  Reposition();
  return TRUE;
}

// Takes ownership of the new manager and deletes the one before it, so the manager already in use
// must not be passed. Null is ignored.
void CXTPTaskPanel::SetCustomTheme(CXTPTaskPanelPaintManager* pPaintManager) {
  if (!pPaintManager) return;
  m_pPaintManager.reset(pPaintManager);
  // Other fonts: every text is measured again.
  for (auto& g : m_groups)
    for (auto& item : g->m_items) item->m_nMeasuredWidth = -1;
  Reposition();
}

void CXTPTaskPanel::SetMargins(int left, int top, int right, int bottom, int spacing) {
  m_rcMargins = CRect(left, top, right, bottom);
  m_nGroupSpacing = spacing;
  Reposition();
}

CXTPTaskPanelGroup* CXTPTaskPanel::CreateGroup() { return new CXTPTaskPanelGroup(this); }

CXTPTaskPanelGroup* CXTPTaskPanel::AddGroup(int nID, int nImage) {
  CXTPTaskPanelGroup* group = CreateGroup();
  if (!group) return nullptr;
  group->m_pPanel = this;
  group->m_nID = nID;
  group->m_nIconIndex = nImage;
  // The panel owns the group from here on; the returned pointer is good until the group is
  // removed.
  m_groups.emplace_back(group);
  Reposition();
  return group;
}

CXTPTaskPanelGroup* CXTPTaskPanel::FindGroup(int nID) const {
  for (auto& g : m_groups)
    if (g->GetID() == nID) return g.get();
  return nullptr;
}

CXTPTaskPanelGroup* CXTPTaskPanel::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetGroupCount() ? m_groups[static_cast<size_t>(nIndex)].get() : nullptr;
}

// Deletes the first group with this ID together with its items, so pointers to them must not be
// used afterwards.
BOOL CXTPTaskPanel::RemoveGroup(int nID) {
  auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](auto& g) { return g->GetID() == nID; });
  if (it == m_groups.end()) return FALSE;
  m_groups.erase(it);
  Reposition();
  return TRUE;
}

void CXTPTaskPanel::RemoveAllGroups() {
  m_groups.clear();
  Reposition();
}

int CXTPTaskPanel::GetClientHeight() const {
  if (!GetSafeHwnd()) return 0;
  CRect rc;
  GetClientRect(&rc);
  return rc.Height();
}

// Content of 900 in a client height of 300 can scroll by 600; content that fits gives 0.
int CXTPTaskPanel::GetMaxScrollOffset() const { return std::max(0, m_nContentHeight - GetClientHeight()); }

// Walks down the column with y as the bottom of the last group. With a top margin of 12, a caption
// of 25, inner margins of 8, item spacing of 6 and items 15 and 30 high, the items lie at 45 to 60
// and 66 to 96. The group then ends at 104, and the next one starts there plus the group spacing.
void CXTPTaskPanel::Reposition() {
  CRect client(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&client);
  // A memory DC lets texts be measured before the panel has a window.
  HDC hdc = CreateCompatibleDC(nullptr);
  CDC* dc = CDC::FromHandle(hdc);
  CXTPTaskPanelPaintManager* pm = m_pPaintManager.get();
  int y = m_rcMargins.top;
  int left = m_rcMargins.left, right = client.right - m_rcMargins.right;
  for (size_t n = 0; n < m_groups.size(); ++n) {
    CXTPTaskPanelGroup* g = m_groups[n].get();
    int top = y;
    if (n) top += m_nGroupSpacing;
    int cy = top;
    // Cleared on each layout, since the caption may have been hidden or emptied since the last
    // one.
    g->m_rcCaption.SetRectEmpty();
    if (g->m_bCaption && !g->m_strCaption.IsEmpty()) {
      g->m_rcCaption = CRect(left, top, right, top + pm->m_nCaptionHeight);
      cy += pm->m_nCaptionHeight;
    }
    cy += g->m_rcInner.top;
    CSize icon = g->GetIconSize();
    int itemLeft = left + g->m_rcInner.left, itemRight = right - g->m_rcInner.right;
    for (size_t i = 0; i < g->m_items.size(); ++i) {
      CXTPTaskPanelGroupItem* item = g->m_items[i].get();
      if (i) cy += pm->m_nItemSpacing;
      bool hasIcon = item->m_nIconIndex >= 0 && item->m_nIconIndex < m_imageManager.GetCount();
      // In a row 200 wide, an icon of 16 and the gap of 4 leave 180 for the text. This width is
      // the key of the cached height, so a resized panel or a new icon leads to a new measurement.
      int textWidth = itemRight - itemLeft - (hasIcon ? icon.cx + kIconGap : 0);
      // Only new or changed texts are measured again: a long conversation stays quick to lay out.
      if (item->m_nMeasuredWidth != textWidth) {
        item->m_nMeasuredHeight = pm->CalcTextHeight(dc, item, textWidth);
        item->m_nMeasuredWidth = textWidth;
      }
      int h = item->m_nMeasuredHeight;
      // The row is as high as the taller of text and icon.
      if (hasIcon) h = std::max<int>(h, icon.cy);
      item->m_rcItem = CRect(itemLeft, cy, itemRight, cy + h);
      cy += h;
    }
    cy += g->m_rcInner.bottom;
    g->m_rcGroup = CRect(left, top, right, cy);
    y = cy;
  }
  m_nContentHeight = m_groups.empty() ? 0 : y + m_rcMargins.bottom;
  // FromHandle made a temporary wrapper for hdc. It is dropped before the handle is deleted, and
  // dc must not be used after this.
  CDC::DeleteTempMap();
  DeleteDC(hdc);
  if (!GetSafeHwnd()) return;
  // Content may have shrunk or the window grown. With a target of 600 and a new limit of 250, both
  // offsets jump to 250 and the animation ends; a target still in range leaves a running animation
  // alone.
  int clamped = std::clamp(m_nTargetOffset, 0, GetMaxScrollOffset());
  if (clamped != m_nTargetOffset) {
    m_nTargetOffset = m_nScrollOffset = clamped;
    KillTimer(kAnimationTimer);
  }
  UpdateScrollBar();
  Invalidate(FALSE);
}

// Clamps the offset and makes it the target at once. A visible window with animation on gets there
// by timer steps; otherwise the drawn offset jumps, and a timer still running is stopped.
void CXTPTaskPanel::SetScrollOffset(int nOffset) {
  nOffset = std::clamp(nOffset, 0, GetMaxScrollOffset());
  m_nTargetOffset = nOffset;
  if (m_nAnimation && GetSafeHwnd() && IsWindowVisible() && nOffset != m_nScrollOffset) {
    SetTimer(kAnimationTimer, kScrollStepMs, nullptr);
  } else {
    m_nScrollOffset = nOffset;
    if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  }
  UpdateScrollBar();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPTaskPanel::UpdateScrollBar() {
  if (!GetSafeHwnd()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // The range includes nMax. With content of 900 and a page of 300 the thumb stops at 899 - 300 +
  // 1 = 600, which equals GetMaxScrollOffset.
  si.nMax = std::max(0, m_nContentHeight - 1);
  si.nPage = static_cast<UINT>(GetClientHeight());
  si.nPos = m_nTargetOffset;
  ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &si, TRUE);
}

void CXTPTaskPanel::Paint(CDC* pDC) {
  m_pPaintManager->FillTaskPanel(pDC, this);
  int h = GetClientHeight();
  for (auto& g : m_groups) {
    CRect rc = g->GetTargetRect();
    // Groups wholly above or below the visible band are skipped: at an offset of 450, one that
    // ends at 400 is not drawn.
    if (rc.bottom < m_nScrollOffset || rc.top > m_nScrollOffset + h) continue;
    m_pPaintManager->DrawGroup(pDC, g.get(), m_nScrollOffset);
  }
}

LRESULT CXTPTaskPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(&dc);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      // A new width changes where texts wrap, and a new height changes the scroll limit.
      Reposition();
      break;
    case WM_TIMER:
      if (wParam == kAnimationTimer) {
        // Half the remaining way each step, at least a pixel.
        int d = m_nTargetOffset - m_nScrollOffset;
        int step = d / 2;
        // Halving gives 0 for a distance of 1 or -1, so the rest is taken whole and the animation
        // can end. A distance of 7 goes in steps of 3, 2, 1 and 1.
        if (step == 0) step = d;
        m_nScrollOffset += step;
        if (m_nScrollOffset == m_nTargetOffset) KillTimer(kAnimationTimer);
        Invalidate(FALSE);
        return 0;
      }
      break;
    case WM_VSCROLL: {
      // A page keeps one line in view from the page before: a client height of 300 scrolls by 280.
      // The lower bound of 1 keeps very small windows moving.
      int line = 20, page = std::max(1, GetClientHeight() - line);
      // Counts from the target and not from the drawn offset, so quick repeated clicks add up
      // during an animation.
      int pos = m_nTargetOffset;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = GetMaxScrollOffset(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{};
          si.cbSize = sizeof si;
          si.fMask = SIF_TRACKPOS;
          // The message carries 16 bits of the position, so the full value is asked from the
          // scroll bar, with the message as the fallback.
          pos = ::GetScrollInfo(GetSafeHwnd(), SB_VERT, &si) ? si.nTrackPos : HIWORD(wParam);
          break;
        }
        default: return 0;
      }
      int animation = m_nAnimation;
      m_nAnimation = 0;  // the user's own scrolling follows the thumb at once
      SetScrollOffset(pos);
      m_nAnimation = animation;
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // Turning the wheel forward gives positive notches and moves towards the top: a delta of 240
      // is 2 notches, or 80 pixels.
      SetScrollOffset(m_nTargetOffset - notches * 40);
      return 0;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
