// The SMS window's operations on stored messages and folders: delete, moves
// by menu and by drag and drop, the user folders, spam registration, a
// sender saved as a contact, and the keyword search with its result folder.
// The window builds the changed copies; the main view stores them.
#include "AddToPhoneBookDialog.h"
#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "SelectGroupDlgs.h"
#include "SmsdeskFrame.h"

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// A message counts as contained when CMessageItem's operator== says so. The walk is linear, so
// pruning the search results costs the length of one list times that of the other.
bool Contains(const smsdesk::MessageList& list, const CMessageItem& m) {
  for (POSITION pos = list.GetHeadPosition(); pos;)
    if (list.GetNext(pos) == m) return true;
  return false;
}

}  // namespace

// Sends 1 while HasUnread still finds an unread message and 0 otherwise. The answer comes from the
// shared list at the moment of the call, so call it after the view has changed that list, as
// SelectedMessageItemToDelete does.
void CSmsdeskFrame::Blink() {
  if (CWnd* main = AfxGetMainWnd(); main && ::IsWindow(main->GetSafeHwnd()))
    main->SendMessage(WM_MESSAGE_ICON_BLINK, smsdesk::HasUnread(m_pMessages) ? 1 : 0, 0);
}

void CSmsdeskFrame::Refresh() {
  m_treePane.UpdateFolderCount();
  m_listPane.DisplayMessagesInFolder(CMessageListContainer::kKeepFolder);
}

void CSmsdeskFrame::RefreshFolderAndList() { Refresh(); }

// Wraps the item in a one-element list so that the list form of UpdateSearchedItemList does the
// work. The local copy is needed because AddTail of this list type takes a non-const reference.
void CSmsdeskFrame::RemoveFromSearchResults(const CMessageItem& item) {
  smsdesk::MessageList one;
  CMessageItem copy(item);
  one.AddTail(copy);
  UpdateSearchedItemList(one);
}

// Hands the current m_searched to the tree, as a count, and to the list pane. Run it after a
// change to m_searched, or the two panes go on with the old results. It selects no folder:
// UpdateSearchedItemList puts the earlier selection back, and OnSearchKeyWord selects the search
// folder.
void CSmsdeskFrame::ShowSearchResults() {
  m_treePane.Tree().AddSearchedMSGItemFolder((UINT)m_searched.GetCount());
  m_listPane.SetSearchedMessageList(m_searched);
}

// m_searched holds copies, so deleting a stored message does not remove it there; this form drops
// the results that equal a deleted message. With no results it returns before its Refresh, so
// callers that need the panes redrawn call Refresh or its steps themselves.
void CSmsdeskFrame::UpdateSearchedItemList(const smsdesk::MessageList& removed) {
  if (m_searched.IsEmpty()) return;
  for (POSITION pos = m_searched.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the node is removed, so pos stays valid after RemoveAt frees the
    // node at the kept position.
    POSITION at = pos;
    if (Contains(removed, m_searched.GetNext(pos))) m_searched.RemoveAt(at);
  }
  // The folder is read before the search folder is rebuilt in the tree and selected again
  // afterwards, so the user stays where they were.
  const int folder = CurrentFolder();
  ShowSearchResults();
  m_treePane.Tree().SetItemSelected((DWORD)folder);
  Refresh();
}

// This form swaps changed messages into the results. The two lists are paired by order: the third
// entry of changed is the new form of the third entry of stored. Callers must build them in step;
// if one is shorter, the surplus of the other is ignored.
void CSmsdeskFrame::UpdateSearchedItemList(const smsdesk::MessageList& stored, const smsdesk::MessageList& changed) {
  if (m_searched.IsEmpty()) return;
  for (POSITION pos = m_searched.GetHeadPosition(); pos;) {
    // This has to be a reference: the assignment below writes into the node of m_searched itself.
    CMessageItem& entry = m_searched.GetNext(pos);
    POSITION s = stored.GetHeadPosition(), c = changed.GetHeadPosition();
    while (s && c) {
      const CMessageItem& before = stored.GetNext(s);
      const CMessageItem& after = changed.GetNext(c);
      if (entry == before) {
        entry = after;
        // One replacement per result is enough. Going on would compare the already changed entry
        // with later stored messages, and a match there would replace it a second time.
        break;
      }
    }
  }
  const int folder = CurrentFolder();
  ShowSearchResults();
  m_treePane.Tree().SetItemSelected((DWORD)folder);
}

// ---- delete ------------------------------------------------------------------------

