#include "MessageListContainer.h"

#include <vector>

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "WindowParts.h"

IMPLEMENT_DYNAMIC(CMessageListContainer, CWnd)

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }
constexpr UINT kBox = 0x30;

// What a move command checks first and reports for each answer of the
// window (0 moved, 1 duplicates left, 3 failed on the SIM, 5 no device).
struct MoveRule {
  UINT command;
  UINT moved, partly, simFailed, noDevice;
  int folder;  // shown afterwards; -1: the chosen user folder
};
const MoveRule kMoveRules[] = {
    {smsdesk::kMoveToPcInbox, 254, 479, 0, 0, MSG_FOLDER_PC_INBOX},
    {smsdesk::kMoveToPcSent, 254, 476, 0, 0, MSG_FOLDER_PC_SENT},
    {smsdesk::kMoveToPc, 254, 482, 0, 0, MSG_FOLDER_PC_ROOT},
    {smsdesk::kMoveToUserFolder, 254, 472, 0, 0, -1},
    {smsdesk::kMoveToOtherUserFolder, 254, 472, 0, 0, -1},
    {smsdesk::kMoveToSimInbox, 254, 487, 489, 133, MSG_FOLDER_SIM_INBOX},
    {smsdesk::kMoveToSimSent, 254, 490, 493, 133, MSG_FOLDER_SIM_SENT},
    {smsdesk::kMoveToSim, 254, 484, 251, 133, MSG_FOLDER_SIM_ROOT},
};

const MoveRule* RuleOf(UINT command) {
  for (const MoveRule& r : kMoveRules)
    if (r.command == command) return &r;
  return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMessageListContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PREVIEW_ITEM_SELECTED, &CMessageListContainer::OnPreviewItemSelected)
  ON_MESSAGE(WM_LIST_ITEM_CHANGED, &CMessageListContainer::OnListItemChanged)
  ON_NOTIFY(NM_DBLCLK, CMessageListContainer::IDC_LIST, &CMessageListContainer::OnListDblClk)
  ON_MESSAGE(WM_PREVIEW_ITEM_DBLCLK, &CMessageListContainer::OnPreviewDblClk)
  ON_MESSAGE(WM_DRAG_BEGIN, &CMessageListContainer::OnDragBegin)
  ON_MESSAGE(WM_LIST_DELAYED_SORT, &CMessageListContainer::OnDelayedSort)
  ON_MESSAGE(WM_LIST_COLUMN_SORT, &CMessageListContainer::OnColumnSort)
  ON_MESSAGE(WM_USER + 187, &CMessageListContainer::OnNothing)
  ON_MESSAGE(WM_LIST_CONTEXT_MENU, &CMessageListContainer::OnContextMenuQuery)
END_MESSAGE_MAP()

CMessageListContainer::CMessageListContainer() = default;
CMessageListContainer::~CMessageListContainer() = default;

LRESULT CMessageListContainer::ToFrame(UINT msg, WPARAM w, LPARAM l) {
  CWnd* frame = GetParent();
  return frame ? frame->SendMessage(msg, w, l) : 0;
}

int CMessageListContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  if (!m_list.Create(0x50000001 | LVS_SHOWSELALWAYS, none, this, IDC_LIST)) return -1;
  static const struct {
    UINT heading;
    int format, width;
  } kColumns[] = {{226, LVCFMT_LEFT, 150}, {227, LVCFMT_CENTER, 120}, {197, LVCFMT_CENTER, 125}, {228, LVCFMT_LEFT, 400}};
  _COLUMN_CONTENTS columns[4];
  for (int i = 0; i < 4; ++i) {
    columns[i].nColumn = i;
    columns[i].strHeading = Text(kColumns[i].heading);
    columns[i].nFormat = kColumns[i].format;
    columns[i].nWidth = kColumns[i].width;
    columns[i].nHeaderBitmapId = 0;
    columns[i].crMask = RGB(255, 0, 255);
  }
  m_list.Initialize(columns, 4, 11164, 11163, 18, 22, 10);
  m_list.SetTimeDateSortPossible(2);
  m_list.SetTimeDateSortDecended(2);
  m_cards.Create(nullptr, u"", 0x40200000, none, this, IDC_CARDS);
  m_cards.SetCurrentMessageTarget(&m_current);
  return 0;
}

void CMessageListContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  for (CWnd* w : {(CWnd*)&m_list, (CWnd*)&m_cards})
    if (w->GetSafeHwnd() && w->IsWindowEnabled()) w->MoveWindow(1, 1, cx - 2, cy - 2);
}

void CMessageListContainer::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  windowparts::PaintFrame(dc, rc, false);
  if (m_cards.GetSafeHwnd() && m_cards.IsWindowEnabled()) m_cards.Invalidate(FALSE);
}

