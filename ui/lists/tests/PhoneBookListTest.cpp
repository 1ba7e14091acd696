/*
 * Checks two contact lists that share one templated fixture: the phone book list and the list of
 * the selection dialog. The phone book tests fill the list with a group id and look at row images,
 * change notices, drags and the popup menu, whose states are read by a hook that then injects
 * Escape. In the picker the same context-menu message opens a chooser window with the contact's
 * numbers instead. A click there writes a number into the row, and the list drops its pointer to
 * the chooser when it closes.
 */
#include "PhoneBookListControl.h"
#include "SelectOtherPhoneNumberrDlg.h"

#include <tav/controls.h>
#include <tav/user.h>

#include "MessageTable.h"
#include "support/ListFixture.h"

#include <map>

namespace {

using listtest::ListTest;

// Callers keep the result in a named variable, since the contact lists take their items by
// non-const reference.
CPhoneBookItem Contact(const char16_t* name, _STORAGE_POSITION storage = STORAGE_POSITION_PC) {
  CPhoneBookItem c;
  c.SetName(name);
  c.SetStoragePosition(storage);
  return c;
}

// List is the control under test. Both controls get the same two columns, name and number, so a
// row can be set up and opened in the same way.
template <typename List>
class ContactListTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakeList(list));
    cols.resize(2);
    cols[0].strHeading = u"Name";
    cols[0].nWidth = 150;
    cols[1].nColumn = 1;
    cols[1].strHeading = u"Number";
    cols[1].nWidth = 150;
    list.Initialize(cols.data(), 2, 0, 0, 0, 0, 0);
  }
  // The hooks capture locals of the tests, so none may stay set when a test ends early.
  void TearDown() override {
    tav::SetPopupMenuHook(nullptr);
    ListTest::TearDown();
  }
  // Needs at least one row. For a list that shows a popup menu, set a hook that closes it first,
  // or the send would wait for a user.
  void OpenMenuOnRow0() {
    CRect r;
    list.GetItemRect(0, &r, LVIR_LABEL);
    CPoint p(r.left + 5, r.top + 5);
    list.ClientToScreen(&p);
    list.SendMessage(WM_CONTEXTMENU, (WPARAM)list.GetSafeHwnd(), MAKELPARAM(p.x, p.y));
  }
  List list;
  std::vector<_COLUMN_CONTENTS> cols;
};

using PhoneBookList = ContactListTest<CPhoneBookListControl>;
using PickerList = ContactListTest<CPhoneBookListControlForPBSelectDlg>;

TEST_F(PhoneBookList, FillShowsNamesWithTheStorageImageInListOrderAndReportsChangesAfterwards) {
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  // Added in reverse alphabetical order, so a fill that sorted the names would show Amy in row 0.
  CPhoneBookItem zed = Contact(u"Zed", STORAGE_POSITION_USIM), amy = Contact(u"Amy");
  contacts.AddTail(zed);
  contacts.AddTail(amy);
  parent.Clear();
  list.SetDisplayCurrentItemList(5, contacts);
  EXPECT_TRUE(parent.Of(WM_LIST_ITEM_CHANGED).empty()) << "not during the fill";
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(0, 0), CString(u"Zed")) << "not sorted again";
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  for (int row : {0, 1}) {
    item.iItem = row;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, row == 0 ? 1 : 0) << "SIM 1, PC 0";
  }
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  auto changed = parent.Of(WM_LIST_ITEM_CHANGED);
  ASSERT_FALSE(changed.empty());
  // Row 1 is the second contact. Unlike the picker's notice, which has 0 in lParam, this one
  // carries the state bits there.
  EXPECT_EQ(changed.back().wParam, 1u);
  EXPECT_TRUE(changed.back().lParam & LVIS_SELECTED) << "with the new state bits";
}

TEST_F(PhoneBookList, NoDragFromNoGroupOrTheSearchResults) {
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  CPhoneBookItem amy = Contact(u"Amy");
  contacts.AddTail(amy);
  auto beginDrag = [&] {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = 100;
    // iItem stays 0 from the initialisation, so the drag starts on the first row.
    nm.hdr.code = LVN_BEGINDRAG;
    parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
  };
  // Neither group id allows a drag, although the same contact is shown under both.
  for (int group : {-1, -4}) {
    list.SetDisplayCurrentItemList(group, contacts);
    beginDrag();
  }
  EXPECT_TRUE(parent.Of(WM_DRAG_BEGIN).empty());
  list.SetDisplayCurrentItemList(10000, contacts);
  beginDrag();
  // The record is not cleared after the loop, so 1 also confirms that the two refused drags sent
  // nothing.
  EXPECT_EQ(parent.Of(WM_DRAG_BEGIN).size(), 1u);
}