void CSmsdeskFrame::OnBtnDelete() {
  smsdesk::MessageList selection;
  m_listPane.GetSelectedMessageList(selection);
  if (selection.IsEmpty()) return;
  if (Ask(255) != IDYES) return;
  // A single message is deleted at once. For several, this method only opens the progress dialog,
  // passes it the count and starts a one-second timer; it returns with nothing deleted yet.
  if (selection.GetCount() == 1) {
    SelectedMessageItemToDelete();
    return;
  }
  ShowProgressDialog(Text(536), CString(), 0, 1);
  SendMessage(WM_SET_PROGRESS_STATUS, 0, (LPARAM)selection.GetCount());
  SetTimer(kTimerDelete, 1000, nullptr);
}

LRESULT CSmsdeskFrame::OnDeleteKeyDown(WPARAM, LPARAM) {
  OnBtnDelete();
  return 0;
}

// The selection is taken into a local list first because it is needed twice: for the view's delete
// and then to prune the search results. The icon, the folder counts and the list are updated after
// the delete, since they show what is left.
void CSmsdeskFrame::SelectedMessageItemToDelete() {
  smsdesk::MessageList selection;
  m_listPane.GetSelectedMessageList(selection);
  ToView(WM_DELETE_ITEMS, (WPARAM)&selection, 0);
  Blink();
  UpdateSearchedItemList(selection);
  m_treePane.UpdateFolderCount();
  HideProgressDialog();
  m_listPane.DisplayMessagesInFolder(CMessageListContainer::kKeepFolder);
  // The redisplay above may leave nothing selected, and then the three buttons have no message to
  // act on.
  if (m_listPane.GetSelectedMessageCount() == 0)
    for (CWnd* w : {(CWnd*)&m_btnReply, (CWnd*)&m_btnForward, (CWnd*)&m_btnDelete}) w->EnableWindow(FALSE);
}

// Asks no question itself; the handlers here that call it have asked already. The list must be one
// of the caller's own and not m_pMessages, which shrinks during the delete.
void CSmsdeskFrame::DeleteMessages(smsdesk::MessageList& list) {
  ToView(WM_DELETE_ITEMS, (WPARAM)&list, 0);
  UpdateSearchedItemList(list);
  Refresh();
}

// ---- moves -------------------------------------------------------------------------

LRESULT CSmsdeskFrame::OnMoveMessageItem(WPARAM wParam, LPARAM lParam) {
  // wParam carries the messages as stored and lParam their changed copies, paired by order as
  // UpdateSearchedItemList expects. A null pointer gives 2.
  auto* stored = reinterpret_cast<smsdesk::MessageList*>(wParam);
  auto* changed = reinterpret_cast<smsdesk::MessageList*>(lParam);
  if (!stored || !changed) return 2;
  // One copy bound for the SIM without a modem refuses the whole move with 5, before anything is
  // stored, so a mixed list is not moved halfway.
  for (POSITION pos = changed->GetHeadPosition(); pos;)
    if (changed->GetNext(pos).GetStoragePosition() == STORAGE_POSITION_USIM && !ModemConnected()) return 5;
  const LRESULT result = ToView(WM_REPLACE_MESSAGE_LIST, wParam, lParam);
  UpdateSearchedItemList(*stored, *changed);
  Refresh();
  return result;
}

