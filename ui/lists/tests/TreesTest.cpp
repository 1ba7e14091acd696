/*
 * Drives the message folder tree and the phone book tree as real child windows of a recording
 * parent and checks their labels, ids, menus and drag answers. A shared fixture template creates
 * the tree under test, finds items by the id in their item data and sends drag messages in the
 * form the drop target uses. The tests then read results from two places: the tree's own items,
 * and the messages the parent has recorded. Tests that look at recorded messages clear the record
 * after their set-up, so that what creation and selection sent does not count.
 */
#include "MessageTreeControl.h"
#include "PhoneBookTreeControl.h"

#include <tav/controls.h>
#include <tav/user.h>

#include "DragDropText.h"
#include "MessageTable.h"
#include "support/ListFixture.h"

namespace {

using listtest::ListTest;

// Fixture for either tree class. The tree is a member of the derived class and so is destroyed
// before the parent window object in the base, after TearDown has destroyed the windows.
template <typename Tree>
class TreeTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so the failure is checked
    // here before a child is created on a parent that may not exist.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 250), &parent,
                            200));
    // Initialize fills in the fixed folders, so it needs the window that Create has just made.
    tree.Initialize(&parent);
  }
  // The hooks set by the tests capture locals of the test body by reference. They are removed here
  // so that no later window activity calls into a finished test.
  void TearDown() override {
    tav::SetPopupMenuHook(nullptr);
    tav::SetModalDialogHook(nullptr);
    ListTest::TearDown();
  }
  // Searches depth first, testing an item before its children, and returns the first match or
  // null. Ids are compared as int because the phone book uses negative ones such as -3. A leaf has
  // no child item, so its recursive call ends at once.
  HTREEITEM Find(int id, HTREEITEM from = TVI_ROOT) {
    for (HTREEITEM h = from == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(from); h; h = tree.GetNextSiblingItem(h)) {
      if ((int)tree.GetItemData(h) == id) return h;
      if (HTREEITEM in = Find(id, h)) return in;
    }
    return nullptr;
  }
  CPoint LabelPoint(HTREEITEM h) {
    // The item must be scrolled and expanded into view first, because a tree control gives no
    // rectangle for an item that is not visible.
    tree.EnsureVisible(h);
    CRect r;
    tree.GetItemRect(h, &r, TRUE);
    // Four pixels inside the label and half way down, so a label at left 40, top 20 and height 16
    // gives the point (44, 28).
    return CPoint(r.left + 4, r.top + r.Height() / 2);
  }
  // What the tree answers a drag of text over folder id.
  LRESULT DragOver(int id, const CString& text) {
    HTREEITEM h = Find(id);
    // ASSERT needs a void function, so a missing folder is recorded with EXPECT and then answered
    // with 0. The caller may read that 0 as a refusal, but the test has already failed.
    EXPECT_NE(h, nullptr) << "folder " << id;
    if (!h) return 0;
    CPoint p = LabelPoint(h);
    // SendMessage returns only when the tree has answered, so the pointers to the local point and
    // to the text stay valid for the whole call.
    return tree.SendMessage(WM_TREE_OLE_DRAG_OVER, (WPARAM)&p, (LPARAM)(LPCTSTR)text);
  }
  static CString Drag(UINT marker, int source) { return listcraft::DragText(marker, source); }
  Tree tree;
};

using MessageTree = TreeTest<CMessageTreeControl>;
using PhoneBookTree = TreeTest<CPhoneBookTreeControl>;