void CMessageListContainer::FillControls() {
  m_contactPointers.RemoveAll();
  if (m_pContacts)
    for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) m_contactPointers.AddTail(&m_pContacts->GetNext(pos));
  auto* contacts = m_pContacts ? &m_contactPointers : nullptr;
  if (m_list.GetSafeHwnd()) m_list.SetDisplayCurrentItemList(m_nFolderId, m_shown, contacts);
  // A card is a window of its own: the hidden card view is filled when it
  // is shown, so that a large folder in list view costs no card windows.
  if (m_nViewMode == 1) FillCards();
  else m_bCardsStale = true;
}

void CMessageListContainer::FillCards() {
  if (!m_cards.GetSafeHwnd()) return;
  m_contactPointers.RemoveAll();
  if (m_pContacts)
    for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) m_contactPointers.AddTail(&m_pContacts->GetNext(pos));
  // In the list's current row order.
  smsdesk::MessageList ordered;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (CMessageItem* m = ShownAt((int)m_list.GetItemData(row))) ordered.AddTail(*m);
  if (ordered.GetCount() != m_shown.GetCount()) {
    ordered.RemoveAll();
    for (POSITION pos = m_shown.GetHeadPosition(); pos;) ordered.AddTail(m_shown.GetNext(pos));
  }
  m_cards.SetDisplayCurrentItemList(m_nFolderId, ordered, m_pContacts ? &m_contactPointers : nullptr);
  m_bCardsStale = false;
}

void CMessageListContainer::SetViewMode(int mode) {
  m_nViewMode = mode;
  if (mode == 1 && m_bCardsStale) FillCards();
}

void CMessageListContainer::Blink() {
  if (CWnd* main = AfxGetMainWnd(); main && ::IsWindow(main->GetSafeHwnd()))
    main->SendMessage(WM_MESSAGE_ICON_BLINK, HasUnreadMessage(), 0);
}

void CMessageListContainer::DisplayMessagesInFolder(int nFolderId) {
  CWaitCursor wait;
  if (nFolderId != kKeepFolder) m_nFolderId = nFolderId;
  if (m_pMessages) {
    m_shown.RemoveAll();
    m_index.clear();
    if (m_nFolderId == MSG_FOLDER_SEARCH) {
      for (POSITION pos = m_search.GetHeadPosition(); pos;) m_shown.AddTail(m_search.GetNext(pos));
    } else {
      for (POSITION pos = m_pMessages->GetHeadPosition(); pos;) {
        CMessageItem& m = m_pMessages->GetNext(pos);
        if (smsdesk::FolderListsMessage(m_nFolderId, m)) m_shown.AddTail(m);
      }
    }
  }
  FillControls();
  Blink();
}

CMessageItem* CMessageListContainer::ShownAt(int index) {
  if (index < 0 || index >= (int)m_shown.GetCount()) return nullptr;
  if (m_index.size() != (size_t)m_shown.GetCount()) {
    m_index.clear();
    for (POSITION pos = m_shown.GetHeadPosition(); pos;) m_index.push_back(&m_shown.GetNext(pos));
  }
  return m_index[(size_t)index];
}

void CMessageListContainer::GetSelectedMessageList(smsdesk::MessageList& out) {
  if (m_nViewMode == 1) {
    m_cards.GetCurrentSelectedItemList(out);
    return;
  }
  out.RemoveAll();
  std::vector<int> rows;
  for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos;) rows.push_back(m_list.GetNextSelectedItem(pos));
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (CMessageItem* m = ShownAt((int)m_list.GetItemData(*it))) out.AddTail(*m);
}

int CMessageListContainer::GetSelectedMessageCount() {
  return m_nViewMode == 1 ? m_cards.GetCurrentSelectedItemCount() : (int)m_list.GetSelectedCount();
}

BOOL CMessageListContainer::IsAllMessagesSelected() {
  if (m_nViewMode == 1) return m_cards.GetCurrentItemCount() > 0 && m_cards.IsItemSelectedAll();
  return m_list.GetItemCount() > 0 && m_list.IsItemSelectedAll();
}

void CMessageListContainer::SelectAll(bool select) {
  if (m_nViewMode == 1) {
    if (select) m_cards.SetAllItemsSelected();
    else m_cards.SetAllItemsUnSelected();
  } else {
    if (select) m_list.SetAllItemsSelected();
    else m_list.SetAllItemsUnSelected();
  }
}

void CMessageListContainer::SetSearchedMessageList(smsdesk::MessageList& list) {
  m_search.RemoveAll();
  m_shown.RemoveAll();
  m_index.clear();
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    CMessageItem& m = list.GetNext(pos);
    m_search.AddTail(m);
    m_shown.AddTail(m);
  }
}

