// The phone-book window's contact groups and moves: adding, renaming and
// deleting groups, the target-group pickers, moves and copies from the
// list's menu and drops onto a group of the tree. The frame checks what
// the SIM needs and hands every change to the main view.
#include <CommonFlagAdapter.h>

#include "ContactrixFrame.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "SelectGroupDlgs.h"

namespace {

constexpr UINT kBox = 0x30;

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The range is half open: 2 is a SIM group folder, PB_GROUP_PC_ROOT is not.
bool IsSimGroupFolder(int id) { return id >= 2 && id < PB_GROUP_PC_ROOT; }
bool IsSimTarget(int id) { return IsSimGroupFolder(id) || id == PB_GROUP_SIM_UNASSIGNED; }

bool OnSim(const CPhoneBookItem& c) { return c.GetStoragePosition() == STORAGE_POSITION_USIM; }

bool InGroup(const CPhoneBookItem& c, const CPBGroupItem& g) {
  // The index alone is not enough. Both storages number their groups from their own root, so index
  // 3 can exist on the SIM and on the PC.
  return c.GetStoragePosition() == g.GetGroupStoragePosition() && c.GetGroupIndex() == g.GetGroupIndex();
}

// Replaces the first search entry equal to `was` by `now` (or appends `now`
// for a copy); whether the search result changed.
bool UpdateSearchEntry(contactrix::ContactList& found, const CPhoneBookItem& was, const CPhoneBookItem& now,
                       bool copy) {
  for (POSITION p = found.GetHeadPosition(); p; found.GetNext(p)) {
    // Entries are matched by the contact's old value, so the caller must pass it as it was before
    // the change.
    if (!(found.GetAt(p) == was)) continue;
    if (copy) {
      CPhoneBookItem added = now;
      found.AddTail(added);
    } else {
      CPhoneBookItem replaced = now;
      found.SetAt(p, replaced);
    }
    return true;
  }
  // With no match the search result is unchanged, and the callers then leave the list pane's
  // search list as it is.
  return false;
}

}  // namespace

// ---- the SIM's room -------------------------------------------------------------