TEST_F(MessageTree, FixedFoldersWithZeroCountsAndNamesWithoutCounts) {
  HTREEITEM sim = tree.GetRootItem();
  ASSERT_NE(sim, nullptr);
  // Counts have at least two digits, and the label ends in a blank after the bracket.
  EXPECT_EQ(tree.GetItemText(sim), CString(u"SIM (00) "));
  EXPECT_EQ((int)tree.GetItemData(sim), 1);
  std::vector<int> top;
  for (HTREEITEM h = sim; h; h = tree.GetNextSiblingItem(h)) top.push_back((int)tree.GetItemData(h));
  EXPECT_EQ(top, (std::vector<int>{1, 2}));
  std::vector<int> pc;
  for (HTREEITEM h = tree.GetChildItem(Find(2)); h; h = tree.GetNextSiblingItem(h)) pc.push_back((int)tree.GetItemData(h));
  // The order matters here as much as the ids: these are the children of PC from top to bottom,
  // with the user-folder root 12 last.
  EXPECT_EQ(pc, (std::vector<int>{6, 5, 8, 9, 12}));
  EXPECT_NE(Find(0), nullptr) << "the unassigned folder under the user-folder root";
  CString name;
  tree.GetItemName(8, name);
  EXPECT_EQ(name, CString(u"Drafts"));
  // 0xFFFFFFFF is the unsigned form of -1. The item gets no bracket, yet keeps the trailing blank.
  HTREEITEM plain = tree.AddItem(nullptr, u"Plain", 99, 0xFFFFFFFF, 0);
  EXPECT_EQ(tree.GetItemText(plain), CString(u"Plain ")) << "a count of -1 shows no count";
  tree.GetItemName(99, name);
  EXPECT_EQ(name, CString()) << "no bracket, no name";
}

TEST_F(MessageTree, NewUserFoldersTakeTheFirstFreeIdAndTheirNameFromTheParent) {
  CMsgGroupItem a, c;
  // A user folder's id is its group index plus 12, so indexes 1 and 3 become folders 13 and 15 and
  // leave 14 as the first gap.
  a.SetGroupIndex(1);
  a.SetGroupName(u"Work");
  c.SetGroupIndex(3);
  c.SetGroupName(u"Home");
  tree.AddUserGroup(a);
  tree.AddUserGroup(c);
  parent.Clear();
  CString name;
  UINT id = 0;
  struct Namer : CWnd {};
  tree.AddNewUserGroup(name, id);
  EXPECT_EQ(id, 14u) << "between 13 and 15";
  auto added = parent.Of(WM_MSG_GROUP_ADDED);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].wParam, 2u) << "group index = id - 12";
  tree.AddNewUserGroup(name, id);
  EXPECT_EQ(id, 16u);
  tree.AddNewUserGroup(name, id);
  EXPECT_EQ(id, 17u) << "13 to 16 taken";
  // 12 is the root of the user folders and not a folder of the user, so it cannot be deleted. An
  // id that is already gone, such as 14 the second time, also gives FALSE.
  EXPECT_FALSE(tree.DeleteUserGroup(12));
  EXPECT_TRUE(tree.DeleteUserGroup(14));
  EXPECT_FALSE(tree.DeleteUserGroup(14));
  tree.DeleteAllUserGroup();
  EXPECT_EQ(Find(13), nullptr);
  EXPECT_NE(Find(0), nullptr) << "the unassigned folder stays";
  CMsgGroupItem unassigned;
  // Group index 0 is the exception to the plus 12 rule: its folder has id 0. It is there from the
  // start, so adding it again must not make a second one.
  unassigned.SetGroupIndex(0);
  tree.AddUserGroup(unassigned);
  int zeros = 0;
  for (HTREEITEM h = tree.GetChildItem(tree.UserRoot()); h; h = tree.GetNextSiblingItem(h)) zeros += tree.GetItemData(h) == 0;
  EXPECT_EQ(zeros, 1) << "only once";
}