LRESULT CSmsdeskFrame::OnMoveMessageByDragAndDrop(WPARAM wParam, LPARAM lParam) {
  const int source = (int)(LONG_PTR)wParam, target = (int)(LONG_PTR)lParam;
  const bool simTarget = target == MSG_FOLDER_SIM_ROOT || target == MSG_FOLDER_SIM_SENT || target == MSG_FOLDER_SIM_INBOX;
  if (simTarget && !ModemConnected()) {
    Notice(133);
    return 5;
  }
  CWaitCursor wait;
  smsdesk::MessageList dragged;
  m_listPane.GetDraggedMessageList(dragged);
  if (simTarget) {
    // The SIM checks run before any copy is built: a card must be present, the user must accept
    // messages with several receivers, and there must be room. Each failure returns with the
    // stored messages untouched.
    if (!CommonFlagAdapter().IsTheUSIMInserted()) {
      Notice(601);
      return 3;
    }
    // The question comes at most once per drag: the first message with several receivers raises
    // it, and a yes leaves the loop. A no returns 1.
    for (POSITION pos = dragged.GetHeadPosition(); pos;) {
      if (!smsdesk::HasSeveralReceivers(dragged.GetNext(pos).GetSendOrReceivedPhoneNumber())) continue;
      if (Ask(760) != IDYES) return 1;
      break;
    }
    CWnd* main = AfxGetMainWnd();
    // The high word of the answer is the number of free slots: 0x00050014 gives 5. Two messages of
    // 2 and 4 slots need 6 and are refused. Without a main window the answer is 0, so any message
    // is refused, as each takes at least one slot.
    const LRESULT info = main && ::IsWindow(main->GetSafeHwnd()) ? main->SendMessage(WM_GET_STORAGE_INFO, 0, 1) : 0;
    const int free = (int)(((DWORD)info >> 16) & 0xFFFF);
    if (free < smsdesk::SimSlotsOf(dragged)) {
      Notice(246);
      return 3;
    }
  }
  smsdesk::MessageList copies;
  bool simMove = false;
  // Each dragged message yields exactly one copy, even where DropCopy changes nothing, which keeps
  // copies in step with dragged. simMove ends up true if at least one copy went onto the SIM.
  for (POSITION pos = dragged.GetHeadPosition(); pos;) {
    CMessageItem copy = smsdesk::DropCopy(source, target, dragged.GetNext(pos), simMove);
    copies.AddTail(copy);
  }
  const LRESULT result = ToView(WM_REPLACE_MESSAGE_LIST, (WPARAM)&dragged, (LPARAM)&copies);
  UpdateSearchedItemList(dragged, copies);
  m_treePane.UpdateFolderCount();
  m_listPane.ClearDraggedMessageList();
  m_listPane.DisplayMessagesInFolder(target);
  // A text of 0 means no notice. Results 3 to 5 are reported only when something was bound for the
  // SIM; result 0 goes with its own second text, 151.
  UINT text = 0;
  switch (result) {
    case 0: text = 254; break;
    case 1: text = 252; break;
    case 2: text = 253; break;
    case 3: text = simMove ? 251 : 0; break;
    case 4: text = simMove ? 250 : 0; break;
    case 5: text = simMove ? 133 : 0; break;
    default: break;
  }
  if (text) Notice(text, result == 0 ? 151 : 249);
  return result;
}

// ---- user folders ------------------------------------------------------------------

LRESULT CSmsdeskFrame::OnDeleteMSGUserFolderInXML(WPARAM wParam, LPARAM) {
  // The same folder goes by three numbers: its id in the tree, its group index (id less
  // MSG_FOLDER_USER_BASE) and the stored position of its messages (id less 5). Folder 13 therefore
  // holds the messages at position 8.
  const int id = (int)(LONG_PTR)wParam;
  CMsgGroupItem* folder = nullptr;
  if (m_pFolders)
    for (POSITION pos = m_pFolders->GetHeadPosition(); pos;) {
      CMsgGroupItem& g = m_pFolders->GetNext(pos);
      if (g.GetGroupIndex() == id - MSG_FOLDER_USER_BASE) {
        folder = &g;
        break;
      }
    }
  // The folder's messages are not deleted with it. They are moved to the unassigned folder first,
  // and the group goes after that, so no message is left pointing at a folder that is gone.
  smsdesk::MessageList stored, changed;
  if (m_pMessages)
    for (POSITION pos = m_pMessages->GetHeadPosition(); pos;) {
      CMessageItem& m = m_pMessages->GetNext(pos);
      if ((int)m.GetMessageStoredPosition() != id - 5) continue;
      CMessageItem copy(m);
      copy.SetMessageStoredPosition(MESSAGE_STORED_POSITION_UNASSIGNED);
      stored.AddTail(m);
      changed.AddTail(copy);
    }
  if (!stored.IsEmpty()) {
    // The unassigned folder may not be in the tree yet; it has to be there before messages are
    // stored into it.
    m_treePane.MakeSureUnassignedFolder();
    ToView(WM_REPLACE_MESSAGE_LIST, (WPARAM)&stored, (LPARAM)&changed);
  }
  if (folder) {
    // The folder leaves the shared list when the view deletes it: send a copy.
    CMsgGroupItem gone(*folder);
    ToView(WM_DELETE_ITEMS, (WPARAM)&gone, ITEM_TYPE_MSG_GROUP);
  }
  m_listPane.DisplayMessagesInFolder(MSG_FOLDER_USER_ROOT);
  return 0;
}

LRESULT CSmsdeskFrame::OnReplaceMsgGroupItemName(WPARAM wParam, LPARAM lParam) {
  ToView(WM_RENAME_MESSAGE_GROUP, wParam, lParam);
  return 0;
}

