#include "MessagePreviewListControl.h"

#include "FolderIds.h"
#include "GlobalFunction.h"
#include "MessageFolderMenu.h"
#include "MessageTable.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMessagePreviewListControl, CWnd)

BEGIN_MESSAGE_MAP(CMessagePreviewListControl, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PREVIEW_ITEM_CHECK_OFF_OTHERS, &CMessagePreviewListControl::OnSetCheckOffOtherPreviewItem)
  ON_MESSAGE(WM_PREVIEW_ITEM_FOCUS_LEFT, &CMessagePreviewListControl::OnSetFocusLastSelectedItem)
  ON_MESSAGE(WM_PREVIEW_ITEM_ANCHOR, &CMessagePreviewListControl::OnSetMsgItemIdentifierToTheParent)
  ON_MESSAGE(WM_PREVIEW_ITEM_SELECTED, &CMessagePreviewListControl::OnPreviewItemSelected)
  ON_MESSAGE(WM_PREVIEW_ITEM_CONTEXT_MENU, &CMessagePreviewListControl::OnRButtonUpOnTheContentsBoard)
  ON_MESSAGE(WM_PREVIEW_ITEM_DBLCLK, &CMessagePreviewListControl::OnDBClickFromMsgPreviewItem)
  ON_MESSAGE(WM_DRAG_BEGIN, &CMessagePreviewListControl::OnNotiDragAndDropBegin)
END_MESSAGE_MAP()

namespace {

bool Ctrl() { return ::GetKeyState(VK_CONTROL) < 0; }

}  // namespace

CMessagePreviewListControl::CMessagePreviewListControl() {
  m_normal.LoadBitmap(11168);
  m_selected.LoadBitmap(11167);
  m_nPageStep = m_normal.GetSize().cy;
}

CMessagePreviewListControl::~CMessagePreviewListControl() {
  RemoveAllItems();
  m_icons.DeleteImageList();
}

BOOL CMessagePreviewListControl::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_VSCROLL;
  return CWnd::PreCreateWindow(cs);
}

int CMessagePreviewListControl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_icons.Create(18, 22, ILC_COLOR24 | ILC_MASK, 10, 1);
  CBitmap strip, mask;
  strip.LoadBitmap(11164);
  mask.LoadBitmap(11163);
  if (strip.GetSafeHandle()) m_icons.Add(&strip, mask.GetSafeHandle() ? &mask : nullptr);
  return 0;
}

CSize CMessagePreviewListControl::CardSize() const {
  CSize s = const_cast<CContourBitmap&>(m_normal).GetSize();
  return s;
}

CMessagePreviewItem* CMessagePreviewListControl::Card(int identifier) const {
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    auto* card = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
    if (card->GetControlIdentifier() == identifier) return card;
  }
  return nullptr;
}

void CMessagePreviewListControl::RemoveAllItems() {
  while (!m_cards.IsEmpty()) {
    auto* card = static_cast<CMessagePreviewItem*>(m_cards.RemoveHead());
    if (card->GetSafeHwnd()) card->DestroyWindow();
    delete card;
  }
}

int CMessagePreviewListControl::Place() {
  CSize card = CardSize();
  int x = 0, top = kRowGap;
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    auto* c = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
    x += kGap;
    if (x + card.cx > m_nWidth) {
      top += card.cy + kRowGap;
      x = kGap;
    }
    c->SetWindowPos(nullptr, x, top - m_nScrollPos, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x += card.cx;
  }
  return m_cards.IsEmpty() ? top + kRowGap : top + card.cy + kRowGap;
}