TEST_F(MessageTree, CountsPerFolderAndTheRoots) {
  CMsgGroupItem work;
  work.SetGroupIndex(1);
  work.SetGroupName(u"Work");
  tree.AddUserGroup(work);
  // The vector gets its full size at once, because the list below keeps pointers to its elements
  // and a growing vector would move them.
  std::vector<CMessageItem> items(7);
  auto set = [&](int i, _STORAGE_POSITION s, int where) {
    items[i].SetStoragePosition(s);
    items[i].SetMessageStoredPosition((_MESSAGE_STORED_POSITION)where);
  };
  set(0, STORAGE_POSITION_USIM, 0);
  set(1, STORAGE_POSITION_USIM, 0);
  set(2, STORAGE_POSITION_USIM, 1);
  set(3, STORAGE_POSITION_PC, 0);
  set(4, STORAGE_POSITION_PC, 8);  // user folder 13
  set(5, STORAGE_POSITION_PC, 6);  // unassigned
  set(6, STORAGE_POSITION_PC, 3);  // spam
  CList<CMessageItem*, CMessageItem*> list;
  for (auto& m : items) list.AddTail(&m);
  // Storage and stored position together choose the folder: position 0 is Inbox 4 on the SIM but
  // Inbox 6 on the PC.
  tree.UpdateFolderCount(&list);
  EXPECT_EQ(tree.GetItemText(Find(4)), CString(u"Inbox (02) "));
  EXPECT_EQ(tree.GetItemText(Find(3)), CString(u"Sent (01) "));
  EXPECT_EQ(tree.GetItemText(Find(1)), CString(u"SIM (03) "));
  EXPECT_EQ(tree.GetItemText(Find(6)), CString(u"Inbox (01) "));
  EXPECT_EQ(tree.GetItemText(Find(9)), CString(u"Spam (01) "));
  EXPECT_EQ(tree.GetItemText(Find(13)), CString(u"Work (01) "));
  EXPECT_EQ(tree.GetItemText(Find(0)), CString(u"Unassigned (01) "));
  // A root shows the sum of what lies below it. Work holds one message and Unassigned one, giving
  // 2 here; with one each in the inbox and spam, PC comes to 4.
  EXPECT_EQ(tree.GetItemText(Find(12)), CString(u"User Folder (02) "));
  EXPECT_EQ(tree.GetItemText(Find(2)), CString(u"PC (04) ")) << "inbox, spam and the user folders";
}

TEST_F(MessageTree, DropRulesByFolderPair) {
  CMsgGroupItem work;
  work.SetGroupIndex(1);
  work.SetGroupName(u"Work");
  tree.AddUserGroup(work);
  // Each row is a drag from source to target. Inbox goes with inbox and sent with sent across SIM
  // and PC, so 4 to 6 and 3 to 5 pass while 4 to 5 fails. The rows also refuse a folder onto
  // itself, drafts (8) on either side, and the roots 1 and 12.
  struct Case {
    int source, target;
    bool accepted;
  } cases[] = {
      {6, 8, false}, {6, 4, true},  {6, 9, true},  {6, 13, true}, {6, 6, false}, {4, 6, true},
      {4, 5, false}, {3, 5, true},  {5, 3, true},  {9, 4, true},  {9, 13, true}, {8, 4, false},
      {13, 4, true}, {13, 13, false}, {0, 13, true}, {1, 4, false}, {6, 12, false}, {4, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DragOver(c.target, Drag(245, c.source)) != 0, c.accepted) << c.source << " onto " << c.target;
  EXPECT_EQ(DragOver(6, Drag(442, 4)), 0) << "a contact drag is refused";
  EXPECT_EQ(DragOver(6, CString(u"plain text from elsewhere")), 0);
  // The last two drags were both refused, so the highlight follows the pointer whatever the answer
  // is.
  EXPECT_EQ(tree.GetDropHighlightItem(), Find(6)) << "the folder under the drag is underlined";
}

TEST_F(MessageTree, ADropTellsTheParentSourceAndTarget) {
  parent.Clear();
  HTREEITEM spam = Find(9);
  CPoint p = LabelPoint(spam);
  CString text = Drag(245, 6);
  // The source id comes from the dragged text and the target from the point, which is why the
  // parent can be told both.
  tree.SendMessage(WM_TREE_OLE_DROP, (WPARAM)&p, (LPARAM)(LPCTSTR)text);
  auto dropped = parent.Of(WM_MSG_DROPPED_ON_FOLDER);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].wParam, 6u);
  EXPECT_EQ(dropped[0].lParam, 9);
  // After the drop the target folder is selected and the drag highlight is gone, so no folder
  // stays marked as a target.
  EXPECT_EQ(tree.GetSelectedItem(), spam);
  EXPECT_EQ(tree.GetDropHighlightItem(), nullptr);
}