void CMessageListContainer::GetDraggedMessageList(smsdesk::MessageList& out) {
  for (POSITION pos = m_dragged.GetHeadPosition(); pos;) out.AddTail(m_dragged.GetNext(pos));
}

LRESULT CMessageListContainer::OnPreviewItemSelected(WPARAM wParam, LPARAM) {
  const auto* m = reinterpret_cast<const CMessageItem*>(wParam);
  if (m) m_current = *m;
  ToFrame(WM_NOTIFY_SELECTED_ITEM_COUNT, (WPARAM)m_cards.GetCurrentSelectedItemCount(), (LPARAM)smsdesk::KindOf(m));
  m_cards.SetFocus();
  return 0;
}

LRESULT CMessageListContainer::OnListItemChanged(WPARAM wParam, LPARAM) {
  CMessageItem* m = ShownAt((int)wParam);
  if (m) m_current = *m;
  ToFrame(WM_NOTIFY_SELECTED_ITEM_COUNT, (WPARAM)m_list.GetSelectedCount(), (LPARAM)smsdesk::KindOf(m));
  return 0;
}

LRESULT CMessageListContainer::Open(CMessageItem& item, LPARAM lParam) {
  CMessageItem shown(item);
  if (shown.GetReadOrNotStatus() == 0) {
    CMessageItem read(shown);
    read.SetReadOrNotStatus(1);
    item = read;
    ToFrame(WM_REPLACE_MESSAGE_ITEM, (WPARAM)&shown, (LPARAM)&read);
    FillControls();
    Blink();
    shown = read;
  }
  return ToFrame(WM_OPEN_MESSAGE_ITEM, (WPARAM)&shown, lParam);
}

void CMessageListContainer::MarkMessageRead(const CMessageItem& target) {
  for (POSITION pos = m_shown.GetHeadPosition(); pos;) {
    CMessageItem& m = m_shown.GetNext(pos);
    if (!(m == target)) continue;
    if (m.GetReadOrNotStatus() == 0) {
      CMessageItem stored(m), read(m);
      read.SetReadOrNotStatus(1);
      m = read;
      ToFrame(WM_REPLACE_MESSAGE_ITEM, (WPARAM)&stored, (LPARAM)&read);
      FillControls();
      Blink();
    }
    return;
  }
}

void CMessageListContainer::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (m_list.GetSelectedCount() != 1) return;
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  const int row = m_list.GetNextSelectedItem(pos);
  if (CMessageItem* m = ShownAt((int)m_list.GetItemData(row))) Open(*m, m_nViewMode);
}

LRESULT CMessageListContainer::OnPreviewDblClk(WPARAM wParam, LPARAM lParam) {
  if (m_cards.GetCurrentSelectedItemCount() != 1 || !wParam) return 0;
  const CMessageItem& card = *reinterpret_cast<const CMessageItem*>(wParam);
  for (POSITION pos = m_shown.GetHeadPosition(); pos;) {
    CMessageItem& m = m_shown.GetNext(pos);
    if (m == card) return Open(m, lParam);
  }
  CMessageItem copy(card);
  return Open(copy, lParam);
}

LRESULT CMessageListContainer::OnDragBegin(WPARAM, LPARAM) {
  GetSelectedMessageList(m_dragged);
  return 0;
}

LRESULT CMessageListContainer::OnDelayedSort(WPARAM wParam, LPARAM lParam) {
  m_nSortDirection = wParam != 0;
  m_nSortColumn = (int)lParam;
  // The cards follow the list's current row order.
  if (m_nViewMode == 1) FillCards();
  else m_bCardsStale = true;
  return 0;
}

LRESULT CMessageListContainer::OnColumnSort(WPARAM wParam, LPARAM) {
  smsdesk::SortByTime(m_shown, wParam != 0);
  m_index.clear();
  m_contactPointers.RemoveAll();
  if (m_pContacts)
    for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) m_contactPointers.AddTail(&m_pContacts->GetNext(pos));
  m_list.SetDisplayCurrentItemListWithoutReordering(m_nFolderId, m_shown, m_pContacts ? &m_contactPointers : nullptr);
  return 0;
}

LRESULT CMessageListContainer::OnContextMenuQuery(WPARAM, LPARAM) { return m_current.GetNoReplay() ? 1 : 0; }

bool CMessageListContainer::CheckSimSlots(const smsdesk::MessageList& copies) {
  smsdesk::MessageList onSim;
  for (POSITION pos = copies.GetHeadPosition(); pos;) {
    CMessageItem m = copies.GetNext(pos);
    if (m.GetStoragePosition() == STORAGE_POSITION_USIM) onSim.AddTail(m);
  }
  if (onSim.IsEmpty()) return true;
  CWnd* main = AfxGetMainWnd();
  const LRESULT info = main && ::IsWindow(main->GetSafeHwnd()) ? main->SendMessage(WM_GET_STORAGE_INFO, 0, 1) : 0;
  const int free = (int)(((DWORD)info >> 16) & 0xFFFF);
  if (free >= smsdesk::SimSlotsOf(onSim)) return true;
  RoutelayAdapter::MessageBoxWithTimer(this, Text(246), nullptr, kBox);
  return false;
}