LRESULT CSmsdeskFrame::OnEmptySelectedFolder(WPARAM, LPARAM) {
  smsdesk::MessageList shown;
  // Takes whatever the pane shows now, in whichever folder. It is a copy because DeleteMessages
  // redisplays the pane while the list is still in use.
  for (POSITION pos = m_listPane.ShownMessages().GetHeadPosition(); pos;) shown.AddTail(m_listPane.ShownMessages().GetNext(pos));
  if (shown.IsEmpty()) {
    Notice(451);
    return 0;
  }
  if (Ask(449) != IDYES) return 0;
  DeleteMessages(shown);
  Notice(450);
  return 0;
}

LRESULT CSmsdeskFrame::OnEmptyAllUserFolder(WPARAM, LPARAM) {
  smsdesk::MessageList inUser;
  if (m_pMessages)
    for (POSITION pos = m_pMessages->GetHeadPosition(); pos;) {
      CMessageItem& m = m_pMessages->GetNext(pos);
      // Positions from 8 up belong to user folders. Position 6, the unassigned folder, is not
      // collected here, unlike in OnDeleteAllUserFolder.
      if ((int)m.GetMessageStoredPosition() > 7) inUser.AddTail(m);
    }
  if (inUser.IsEmpty()) {
    Notice(451);
    return 0;
  }
  if (Ask(452) != IDYES) return 0;
  DeleteMessages(inUser);
  return 0;
}

LRESULT CSmsdeskFrame::OnDeleteAllUserFolder(WPARAM wParam, LPARAM) {
  // A nonzero wParam skips the question, for callers that need no answer from the user. A refusal
  // returns -1, a finished run 0.
  if (wParam == 0 && Ask(453) != IDYES) return -1;
  if (m_pFolders) {
    // The view removes each folder from the shared list: walk a copy.
    smsdesk::FolderList copy;
    for (POSITION pos = m_pFolders->GetHeadPosition(); pos;) copy.AddTail(m_pFolders->GetNext(pos));
    for (POSITION pos = copy.GetHeadPosition(); pos;) {
      CMsgGroupItem& g = copy.GetNext(pos);
      // The group with index 0 is passed over and stays in the shared list.
      if (g.GetGroupIndex() == 0) continue;
      ToView(WM_REMOVE_MESSAGE_GROUP, (WPARAM)&g, 0);
    }
  }
  smsdesk::MessageList stored, changed;
  if (m_pMessages)
    for (POSITION pos = m_pMessages->GetHeadPosition(); pos;) {
      CMessageItem& m = m_pMessages->GetNext(pos);
      // Positions 0 to 5 are the standard folders and stay as they are. Everything from 6 up is
      // rewritten to unassigned, those already there included.
      if ((int)m.GetMessageStoredPosition() < 6) continue;
      CMessageItem copy(m);
      copy.SetMessageStoredPosition(MESSAGE_STORED_POSITION_UNASSIGNED);
      stored.AddTail(m);
      changed.AddTail(copy);
    }
  m_treePane.Tree().DeleteAllUserGroup();
  if (!stored.IsEmpty()) {
    m_treePane.MakeSureUnassignedFolder();
    ToView(WM_REPLACE_MESSAGE_LIST, (WPARAM)&stored, (LPARAM)&changed);
    m_treePane.UpdateFolderCount();
  }
  return 0;
}

LRESULT CSmsdeskFrame::OnEmptyAllFolder(WPARAM, LPARAM) {
  if (!m_pMessages || m_pMessages->IsEmpty()) return 0;
  if (Ask(454) != IDYES) return 0;
  // The results are cleared before the delete, so UpdateSearchedItemList returns at once instead
  // of comparing every result with every message.
  m_searched.RemoveAll();
  m_treePane.Tree().AddSearchedMSGItemFolder(0);
  m_listPane.SetSearchedMessageList(m_searched);
  // The view deletes from the shared list while it walks what it is given:
  // hand it a copy.
  smsdesk::MessageList all;
  for (POSITION pos = m_pMessages->GetHeadPosition(); pos;) all.AddTail(m_pMessages->GetNext(pos));
  DeleteMessages(all);
  Notice(455);
  return 0;
}