TEST_F(MessageTree, DropTargetReadsTheOfferedTextNoFurtherThanItsBlock) {
  // Another program's 8-bit text without any terminator: the read must stop
  // at the end of its block (the sanitizer build sees any byte beyond).
  const char raw[] = {'K', '5', '7', '0', '2'};
  // The block is exactly five bytes with no room for a terminator, so the length has to come from
  // the block and not from a search for a zero.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof raw);
  std::memcpy(::GlobalLock(block), raw, sizeof raw);
  ::GlobalUnlock(block);
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, block);
  COleDataObject data;
  data.Attach(&source);
  CString text;
  ASSERT_TRUE(CCustomTreeDropTarget::ReadDragText(&data, text));
  EXPECT_EQ(text, CString(u"K5702"));

  HGLOBAL ours = listcraft::MakeDragTextBlock(245, 4);
  // A second block of the same format replaces the first in the source. The attached data object
  // then reads the new text without being attached again.
  source.CacheGlobalData(CF_TEXT, ours);
  ASSERT_TRUE(CCustomTreeDropTarget::ReadDragText(&data, text));
  EXPECT_EQ(text, CString(u"K5702-Messages:4"));

  COleDataSource none;
  COleDataObject empty;
  empty.Attach(&none);
  EXPECT_FALSE(CCustomTreeDropTarget::ReadDragText(&empty, text)) << "no CF_TEXT, no drop";
}

TEST_F(MessageTree, RightClickOnEmptySpaceReportsNoFolderAndOpensTheEmptySpaceMenu) {
  // A folder is selected first so that losing the selection can be seen. The queue is emptied
  // before the record is cleared, or late messages of this selection would be taken for those of
  // the click.
  tree.SelectItem(Find(6));
  tav::PumpPendingMessages();
  parent.Clear();
  std::vector<UINT> firstIds;
  // The menu runs its own message loop until it is closed, so the hook injects Escape to let the
  // test go on. Only the first menu's first command is kept.
  tav::SetPopupMenuHook([&](HWND, HMENU menu) {
    if (firstIds.empty()) firstIds.push_back(::GetMenuItemID(menu, 0));
    tav::InjectKeyStroke(VK_ESCAPE);
  });
  // The tree is 250 high, so y 240 lies near its bottom edge, and the test needs that spot to be
  // below the last item.
  CPoint empty = ScreenPoint(tree, 150, 240);
  tav::InjectClick(empty.x, empty.y, tav::MouseButton::Right);
  PumpFor(300);
  auto sel = parent.Of(WM_TREE_SELECTION_CHANGED);
  ASSERT_FALSE(sel.empty());
  // No folder is reported as id -1 with a null item. Id 0 could not serve, as it belongs to the
  // unassigned folder.
  EXPECT_EQ((int)sel[0].wParam, -1);
  EXPECT_EQ(sel[0].lParam, 0);
  EXPECT_EQ(firstIds, std::vector<UINT>{32787}) << "sub-menu 3: add a new user folder";
  EXPECT_EQ(tree.GetItemState(Find(6), TVIS_SELECTED) & TVIS_SELECTED, 0u);
}