void CMessageListContainer::MoveSelection(UINT command) {
  const MoveRule* rule = RuleOf(command);
  if (!rule) return;
  smsdesk::MessageList selection;
  GetSelectedMessageList(selection);
  if (selection.IsEmpty()) {
    RoutelayAdapter::MessageBoxWithTimer(this, Text(474), nullptr, kBox);
    return;
  }
  int folder = rule->folder;
  CString folderName;
  if (command == smsdesk::kMoveToUserFolder || command == smsdesk::kMoveToOtherUserFolder) {
    const int except = command == smsdesk::kMoveToOtherUserFolder && m_current.GetStoragePosition() == STORAGE_POSITION_PC
                           ? smsdesk::UserFolderOfStored((int)m_current.GetMessageStoredPosition())
                           : -1;
    const LRESULT chosen = ToFrame(WM_SELECT_TARGET_MSG_FOLDER, (WPARAM)&folderName, (LPARAM)except);
    if (chosen == -1) return;
    folder = (int)chosen;
  }
  const bool toSim = command == smsdesk::kMoveToSimInbox || command == smsdesk::kMoveToSimSent;
  if (toSim && !CommonFlagAdapter().IsTheUSIMInserted()) {
    RoutelayAdapter::MessageBoxWithTimer(this, Text(601), nullptr, kBox);
    return;
  }
  if (command == smsdesk::kMoveToSimSent || command == smsdesk::kMoveToSim) {
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
      if (!smsdesk::HasSeveralReceivers(selection.GetNext(pos).GetSendOrReceivedPhoneNumber())) continue;
      if (AfxMessageBox(Text(760), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
      break;
    }
  }
  smsdesk::MessageList copies;
  for (POSITION pos = selection.GetHeadPosition(); pos;) {
    CMessageItem copy = smsdesk::MoveCopy(command, selection.GetNext(pos), folder);
    copies.AddTail(copy);
  }
  if (!CheckSimSlots(copies)) return;
  const LRESULT answer = ToFrame(WM_MOVE_MESSAGE_ITEMS, (WPARAM)&selection, (LPARAM)&copies);
  UINT text = 0;
  switch (answer) {
    case 0: text = rule->moved; break;
    case 1: text = rule->partly; break;
    case 3: text = rule->simFailed; break;
    case 5: text = rule->noDevice; break;
    default: break;
  }
  if (!text) return;
  CString shown = Text(text);
  if (text == 472) shown.Format(Text(472), (LPCTSTR)folderName);
  RoutelayAdapter::MessageBoxWithTimer(this, shown, nullptr, kBox);
  if (answer == 0 || answer == 1) ToFrame(WM_FOLDER_SELECT, (WPARAM)(LONG_PTR)folder);
}

BOOL CMessageListContainer::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case ID_REPLY: ToFrame(WM_MSG_REPLY_FROM_MENU); return TRUE;
    case ID_FORWARD: ToFrame(WM_MSG_FORWARD_FROM_MENU); return TRUE;
    case ID_SEND: ToFrame(WM_MSG_SEND_FROM_MENU); return TRUE;
    case ID_REGISTER_SPAM: ToFrame(WM_REGISTER_MSG_TO_SPAM); return TRUE;
    case ID_DELETE: ToFrame(WM_MSG_DELETE_FROM_MENU); return TRUE;
    case ID_ADD_TO_PB: ToFrame(WM_ADD_MSG_TO_PB); return TRUE;
    case ID_CHAT: ToFrame(WM_START_DATA_CHATTING, 0, 0); return TRUE;
    case ID_SELECT_ALL: SelectAll(!IsAllMessagesSelected()); return TRUE;
    default: break;
  }
  if (RuleOf(id)) {
    MoveSelection(id);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CMessageListContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_CHAR) return TRUE;
  if (pMsg->message != WM_KEYDOWN) return CWnd::PreTranslateMessage(pMsg);
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
  switch (pMsg->wParam) {
    case VK_PRIOR:
    case VK_NEXT:
      if (m_nViewMode == 1) {
        m_cards.SendMessage(WM_VSCROLL, pMsg->wParam == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return TRUE;
      }
      break;
    case VK_DELETE:
      if (CWnd* frame = GetParent()) frame->PostMessage(WM_MSG_DELETE_KEY_DOWN, 0, 0);
      return TRUE;
    case 'A':
      if (ctrl) {
        SelectAll(!shift);
        return TRUE;
      }
      break;
    default: break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