void CMessagePreviewListControl::ResetScroll() {
  m_nScrollPos = 0;
  m_nPage = m_nHeight;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = m_nContentHeight;
  si.nPage = (UINT)std::max(0, m_nPage);
  si.nPos = 0;
  if (GetSafeHwnd()) ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CMessagePreviewListControl::SetDisplayCurrentItemList(int nFolderId, CList<CMessageItem, CMessageItem&>& messages,
                                                           CList<CPhoneBookItem*, CPhoneBookItem*>* contacts) {
  m_nFolderId = nFolderId;
  m_nAnchor = 0;
  RemoveAllItems();
  m_bSelectionMade = FALSE;
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  if (m_nWidth == 0) m_nWidth = client.Width();
  if (m_nHeight == 0) m_nHeight = client.Height();
  m_nScrollPos = 0;
  CSize size = CardSize();
  int x = 0, top = kRowGap;
  int identifier = 0;
  for (POSITION pos = messages.GetHeadPosition(); pos; ++identifier) {
    CMessageItem& m = messages.GetNext(pos);
    CString number(m.GetSendOrReceivedPhoneNumber());
    int semi = number.Find(u';');
    if (semi >= 0) number = number.Left(semi);
    CString party;
    if (!number.IsEmpty() && contacts)
      for (POSITION cp = contacts->GetHeadPosition(); cp && party.IsEmpty();) {
        CPhoneBookItem* c = contacts->GetNext(cp);
        if (c && (CGlobalFunction::ComaprePhoneNumber(c->GetCellPhoneNumber(), number) ||
                  CGlobalFunction::ComaprePhoneNumber(c->GetOfficeNumber(), number) ||
                  CGlobalFunction::ComaprePhoneNumber(c->GetHomeNumber(), number)))
          party = c->GetName();
      }
    if (party.IsEmpty()) party = CGlobalFunction::InsertHypenInTheNumber(number);
    auto* card = new CMessagePreviewItem;
    card->SetControlIdentifier(identifier);
    card->SetBackGroupndImage(&m_normal, &m_selected, &m_icons);
    if (!card->Create(nullptr, u"", WS_CHILD, CRect(0, 0, size.cx, size.cy), this, kCardIdBase + identifier)) {
      delete card;
      continue;
    }
    card->SetMsgItemData(m, (DWORD)nFolderId, party);
    x += kGap;
    if (x + size.cx > m_nWidth) {
      top += size.cy + kRowGap;
      x = kGap;
    }
    card->SetWindowPos(nullptr, x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    card->ShowWindow(SW_SHOW);
    x += size.cx;
    m_cards.AddTail(card);
  }
  m_nContentHeight = m_cards.IsEmpty() ? top + kRowGap : top + size.cy + kRowGap;
  ResetScroll();
}

void CMessagePreviewListControl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  m_nWidth = cx;
  m_nHeight = cy;
  CSize card = CardSize();
  int perRow = card.cx + kGap > 0 ? cx / (card.cx + kGap) : 0;
  if (perRow == m_nCardsPerRow) return;
  m_nCardsPerRow = perRow;
  m_nScrollPos = 0;
  m_nContentHeight = Place();
  ResetScroll();
}

void CMessagePreviewListControl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, RGB(255, 255, 255));
}

void CMessagePreviewListControl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  int move = 0;
  switch (nSBCode) {
    case SB_LINEUP: move = -kLineStep; break;
    case SB_LINEDOWN: move = kLineStep; break;
    case SB_PAGEUP: move = -m_nPageStep; break;
    case SB_PAGEDOWN: move = m_nPageStep; break;
    case SB_THUMBTRACK: move = (int)nPos - m_nScrollPos; break;
    default: break;
  }
  int limit = m_nContentHeight - m_nPage;
  if (limit < 0) return;
  int pos = std::clamp(m_nScrollPos + move, 0, limit);
  if (pos == m_nScrollPos) return;
  int delta = m_nScrollPos - pos;
  m_nScrollPos = pos;
  ::SetScrollPos(m_hWnd, SB_VERT, pos, TRUE);
  ScrollWindow(0, delta);
}

BOOL CMessagePreviewListControl::OnMouseWheel(UINT, short zDelta, POINT) {
  UINT lines = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) {
    SendMessage(WM_VSCROLL, zDelta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    int n = (int)lines * std::abs((int)zDelta) / WHEEL_DELTA;
    for (int i = 0; i < n; ++i) SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  }
  return TRUE;
}

void CMessagePreviewListControl::OnLButtonDown(UINT nFlags, CPoint point) {
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    auto* c = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
    c->SetCheckOff(FALSE);
    c->SetSelectedOff(FALSE);
  }
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_PREVIEW_ITEM_SELECTED, 0, 0);
  CWnd::OnLButtonDown(nFlags, point);
}

int CMessagePreviewListControl::GetCurrentSelectedItemCount() const {
  int n = 0;
  for (POSITION pos = m_cards.GetHeadPosition(); pos;)
    n += static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos))->IsMarked() ? 1 : 0;
  return n;
}

void CMessagePreviewListControl::GetCurrentSelectedItemList(CList<CMessageItem, CMessageItem&>& out) const {
  out.RemoveAll();
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    auto* c = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
    if (!c->IsMarked()) continue;
    CMessageItem m;
    c->GetMsgItemData(m);
    out.AddTail(m);
  }
}

void CMessagePreviewListControl::GetCurrentItemList(CList<CMessageItem, CMessageItem&>& out) const {
  out.RemoveAll();
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    CMessageItem m;
    static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos))->GetMsgItemData(m);
    out.AddTail(m);
  }
}

BOOL CMessagePreviewListControl::IsItemSelectedAll() const {
  int marked = GetCurrentSelectedItemCount();
  return marked > 0 && marked == GetCurrentItemCount();
}