// Returns the id of the folder the user picks, or -1 if there are no folders or the dialog is
// cancelled. lParam names the folder to leave out; wParam may point to a CString that receives the
// name, or be null.
LRESULT CSmsdeskFrame::OnSelectTargetUserFolderID(WPARAM wParam, LPARAM lParam) {
  if (!m_pFolders || m_pFolders->IsEmpty()) return -1;
  CSelectMsgUserGroupDlg dlg(this);
  dlg.SetAllMsgGroupItemListPointer(m_pFolders);
  dlg.SetExceptFolderID((DWORD)lParam);
  if (dlg.DoModal() != IDOK) return -1;
  if (auto* name = reinterpret_cast<CString*>(wParam)) *name = dlg.GetCurrentSelectedFolderName();
  return (LRESULT)dlg.GetCurrentSelectedFolderID();
}

LRESULT CSmsdeskFrame::OnFolderSelect(WPARAM wParam, LPARAM) {
  m_treePane.Tree().SetItemSelected((DWORD)wParam);
  return 0;
}

// ---- passing on ----------------------------------------------------------------------

LRESULT CSmsdeskFrame::OnSaveItemAtXMLOrDB(WPARAM wParam, LPARAM lParam) {
  // The view saves first, so that the refreshed counts include the new item. Other item types
  // change neither the folders nor the list and need no refresh.
  const LRESULT answer = ToView(WM_SAVE_ITEM, wParam, lParam);
  if (lParam == ITEM_TYPE_MESSAGE || lParam == ITEM_TYPE_MSG_GROUP) Refresh();
  return answer;
}

LRESULT CSmsdeskFrame::OnReplaceMSGItemAtXML(WPARAM wParam, LPARAM lParam) {
  return ToView(WM_REPLACE_MESSAGE_ITEM, wParam, lParam);
}

// ---- spam and the phone book --------------------------------------------------------

LRESULT CSmsdeskFrame::OnRegisterSelectedMsgToSpam(WPARAM, LPARAM) {
  if (Ask(501) != IDYES) return 0;
  smsdesk::MessageList selection;
  m_listPane.GetSelectedMessageList(selection);
  CList<CString, CString&> numbers;
  int tooShort = 0;
  smsdesk::SpamNumbersOf(selection, numbers, tooShort);
  // One notice per message whose number is too short: three such messages give three notices. The
  // remaining numbers are still registered.
  for (int i = 0; i < tooShort; ++i) Notice(287);
  if (numbers.IsEmpty()) return 0;
  ToView(WM_SAVE_ITEM, (WPARAM)&numbers, ITEM_TYPE_SPAM_NUMBER);
  Notice(smsdesk::SpamConfirmation(numbers, CGlobalFunction::GetLanguageResouceID(), Text(503), Text(502)));
  return 0;
}

LRESULT CSmsdeskFrame::OnAddMSGToPBItem(WPARAM, LPARAM) {
  CMessageItem message(m_listPane.GetCurrentMessage());
  const CString number = message.GetSendOrReceivedPhoneNumber();
  if (number.IsEmpty()) {
    Notice(445);
    return 0;
  }
  // The whole receivers text is compared with each contact's cell number, letter case aside. A
  // match ends with a notice before the dialog opens.
  if (m_pContacts)
    for (POSITION pos = m_pContacts->GetHeadPosition(); pos;)
      if (number.CompareNoCase(m_pContacts->GetNext(pos).GetCellPhoneNumber()) == 0) {
        Notice(444);
        return 0;
      }
  CAddToPhoneBookDialog dlg(this);
  dlg.SetAllXMLPBGroupListPointer(m_pPBGroups);
  dlg.SetMessageToPhoneBookItem(message);
  if (dlg.DoModal() == IDOK) {
    ToView(WM_ADD_MSG_TO_PB_COMPLETED, 0, 0);
    m_listPane.DisplayMessagesInFolder(CMessageListContainer::kKeepFolder);
  }
  return 0;
}

// ---- search --------------------------------------------------------------------------

LRESULT CSmsdeskFrame::OnSearchKeyWord(WPARAM wParam, LPARAM) {
  // wParam points to the keyword text. A null pointer or an empty store leaves the earlier results
  // untouched.
  if (!m_pMessages || m_pMessages->IsEmpty() || !wParam) return 0;
  smsdesk::Search(*m_pMessages, reinterpret_cast<LPCTSTR>(wParam), m_searched);
  if (m_searched.IsEmpty()) {
    Notice(273);
    return 0;
  }
  // The search folder must be in the tree before it can be selected, so the results are handed out
  // first.
  ShowSearchResults();
  m_treePane.Tree().SetItemSelected(MSG_FOLDER_SEARCH);
  m_listPane.SetSearchedMessageList(m_searched);
  m_listPane.DisplayMessagesInFolder(MSG_FOLDER_SEARCH);
  return 0;
}
