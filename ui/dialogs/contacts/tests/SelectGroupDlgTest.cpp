// The group and folder pickers: which targets they offer under which ids, the
// one id left out, the chosen id and name, and OK without a choice.
#include "SelectGroupDlgs.h"

#include <tav/user.h>

#include "DialogFixture.h"
#include "FolderIds.h"
#include "MessageTable.h"

#include <utility>
#include <vector>

namespace {

using dlgtest::DialogTest;

CPBGroupItem Group(_STORAGE_POSITION where, int index, const WCHAR* name) {
  CPBGroupItem g;
  g.SetGroupStoragePosition(where);
  g.SetGroupIndex(index);
  g.SetGroupName(name);
  return g;
}

CMsgGroupItem Folder(int index, const WCHAR* name) {
  CMsgGroupItem f;
  f.SetGroupIndex(index);
  f.SetGroupName(name);
  return f;
}

using Targets = std::vector<std::pair<int, CString>>;

// Walks the top level only, which is enough because the targets stand in a flat list. The item
// data is read as int so that the ids of the unassigned groups compare as -2 and -3.
Targets Offered(CSelectTargetGroupDlg& d) {
  Targets out;
  CCustomTreeControl& t = d.GetTree();
  for (HTREEITEM i = t.GetRootItem(); i; i = t.GetNextSiblingItem(i))
    out.emplace_back((int)t.GetItemData(i), t.GetItemText(i));
  return out;
}

// Holds one list with the groups of both storages mixed, so that a picker has to filter by storage
// and not merely copy the list.
class PickersTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    { auto x = Group(STORAGE_POSITION_PC, 1, u"Family"); groups.AddTail(x); }
    { auto x = Group(STORAGE_POSITION_USIM, 1, u"Φίλοι"); groups.AddTail(x); }
    { auto x = Group(STORAGE_POSITION_PC, 3, u"同事"); groups.AddTail(x); }
    { auto x = Group(STORAGE_POSITION_PC, PB_GROUP_PC_UNASSIGNED, u"Unassigned"); groups.AddTail(x); }
    { auto x = Group(STORAGE_POSITION_USIM, PB_GROUP_SIM_UNASSIGNED, u"Unassigned"); groups.AddTail(x); }
    { auto x = Group(STORAGE_POSITION_USIM, 4, u"Work"); groups.AddTail(x); }
  }
  // The list takes its items by non-const reference, so AddTail needs a named object and not a
  // temporary. The dialogs are given a pointer to this list, which therefore has to outlive them.
  CList<CPBGroupItem, CPBGroupItem&> groups;
};

// A PC group's id is 10000 + index and a SIM group's is index + 1, so SIM group 4 is 5. The
// unassigned groups are -2 and -3, and their text comes from string 433, not from the item's own
// name. Each text ends in a space. An except id of -1 leaves nothing out.
TEST_F(PickersTest, GroupPickerOffersTheStoragesGroupsAndItsUnassignedGroupLast) {
  struct Case {
    _STORAGE_POSITION storage;
    DWORD except;
    Targets offered;
  } cases[] = {
      {STORAGE_POSITION_PC, (DWORD)-1, {{10001, u"Family "}, {10003, u"同事 "}, {-2, Str(433) + u" "}}},
      // Moving from group 10003 offers every other PC group and the PC
      // unassigned group, never 10003.
      {STORAGE_POSITION_PC, 10003, {{10001, u"Family "}, {-2, Str(433) + u" "}}},
      {STORAGE_POSITION_USIM, (DWORD)-1, {{2, u"Φίλοι "}, {5, u"Work "}, {-3, Str(433) + u" "}}},
      {STORAGE_POSITION_USIM, (DWORD)-3, {{2, u"Φίλοι "}, {5, u"Work "}}},
  };
  for (const Case& c : cases) {
    CSelectPBGroupDlg d(&parent);
    d.SetAllPBGroupItemListPointer(&groups);
    d.SetStoragePosition(c.storage);
    // The list, the storage and the id to leave out are set before Open, since the rows are
    // already in the tree when it returns.
    d.SetExceptFolderID(c.except);
    ASSERT_TRUE(Open(d, CSelectPBGroupDlg::IDD, &parent));
    EXPECT_EQ(Offered(d), c.offered) << c.storage << " " << (int)c.except;
    EXPECT_TRUE(d.GetTree().IsWindowEnabled());
    d.DestroyWindow();
  }
}