void CMessagePreviewListControl::SetAllItemsSelected() {
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    auto* c = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
    c->SetCheckOff(TRUE);
    c->SetSelectedOff(FALSE);
  }
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_PREVIEW_ITEM_SELECTED, 0, 0);
}

void CMessagePreviewListControl::SetAllItemsUnSelected() {
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    auto* c = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
    c->SetCheckOff(FALSE);
    c->SetSelectedOff(FALSE);
  }
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_PREVIEW_ITEM_SELECTED, 0, 0);
}

void CMessagePreviewListControl::SetTargetItemSelected(CMessageItem& msg) {
  for (POSITION pos = m_cards.GetHeadPosition(); pos;)
    static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos))->SetTargetItemSelected(msg);
}

LRESULT CMessagePreviewListControl::OnSetCheckOffOtherPreviewItem(WPARAM wParam, LPARAM) {
  int id = (int)wParam;
  m_nAnchor = id;
  bool ctrl = Ctrl();
  CMessagePreviewItem* current = nullptr;
  for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
    auto* c = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
    if (c->GetControlIdentifier() == id) {
      current = c;
      continue;
    }
    c->SetCheckOff(FALSE);
    c->SetSelectedOff(ctrl ? TRUE : FALSE);
  }
  if (current) {
    CMessageItem m;
    current->GetMsgItemData(m);
    if (m_pCurrentTarget) *m_pCurrentTarget = m;
    int category = 0;
    if (m.GetMessageType() == MESSAGE_TYPE_SENT)
      category = m.GetMessageStoredPosition() == MESSAGE_STORED_POSITION_DRAFTS ? 2 : 1;
    else if (m.GetMessageStoredPosition() == MESSAGE_STORED_POSITION_SPAM)
      category = 3;
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_NOTIFY_SELECTED_ITEM_COUNT, (WPARAM)GetCurrentItemCount(), (LPARAM)category);
  }
  return 0;
}

LRESULT CMessagePreviewListControl::OnPreviewItemSelected(WPARAM wParam, LPARAM lParam) {
  m_bSelectionMade = TRUE;
  if ((int)lParam != -1) {
    int lo = std::min((int)lParam, m_nAnchor), hi = std::max((int)lParam, m_nAnchor);
    for (POSITION pos = m_cards.GetHeadPosition(); pos;) {
      auto* c = static_cast<CMessagePreviewItem*>(m_cards.GetNext(pos));
      bool in = c->GetControlIdentifier() >= lo && c->GetControlIdentifier() <= hi;
      c->SetCheckOff(in);
      c->SetSelectedOff(in);
    }
  }
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_PREVIEW_ITEM_SELECTED, wParam, lParam) : 0;
}

LRESULT CMessagePreviewListControl::OnSetFocusLastSelectedItem(WPARAM, LPARAM) {
  if (!m_bSelectionMade || m_cards.IsEmpty() || GetCurrentSelectedItemCount() != 0) return 0;
  if (CMessagePreviewItem* c = Card(m_nAnchor)) {
    c->SetSelectedOff(TRUE);
    if (Ctrl()) c->SetCheckOff(FALSE);
  }
  return 0;
}

LRESULT CMessagePreviewListControl::OnSetMsgItemIdentifierToTheParent(WPARAM wParam, LPARAM) {
  m_nAnchor = (int)wParam;
  return 0;
}

LRESULT CMessagePreviewListControl::OnDBClickFromMsgPreviewItem(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_PREVIEW_ITEM_DBLCLK, wParam, lParam) : 0;
}

LRESULT CMessagePreviewListControl::OnNotiDragAndDropBegin(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_DRAG_BEGIN, wParam, lParam) : 0;
}

LRESULT CMessagePreviewListControl::OnRButtonUpOnTheContentsBoard(WPARAM, LPARAM) {
  DWORD pos = ::GetMessagePos();
  ShowContextMenu(CPoint(GET_X_LPARAM(pos), GET_Y_LPARAM(pos)));
  return 0;
}

void CMessagePreviewListControl::OnContextMenu(CWnd*, POINT pos) { ShowContextMenu(CPoint(pos)); }

void CMessagePreviewListControl::ShowContextMenu(CPoint ptScreen) {
  int n = GetCurrentSelectedItemCount();
  if (n == 0) return;
  listcraft::MessageMenuState state;
  state.folderId = m_nFolderId;
  state.chosen = n;
  state.allChosen = IsItemSelectedAll() != FALSE;
  state.cardView = true;
  listcraft::ShowMessageFolderMenu(GetParent(), state, ptScreen);
}