bool CContactrixFrame::SimHasRoomFor(int needed) {
  // Comes first, so that a missing SIM is reported as such and not as a full one.
  if (CommonFlagAdapter().IsTheUSIMInserted() == 0) {
    Notice(601);
    return false;
  }
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  const LRESULT info =
      main && ::IsWindow(main->GetSafeHwnd()) ? main->SendMessage(WM_GET_STORAGE_INFO, 0, 2) : 0;
  // The answer packs two 16-bit numbers, free entries in the upper half and capacity in the lower:
  // 0x00FA01F4 means 250 free of 500. Without a main window both are 0.
  const int free = (int)((info >> 16) & 0xFFFF), capacity = (int)(info & 0xFFFF);
  CGlobalFunction::SetFreeCountForUSIMMoveCopy(free);
  // A need of 0 passes even on a full SIM.
  if (free >= needed) return true;
  if (free == 0) {
    CString text;
    text.Format(Text(384), capacity);
    Notice(text);
    return false;
  }
  // Some room, but too little: with 3 free and 5 needed the user decides whether to go on. A yes
  // returns true although not everything fits, so callers cannot take true to mean enough room.
  return AfxMessageBox(Text(497), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ---- adding and renaming ----------------------------------------------------------

LRESULT CContactrixFrame::OnAddNewGroupItemToXML(WPARAM wParam, LPARAM) {
  auto* group = reinterpret_cast<CPBGroupItem*>(wParam);
  if (!group) return -1;
  // Only a SIM group needs the modem; a PC group goes straight to the view.
  if (group->GetGroupStoragePosition() == STORAGE_POSITION_USIM && !ModemConnected()) {
    Notice(380);
    return -1;
  }
  return ToView(WM_SAVE_ITEM, (WPARAM)group, ITEM_TYPE_PB_GROUP);
}

LRESULT CContactrixFrame::OnReplacePBGroupItemName(WPARAM wParam, LPARAM lParam) {
  ToView(WM_RENAME_PB_GROUP, wParam, lParam);
  return 0;
}

// ---- deleting ---------------------------------------------------------------------

int CContactrixFrame::MoveOutOfGroups(const contactrix::GroupList& groups, contactrix::GroupList& emptied) {
  emptied.RemoveAll();
  contactrix::ContactList before, after;
  if (m_pContacts) {
    for (POSITION p = m_pContacts->GetHeadPosition(); p;) {
      const CPhoneBookItem& c = m_pContacts->GetNext(p);
      for (POSITION g = groups.GetHeadPosition(); g;) {
        if (!InGroup(c, groups.GetNext(g))) continue;
        CPhoneBookItem moved = c;
        moved.SetGroupIndex(OnSim(c) ? PB_GROUP_SIM_UNASSIGNED : PB_GROUP_PC_UNASSIGNED);
        // The two lists run in step: the entry at a position in `before` is the old state of the
        // one at the same position in `after`. The view gets them as a pair and the loop below
        // walks them together.
        CPhoneBookItem kept = c;
        before.AddTail(kept);
        after.AddTail(moved);
        // One match is enough. Going on could add the contact a second time if the same group were
        // listed twice.
        break;
      }
    }
  }
  int answer = 0;
  if (!before.IsEmpty()) {
    // The contacts leave their groups first: a group is deleted only once
    // none of its contacts is left pointing at it.
    const CString main = Text(465);
    ShowProgressDialog(Text(464), &main, 0, 0);
    SendMessage(WM_SET_PROGRESS_STATUS, 0, before.GetCount());
    answer = (int)ToView(WM_REPLACE_GROUP_PB_ITEMS, (WPARAM)&before, (LPARAM)&after);
  }
  // What the view did, read back from the shared list.
  int notMoved = 0;
  bool searchChanged = false;
  for (POSITION b = before.GetHeadPosition(), a = after.GetHeadPosition(); b && a;) {
    const CPhoneBookItem& was = before.GetNext(b);
    const CPhoneBookItem& now = after.GetNext(a);
    bool landed = false;
    if (m_pContacts)
      for (POSITION p = m_pContacts->GetHeadPosition(); p && !landed;) landed = m_pContacts->GetNext(p) == now;
    if (!landed) ++notMoved;
    else searchChanged = UpdateSearchEntry(m_searched, was, now, false) || searchChanged;
  }
  for (POSITION g = groups.GetHeadPosition(); g;) {
    const CPBGroupItem& group = groups.GetNext(g);
    bool holds = false;
    if (m_pContacts)
      for (POSITION p = m_pContacts->GetHeadPosition(); p && !holds;) holds = InGroup(m_pContacts->GetNext(p), group);
    // A group that had no contacts to begin with lands here too, without a call to the view, and
    // can be deleted.
    if (!holds) {
      CPBGroupItem copy = group;
      emptied.AddTail(copy);
    } else {
      CGlobalFunction::DebugAndLogPrint(_T("[PB][GROUP][ERROR] %s keeps contacts that could not be moved; not deleted"),
                                        group.GetGroupName());
    }
  }
  if (!before.IsEmpty()) {
    // -1 and an unexplained shortfall get the general failure message. -2 stands for a partial
    // move and names the number left behind: of five contacts with two not landed, it shows 2.
    if (answer == -1 || (notMoved > 0 && answer != -2)) {
      RoutelayAdapter::MessageBoxWithTimer(this, Text(391), Text(249), kBox);
    } else if (answer == -2) {
      CString text;
      text.Format(Text(392), notMoved);
      RoutelayAdapter::MessageBoxWithTimer(this, text, Text(249), kBox);
    }
    HideProgressDialog();
  }
  if (searchChanged) m_listPane.ReplaceSearchedPBItemList(m_searched);
  return answer;
}

LRESULT CContactrixFrame::OnDeleteSelectedPBGroupInXML(WPARAM wParam, LPARAM) {
  const int id = (int)(LONG_PTR)wParam;
  // The unassigned groups cannot be deleted, as MoveOutOfGroups puts the contacts of deleted
  // groups there.
  if (id == PB_GROUP_SIM_UNASSIGNED || id == PB_GROUP_PC_UNASSIGNED) {
    Notice(389);
    return 0;
  }
  if (id == PB_GROUP_SIM_ROOT || id == PB_GROUP_PC_ROOT || id == PB_GROUP_ALL || id == PB_GROUP_SEARCH) {
    Notice(390);
    return 0;
  }
  const bool sim = IsSimGroupFolder(id);
  // Ids that are neither a SIM group nor above the PC root name no group; they are ignored without
  // a message.
  if (!sim && id <= PB_GROUP_PC_ROOT) return 0;
  const _STORAGE_POSITION storage = sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC;
  // Folder ids are the storage's root plus the group index, so the root is taken off again: the
  // folder at PB_GROUP_PC_ROOT + 4 is PC group 4.
  const int index = sim ? id - PB_GROUP_SIM_ROOT : id - PB_GROUP_PC_ROOT;
  contactrix::GroupList target;
  if (m_pGroups) {
    for (POSITION p = m_pGroups->GetHeadPosition(); p;) {
      CPBGroupItem& g = m_pGroups->GetNext(p);
      CGlobalFunction::DebugAndLogPrint(_T("[PB][GROUP][INFO] %s index %d group %d"), g.GetGroupName(), g.GetIndex(),
                                        g.GetGroupIndex());
      if (g.GetGroupStoragePosition() == storage && g.GetGroupIndex() == index) {
        target.AddTail(g);
        break;
      }
    }
  }
  if (target.IsEmpty()) return 0;
  contactrix::GroupList emptied;
  MoveOutOfGroups(target, emptied);
  // `emptied` holds at most the one target group, so code 3 goes with a pointer to a single group.
  // The list version below passes the whole list with code 4; pointer and code must match.
  if (!emptied.IsEmpty()) ToView(WM_DELETE_ITEMS, (WPARAM)&emptied.GetHead(), 3);
  const int root = sim ? PB_GROUP_SIM_ROOT : PB_GROUP_PC_ROOT;
  m_treePane.ReloadPBGroupTree();
  // The folder that was open may be gone after the reload, so the window falls back to the root of
  // the same storage.
  m_treePane.SelectFolderNow(root);
  m_listPane.DisplayPBItemsInFolder(root);
  return 0;
}

LRESULT CContactrixFrame::OnDeleteSelectedPBGroupList(WPARAM wParam, LPARAM) {
  auto* groups = reinterpret_cast<contactrix::GroupList*>(wParam);
  if (!groups) return 0;
  contactrix::GroupList emptied;
  MoveOutOfGroups(*groups, emptied);
  // Groups that kept contacts are missing from `emptied` and so survive, while the others are
  // deleted in one call.
  if (!emptied.IsEmpty()) ToView(WM_DELETE_ITEMS, (WPARAM)&emptied, 4);
  return 0;
}

// ---- choosing a target group --------------------------------------------------------

LRESULT CContactrixFrame::SelectTargetGroup(WPARAM wParam, LPARAM lParam, _STORAGE_POSITION storage) {
  CSelectPBGroupDlg dlg(this);
  dlg.SetAllPBGroupItemListPointer(m_pGroups);
  dlg.SetExceptFolderID((DWORD)lParam);
  dlg.SetStoragePosition(storage);
  if (dlg.DoModal() != IDOK) return -1;
  if (auto* name = reinterpret_cast<CString*>(wParam)) *name = dlg.GetCurrentSelectedFolderName();
  return (LRESULT)(int)dlg.GetCurrentSelectedFolderID();
}

LRESULT CContactrixFrame::OnSelectTargetPBFolderIDInPC(WPARAM wParam, LPARAM lParam) {
  return SelectTargetGroup(wParam, lParam, STORAGE_POSITION_PC);
}

LRESULT CContactrixFrame::OnSelectTargetPBFolderIDInUSIM(WPARAM wParam, LPARAM lParam) {
  return SelectTargetGroup(wParam, lParam, STORAGE_POSITION_USIM);
}

// ---- moves and copies from the list's menu ----------------------------------------

LRESULT CContactrixFrame::OnMovePhoneBookItem(WPARAM wParam, LPARAM lParam) {
  auto* before = reinterpret_cast<contactrix::ContactList*>(wParam);
  auto* after = reinterpret_cast<contactrix::ContactList*>(lParam);
  if (!before || !after) return 0;
  // Clears the number left by an earlier move; SimHasRoomFor sets it anew when it gets as far as
  // asking for the room.
  CGlobalFunction::SetFreeCountForUSIMMoveCopy(0);
  bool toSim = false, storageChange = false;
  int needed = 0;  // new SIM entries: contacts coming from the PC, and copies
  for (POSITION b = before->GetHeadPosition(), a = after->GetHeadPosition(); b && a;) {
    const CPhoneBookItem& was = before->GetNext(b);
    const CPhoneBookItem& now = after->GetNext(a);
    if (OnSim(now)) {
      toSim = true;
      // Two PC contacts moved to the SIM plus one SIM contact copied there need 3 entries. A move
      // between SIM groups needs none.
      if (!OnSim(was) || now.IsCopy()) ++needed;
    }
    if (was.GetStoragePosition() != now.GetStoragePosition()) storageChange = true;
  }
  if (toSim) {
    if (!ModemConnected()) {
      Notice(380);
      return -1;
    }
    // A plain move between SIM groups skips this check, so it also works on a full SIM.
    if ((storageChange || needed > 0) && !SimHasRoomFor(needed)) return -3;
  }
  // Input stays off until the view has answered and the panes are up to date; the matching call is
  // at the end. The refusals return before this point, so they do not leave the window disabled.
  EnableWindow(FALSE);
  int target = PB_GROUP_NONE;
  bool searchChanged = false;
  for (POSITION b = before->GetHeadPosition(), a = after->GetHeadPosition(); b && a;) {
    const CPhoneBookItem& was = before->GetNext(b);
    const CPhoneBookItem& now = after->GetNext(a);
    target = contactrix::FolderOfContact(now);
    // Without search results the loop is needed only for the target folder, which the first
    // contact already gives.
    if (m_searched.IsEmpty()) break;
    searchChanged = UpdateSearchEntry(m_searched, was, now, now.IsCopy() != 0) || searchChanged;
  }
  const LRESULT answer = ToView(WM_REPLACE_PB_ITEM_LIST, wParam, lParam);
  if (searchChanged) m_listPane.ReplaceSearchedPBItemList(m_searched);
  if (m_pContacts) m_treePane.UpdateFolderCount();
  if (target != PB_GROUP_NONE) {
    m_treePane.SelectFolderNow(target);
    m_listPane.DisplayPBItemsInFolder(target);
  }
  EnableWindow(TRUE);
  return answer;
}

// ---- drops onto a group -------------------------------------------------------------

LRESULT CContactrixFrame::OnMovePhoneBookByDragAndDrop(WPARAM wParam, LPARAM lParam) {
  const int source = (int)(LONG_PTR)wParam, target = (int)(LONG_PTR)lParam;
  const bool toSim = IsSimTarget(target);
  if (toSim) {
    if (!ModemConnected()) {
      // The refusals drop the pane's drag list as well, so that its contacts do not linger into
      // the next drag.
      m_listPane.ClearDraggedPBItemList();
      Notice(133);
      return 5;
    }
    if (CommonFlagAdapter().IsTheUSIMInserted() == 0) {
      m_listPane.ClearDraggedPBItemList();
      Notice(601);
      return 3;
    }
    AfxMessageBox(Text(713), MB_OK);
  }
  contactrix::ContactList dragged, moved;
  m_listPane.GetDraggedPBItemList(dragged);
  if (toSim) {
    // Every contact that comes from the PC takes a SIM entry, whatever
    // folder the drag began in (the PC root, all contacts, the search).
    int needed = 0;
    for (POSITION p = dragged.GetHeadPosition(); p;)
      if (!OnSim(dragged.GetNext(p))) ++needed;
    // Contacts already on the SIM keep their entries, so dragging them between SIM groups asks for
    // no room.
    if (needed > 0 && !SimHasRoomFor(needed)) {
      m_listPane.ClearDraggedPBItemList();
      return 3;
    }
  }
  const bool fromSimGroup = IsSimGroupFolder(source);
  for (POSITION p = dragged.GetHeadPosition(); p;) {
    // Works on a copy: `dragged` must keep the old state, since it is the "before" list for the
    // view and for the search update.
    CPhoneBookItem c = dragged.GetNext(p);
    if (IsSimGroupFolder(target)) {
      // The same root arithmetic as in deletion, while the unassigned group below is stored under
      // its own id, with nothing taken off.
      c.SetGroupIndex(target - PB_GROUP_SIM_ROOT);
      c.SetStoragePosition(STORAGE_POSITION_USIM);
    } else if (target == PB_GROUP_SIM_UNASSIGNED) {
      c.SetGroupIndex(PB_GROUP_SIM_UNASSIGNED);
      c.SetStoragePosition(STORAGE_POSITION_USIM);
    } else if (target > PB_GROUP_PC_ROOT) {
      c.SetGroupIndex(target - PB_GROUP_PC_ROOT);
      c.SetStoragePosition(STORAGE_POSITION_PC);
      if (fromSimGroup || source == PB_GROUP_SIM_UNASSIGNED) c.SetBirthDay(0, 0);
    } else if (target == PB_GROUP_PC_UNASSIGNED) {
      c.SetGroupIndex(PB_GROUP_PC_UNASSIGNED);
      c.SetStoragePosition(STORAGE_POSITION_PC);
      if (fromSimGroup) c.SetBirthDay(0, 0);
    }
    moved.AddTail(c);
  }
  const LRESULT answer = ToView(WM_REPLACE_PB_ITEM_LIST, (WPARAM)&dragged, (LPARAM)&moved);
  if (m_pContacts) m_treePane.UpdateFolderCount();
  m_treePane.SelectFolderNow(target);
  m_listPane.ClearDraggedPBItemList();
  m_listPane.DisplayPBItemsInFolder(target);
  bool searchChanged = false;
  // The pane's drag list is already cleared here; the search update uses the two local lists,
  // which still pair up by position.
  for (POSITION d = dragged.GetHeadPosition(), m = moved.GetHeadPosition(); d && m;) {
    const CPhoneBookItem& was = dragged.GetNext(d);
    searchChanged = UpdateSearchEntry(m_searched, was, moved.GetNext(m), false) || searchChanged;
  }
  if (searchChanged) m_listPane.ReplaceSearchedPBItemList(m_searched);
  if (answer == 1) RoutelayAdapter::MessageBoxWithTimer(this, Text(252), Text(249), kBox);
  else if (answer == 2) RoutelayAdapter::MessageBoxWithTimer(this, Text(253), Text(249), kBox);
  return answer;
}