TEST_F(PickersTest, ChoosingATargetGivesItsIdAndNameWithoutTrailingSpace) {
  CSelectPBGroupDlg d(&parent);
  d.SetAllPBGroupItemListPointer(&groups);
  // No storage was set, and the rows are the PC groups: that is the default.
  ASSERT_TRUE(Open(d, CSelectPBGroupDlg::IDD, &parent));
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, Str(469));
  CRect wr;
  d.GetWindowRect(&wr);
  EXPECT_EQ(wr.Size(), CSize(209, 323));
  d.UpdateWindow();
  // A click on the second row selects it; the tree tells the dialog.
  CRect row;
  HTREEITEM second = d.GetTree().GetNextSiblingItem(d.GetTree().GetRootItem());
  // TRUE asks for the rectangle of the text alone, so three pixels in from its left is on the
  // label.
  d.GetTree().GetItemRect(second, &row, TRUE);
  Click(d.GetTree(), row.left + 3, row.CenterPoint().y);
  Pump();
  EXPECT_EQ(d.GetCurrentSelectedFolderID(), 10003u);
  EXPECT_EQ(CString(d.GetCurrentSelectedFolderName()), CString(u"同事"));
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ResultOf(d), IDOK);
  d.DestroyWindow();
}

// The only group in the list is also the one left out, which leaves an empty tree.
TEST_F(PickersTest, EmptySimPickerIsDisabledAndOkAsksForAGroup) {
  CList<CPBGroupItem, CPBGroupItem&> onlyUnassigned;
  { auto x = Group(STORAGE_POSITION_USIM, PB_GROUP_SIM_UNASSIGNED, u"Unassigned"); onlyUnassigned.AddTail(x); }
  CSelectPBGroupDlg d(&parent);
  d.SetAllPBGroupItemListPointer(&onlyUnassigned);
  d.SetStoragePosition(STORAGE_POSITION_USIM);
  d.SetExceptFolderID((DWORD)PB_GROUP_SIM_UNASSIGNED);
  ASSERT_TRUE(Open(d, CSelectPBGroupDlg::IDD, &parent));
  EXPECT_EQ(d.GetTree().GetCount(), 0u);
  EXPECT_FALSE(d.GetTree().IsWindowEnabled());
  // Without a choice OK shows string 470 and the dialog stays open: the result is still -1, and
  // the id is the -1 that stands for no selection.
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(470)});
  EXPECT_EQ(ResultOf(d), -1);
  EXPECT_EQ(d.GetCurrentSelectedFolderID(), (DWORD)-1);
  d.DestroyWindow();
}

// A folder's id is its index + 12: folder 1 is 13 and folder 5 is 17. Folder 2 is 14, the id left
// out below, and folder 0 is not offered at all.
TEST_F(PickersTest, FolderPickerOffersUserFoldersUnderTheirIds) {
  CList<CMsgGroupItem, CMsgGroupItem&> folders;
  { auto x = Folder(0, u"Root"); folders.AddTail(x); }
  { auto x = Folder(1, u"Receipts"); folders.AddTail(x); }
  { auto x = Folder(2, u"Ταξίδια"); folders.AddTail(x); }
  { auto x = Folder(5, u"旅行"); folders.AddTail(x); }
  CSelectMsgUserGroupDlg d(&parent);
  d.SetAllMsgGroupItemListPointer(&folders);
  d.SetExceptFolderID(14);
  ASSERT_TRUE(Open(d, CSelectMsgUserGroupDlg::IDD, &parent));
  EXPECT_EQ(Offered(d), (Targets{{13, u"Receipts "}, {17, u"旅行 "}}));
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, Str(468));
  // OK without a choice asks for a folder and stays open.
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(467)});
  EXPECT_EQ(ResultOf(d), -1);
  // The selection message with an item chooses it; without one it clears.
  HTREEITEM last = d.GetTree().GetNextSiblingItem(d.GetTree().GetRootItem());
  // wParam carries the id and lParam the tree item. The item decides: the second message still
  // says 17, but its null item clears both the id and the name.
  d.SendMessage(WM_TREE_SELECTION_CHANGED, 17, (LPARAM)last);
  EXPECT_EQ(d.GetCurrentSelectedFolderID(), 17u);
  EXPECT_EQ(CString(d.GetCurrentSelectedFolderName()), CString(u"旅行"));
  d.SendMessage(WM_TREE_SELECTION_CHANGED, 17, 0);
  EXPECT_EQ(d.GetCurrentSelectedFolderID(), (DWORD)-1);
  EXPECT_TRUE(CString(d.GetCurrentSelectedFolderName()).IsEmpty());
  // An empty folder tree stays enabled.
  d.DestroyWindow();
  CList<CMsgGroupItem, CMsgGroupItem&> none;
  CSelectMsgUserGroupDlg e(&parent);
  e.SetAllMsgGroupItemListPointer(&none);
  ASSERT_TRUE(Open(e, CSelectMsgUserGroupDlg::IDD, &parent));
  // This differs from the SIM group picker, which disables its tree when it has nothing to offer.
  EXPECT_TRUE(e.GetTree().IsWindowEnabled());
  e.DestroyWindow();
}

}  // namespace