TEST_F(PhoneBookList, ContextMenuGraysEditAndDeleteBySelection) {
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  for (const char16_t* n : {u"A", u"B", u"C"}) {
    CPhoneBookItem c = Contact(n);
    contacts.AddTail(c);
  }
  list.SetDisplayCurrentItemList(10000, contacts);
  // Editing needs exactly one selected row and deleting at least one. Two of three rows keep the
  // Select All text; with all three selected it turns into Deselect All.
  struct Case {
    std::vector<int> selected;
    bool editGrayed, deleteGrayed;
    const char16_t* selectAll;
  } cases[] = {{{}, true, true, u"Select All\tCtrl+A"},
               {{1}, false, false, u"Select All\tCtrl+A"},
               {{0, 2}, true, false, u"Select All\tCtrl+A"},
               {{0, 1, 2}, true, false, u"Deselect All\tCtrl+Shift+A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected.size() << " selected");
    // The rows are filled once for all the cases, so the previous selection has to be removed
    // here.
    list.SetAllItemsUnSelected();
    for (int r : c.selected) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    UINT edit = 0, del = 0;
    WCHAR text[80] = {};
    bool opened = false;
    // The hook of the previous round refers to variables that no longer exist, so a new one is set
    // before the menu opens again.
    tav::SetPopupMenuHook([&](HWND, HMENU menu) {
      if (opened) return;
      opened = true;
      edit = ::GetMenuState(menu, 32815, MF_BYCOMMAND);
      del = ::GetMenuState(menu, 32810, MF_BYCOMMAND);
      ::GetMenuStringW(menu, 32813, text, 80, MF_BYCOMMAND);
      tav::InjectKeyStroke(VK_ESCAPE);
    });
    OpenMenuOnRow0();
    ASSERT_TRUE(opened);
    EXPECT_EQ((edit & MF_GRAYED) != 0, c.editGrayed);
    EXPECT_EQ((del & MF_GRAYED) != 0, c.deleteGrayed);
    EXPECT_EQ(CString(text), CString(c.selectAll));
  }
  list.SetMoving(TRUE);
  bool opened = false;
  // Takes the place of the loop's last hook. It still injects Escape, so a menu that opens against
  // expectation fails the test instead of blocking it.
  tav::SetPopupMenuHook([&](HWND, HMENU) {
    opened = true;
    tav::InjectKeyStroke(VK_ESCAPE);
  });
  OpenMenuOnRow0();
  EXPECT_FALSE(opened) << "no menu while moving";
}

TEST_F(PhoneBookList, WithOneRowAllSelectedTheEditItemStaysAsTheMenuHasIt) {
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  CPhoneBookItem c = Contact(u"Only");
  contacts.AddTail(c);
  list.SetDisplayCurrentItemList(10000, contacts);
  list.SetAllItemsSelected();
  // Marks the state as not read yet, so that the first reading is kept. It also has the MF_GRAYED
  // bit set, so the test fails if no menu opens.
  UINT edit = (UINT)-1;
  tav::SetPopupMenuHook([&](HWND, HMENU menu) {
    if (edit == (UINT)-1) edit = ::GetMenuState(menu, 32815, MF_BYCOMMAND);
    tav::InjectKeyStroke(VK_ESCAPE);
  });
  OpenMenuOnRow0();
  // One row that is also the whole list: unlike the three selected rows above, this keeps the edit
  // item enabled.
  EXPECT_EQ(edit & MF_GRAYED, 0u);
}

// Adds one contact with a cell and a fax number and shows the cell number in row 0.
class Picker : public PickerList {
 protected:
  void SetUp() override {
    PickerList::SetUp();
    if (HasFatalFailure()) return;
    ann = Contact(u"Ann");
    ann.SetCellPhoneNumber(u"0690000001");
    ann.SetFaxNumber(u"0210000009");
    // The address is stored, so the contact is a member and lives as long as the list of pointers.
    picked.AddTail(&ann);
    list.InsertListCtrlItem(0, 0, ann.GetName(), 0xFFFFFFFF);
    list.InsertListCtrlItem(0, 1, ann.GetCellPhoneNumber(), 0xFFFFFFFF);
    list.SetCurrentPBItemList(&picked);
  }
  CPhoneBookItem ann;
  CList<CPhoneBookItem*, CPhoneBookItem*> picked;
};

TEST_F(Picker, TheChooserOffersTheContactsNumbersTopDownAndAClickPutsOneIntoTheRow) {
  OpenMenuOnRow0();
  CSelectOtherPhoneNumberrDlg* chooser = list.GetChooser();
  ASSERT_NE(chooser, nullptr);
  // The handle is kept because the chooser object may not be used once its window has closed; the
  // later checks ask about the handle.
  HWND h = chooser->GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(h));
  CHoverButtonString& cell = chooser->Button(0);
  CHoverButtonString& fax = chooser->Button(4);
  EXPECT_TRUE(cell.IsWindowVisible());
  EXPECT_TRUE(fax.IsWindowVisible());
  // The contact has no numbers for these three, so their buttons stay hidden.
  for (int i : {1, 2, 3}) EXPECT_FALSE(chooser->Button(i).IsWindowVisible()) << "button " << i;
  CRect rc, rf, win;
  cell.GetWindowRect(&rc);
  fax.GetWindowRect(&rf);
  chooser->GetWindowRect(&win);
  EXPECT_EQ(rc.top, win.top) << "cell first";
  // Hidden buttons leave no gap: the fax button has index 4 but takes the second place, and the
  // window shrinks to the two that show.
  EXPECT_EQ(rf.top, rc.bottom) << "fax right below";
  EXPECT_EQ(win.Height(), 2 * rc.Height()) << "two buttons high";
  EXPECT_EQ(win.Width(), rc.Width());
  CString title;
  fax.GetMainTitle(title);
  EXPECT_EQ(title, CString(u"0210000009"));

  chooser->SendMessage(WM_COMMAND, MAKEWPARAM(5223, BN_CLICKED), (LPARAM)fax.GetSafeHwnd());
  EXPECT_FALSE(::IsWindow(h)) << "the chooser closes";
  EXPECT_EQ(list.GetChooser(), nullptr) << "and says so";
  EXPECT_EQ(list.GetItemText(0, 1), CString(u"0210000009"));
}