TEST_F(MessageTree, ADoubleClickNeitherExpandsNorCollapses) {
  HTREEITEM pc = Find(2);
  // The root must be open beforehand, otherwise the check at the end would not show that a double
  // click left it alone.
  ASSERT_TRUE(tree.GetItemState(pc, TVIS_EXPANDED) & TVIS_EXPANDED);
  CPoint p = LabelPoint(pc);
  tree.ClientToScreen(&p);
  tav::InjectMouseMove(p.x, p.y);
  // Two clicks at one screen point with no pause between them count as a double click.
  tav::InjectClick(p.x, p.y);
  tav::InjectClick(p.x, p.y);
  tav::PumpPendingMessages();
  EXPECT_TRUE(tree.GetItemState(pc, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(MessageTree, RenamingChecksTheNameAndAsksTheParent) {
  CMsgGroupItem work;
  work.SetGroupIndex(1);
  work.SetGroupName(u"Work");
  tree.AddUserGroup(work);
  HTREEITEM item = Find(13);
  // Builds the notification a tree control sends when a label edit ends, and gives it to the
  // parent as the control would. The id 200 matches the one used in SetUp, and the local string
  // keeps the text alive during the call.
  auto end = [&](const char16_t* text) {
    NMTVDISPINFOW info{};
    info.hdr.hwndFrom = tree.GetSafeHwnd();
    info.hdr.idFrom = 200;
    info.hdr.code = TVN_ENDLABELEDITW;
    info.item.hItem = item;
    CString t(text);
    info.item.pszText = t.GetBuffer();
    return parent.SendMessage(WM_NOTIFY, 200, (LPARAM)&info);
  };
  int boxes = 0;
  // The box is modal, so its OK is posted for the box's own loop to take. Without it the call to
  // end would not return.
  tav::SetModalDialogHook([&](HWND dialog) {
    ++boxes;
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  parent.Clear();
  end(u"Wo/rk");
  EXPECT_EQ(boxes, 1) << "a forbidden character is reported";
  // Blanks around the name are dropped and case is ignored, so this equals the present name and
  // the parent is not asked.
  end(u"  WORK ");
  EXPECT_TRUE(parent.Of(WM_TREE_END_LABEL_EDIT).empty()) << "the same name in other case changes nothing";
  EXPECT_EQ(tree.GetItemText(item), CString(u"Work (00) "));
  end(u" Projects ");
  auto asked = parent.Of(WM_TREE_END_LABEL_EDIT);
  ASSERT_EQ(asked.size(), 1u);
  // The parent gets the folder id. It answers 0, as the recording parent does for everything but
  // the context menu message, and the label takes the trimmed name with its count kept.
  EXPECT_EQ(asked[0].lParam, 13);
  EXPECT_EQ(tree.GetItemText(item), CString(u"Projects (00) ")) << "the parent accepted it (answer 0)";
}

TEST_F(MessageTree, SelectingTheSearchFolderTellsTheTarget) {
  tree.AddSearchedMSGItemFolder(3);
  EXPECT_EQ(tree.GetItemText(tree.SearchItem()), CString(u"Search Results (03) "));
  // The argument is the number of hits shown in the label. A second search must leave one folder
  // with id 11, so that Find and SearchItem agree.
  tree.AddSearchedMSGItemFolder(5);
  EXPECT_EQ(Find(11), tree.SearchItem()) << "replaced, not added";
  parent.Clear();
  tree.SetItemSelected(11);
  auto sel = parent.Of(WM_TREE_SELECTION_CHANGED);
  ASSERT_FALSE(sel.empty());
  EXPECT_EQ(sel[0].wParam, 11u);
  EXPECT_EQ((HTREEITEM)sel[0].lParam, tree.SearchItem());
  tree.SetItemSelected(12);
  EXPECT_EQ(tree.GetSelectedItem(), tree.UserRoot());
}

TEST_F(PhoneBookTree, FixedItemsGroupsAndFreeIds) {
  std::vector<int> top;
  for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h)) top.push_back((int)tree.GetItemData(h));
  // 0 is all contacts, 1 the SIM and 10000 the PC. The two unassigned groups have negative ids, -3
  // on the SIM and -2 on the PC.
  EXPECT_EQ(top, (std::vector<int>{0, 1, 10000}));
  EXPECT_EQ(tree.MakePBGroupIndexForPB(TRUE), 2u);
  // A SIM group's id is its index plus 1, so indexes 1 and 3 give ids 2 and 4 and the next free id
  // is 3. PC groups count from 10000, which makes 10001 the first.
  for (int k : {1, 3}) {
    CPBGroupItem g;
    g.SetGroupStoragePosition(STORAGE_POSITION_USIM);
    g.SetGroupIndex(k);
    g.SetGroupName(u"G");
    EXPECT_NE(tree.AddUserGroupInPBTree(g), nullptr);
  }
  EXPECT_EQ(tree.MakePBGroupIndexForPB(TRUE), 3u) << "groups 2 and 4 present";
  CPBGroupItem unassigned;
  unassigned.SetGroupStoragePosition(STORAGE_POSITION_PC);
  unassigned.SetGroupIndex(-2);
  // The unassigned group is already in the tree, so nothing is added and null comes back.
  EXPECT_EQ(tree.AddUserGroupInPBTree(unassigned), nullptr);
  EXPECT_FALSE(tree.DeletePBGroup(10000));
  // The unassigned groups cannot be deleted; the negative id goes through the unsigned parameter
  // and must still be recognised.
  EXPECT_FALSE(tree.DeletePBGroup((UINT)-3));
  EXPECT_TRUE(tree.DeletePBGroup(4));
  EXPECT_EQ(tree.MakePBGroupIndexForPB(FALSE), 10001u);
  tree.ReloadAllRootPBGroupItem();
  EXPECT_EQ(Find(2), nullptr) << "the groups go with the reload";
  EXPECT_NE(Find(-3), nullptr);
}

TEST_F(PhoneBookTree, OnlyThisProgramsContactDragsAreAcceptedAndNeverOnTheirOwnGroup) {
  CPBGroupItem g;
  g.SetGroupStoragePosition(STORAGE_POSITION_PC);
  g.SetGroupIndex(3);
  g.SetGroupName(u"Friends");
  tree.AddUserGroupInPBTree(g);
  EXPECT_EQ(DragOver(10003, Drag(442, 10003)), 0) << "its own group";
  EXPECT_NE(DragOver(-3, Drag(442, 10003)), 0) << "the SIM unassigned group";
  // No group 2 was added in this test, so the source is judged by the text alone and need not be
  // in the tree.
  EXPECT_NE(DragOver(10003, Drag(442, 2)), 0);
  for (int fixed : {0, 1, 10000}) EXPECT_EQ(DragOver(fixed, Drag(442, 10003)), 0) << fixed;
  EXPECT_EQ(DragOver(10003, CString(u"some text from another program")), 0)
      << "a foreign text would move the contacts of an earlier drag";
  EXPECT_EQ(DragOver(10003, Drag(245, 6)), 0) << "a message drag";
  parent.Clear();
  HTREEITEM friends = Find(10003);
  CPoint p = LabelPoint(friends);
  CString text = Drag(442, -2);
  tree.SendMessage(WM_TREE_OLE_DROP, (WPARAM)&p, (LPARAM)(LPCTSTR)text);
  auto dropped = parent.Of(WM_PB_DROPPED_ON_GROUP);
  ASSERT_EQ(dropped.size(), 1u);
  // WPARAM is unsigned, so the negative source id is cast back to int before the comparison.
  EXPECT_EQ((int)dropped[0].wParam, -2);
  EXPECT_EQ(dropped[0].lParam, 10003);
}

TEST_F(PhoneBookTree, CountsAndTheRootsTrailingBlank) {
  CPBGroupItem g;
  g.SetGroupStoragePosition(STORAGE_POSITION_USIM);
  g.SetGroupIndex(1);
  g.SetGroupName(u"Team");
  tree.AddUserGroupInPBTree(g);
  std::vector<CPhoneBookItem> people(4);
  people[0].SetStoragePosition(STORAGE_POSITION_USIM);
  people[0].SetGroupIndex(1);
  people[1].SetStoragePosition(STORAGE_POSITION_USIM);
  people[1].SetGroupIndex(-3);
  people[2].SetStoragePosition(STORAGE_POSITION_PC);
  people[2].SetGroupIndex(-2);
  people[3].SetStoragePosition(STORAGE_POSITION_PC);
  people[3].SetGroupIndex(-2);
  CList<CPhoneBookItem*, CPhoneBookItem*> list;
  for (auto& p : people) list.AddTail(&p);
  // Each contact counts in its group, in its storage root and in All Contacts: Team 1 and
  // Unassigned 1 make SIM 2, and PC adds 2 for a total of 4. Of the labels checked here, only PC
  // ends in a blank.
  tree.UpdateFolderCount(&list);
  EXPECT_EQ(tree.GetItemText(Find(1)), CString(u"SIM (02)"));
  EXPECT_EQ(tree.GetItemText(Find(10000)), CString(u"PC (02) "));
  EXPECT_EQ(tree.GetItemText(Find(0)), CString(u"All Contacts (04)"));
  EXPECT_EQ(tree.GetItemText(Find(2)), CString(u"Team (01)"));
  EXPECT_EQ(tree.GetItemText(Find(-3)), CString(u"Unassigned (01)"));
  EXPECT_EQ(tree.GetItemText(Find(-2)), CString(u"Unassigned (02)"));
}

}  // namespace