TEST_F(Picker, FocusLeavingTheButtonsClosesTheChooserWithoutChangingTheRow) {
  OpenMenuOnRow0();
  CSelectOtherPhoneNumberrDlg* chooser = list.GetChooser();
  ASSERT_NE(chooser, nullptr);
  HWND h = chooser->GetSafeHwnd();
  // wParam names the window that receives the focus. One of the chooser's own buttons keeps it
  // open, while the parent window closes it.
  chooser->SendMessage(WM_BUTTON_KILL_FOCUS, (WPARAM)&chooser->Button(4), 0);
  EXPECT_TRUE(::IsWindow(h)) << "focus moving between its buttons keeps it";
  chooser->SendMessage(WM_BUTTON_KILL_FOCUS, (WPARAM)&parent, 0);
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(list.GetChooser(), nullptr);
  EXPECT_EQ(list.GetItemText(0, 1), CString(u"0690000001"));
}

TEST_F(Picker, ItemChangesAlwaysReachTheParentAndARowWithoutContactOpensNothing) {
  parent.Clear();
  // The lock does not hold back this list's change notices, and their lParam is 0 where the phone
  // book list puts the state bits.
  list.SetLockUpdate(TRUE);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  auto changed = parent.Of(WM_LIST_ITEM_CHANGED);
  ASSERT_FALSE(changed.empty()) << "whatever the lock";
  EXPECT_EQ(changed.back().wParam, 0u);
  EXPECT_EQ(changed.back().lParam, 0);
  list.SetLockUpdate(FALSE);
  // The contact list has one entry, so 7 points past its end and there is nobody to offer numbers
  // for.
  list.SetItemData(0, 7);
  OpenMenuOnRow0();
  EXPECT_EQ(list.GetChooser(), nullptr) << "item data past the contact list";
}

}  // namespace
