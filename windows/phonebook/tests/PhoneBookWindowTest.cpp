// The phone-book window driven by messages against a database and a fake
// main view: opening, the edit-mode states of the two buttons and the tree,
// the menus' greying, folders and their contacts, new contacts by folder,
// storing, the checks of new and edited contacts, deleting with and
// without the progress box, the search, groups and closing.
#include <CommonFlagAdapter.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "ImageFixtures.h"
#include "PhoneBookFixture.h"
#include "TestRoot.h"

#include <afxdlgs.h>
#include <gdiplus.h>
#include <tav/path.h>

#include <fstream>

#include <algorithm>

namespace {

using pbtest::PhoneBookTest;
using P = CPhoneBookItemPreviewContainer;

// Fixture that drives the window through the messages and button commands a user's actions would
// cause. The groups and contacts are stored before Open, so the window finds them when it loads.
// Results are read from four places: the list and panes, the database, the texts of the message
// boxes in boxes, and the messages the fake view received. Boxes pile up until a test clears them,
// which matters wherever the same text could come from an earlier step.
class WindowTest : public PhoneBookTest {
 protected:
  // Five contacts cover both storages with and without a group. SIM group 4 appears as folder 5,
  // PC group 1 as folder 10001. The order of storing is also the order in which the list is
  // expected to show them.
  void SetUp() override {
    PhoneBookTest::SetUp();
    AddGroup(STORAGE_POSITION_USIM, 4, u"Φίλοι");
    AddGroup(STORAGE_POSITION_PC, 1, u"Family");
    AddContact(STORAGE_POSITION_PC, -2, u"Anna Berg", u"+4917011111", u"anna@example.org");
    AddContact(STORAGE_POSITION_PC, 1, u"Bernd Kurz", u"030555");
    AddContact(STORAGE_POSITION_USIM, -3, u"Γιώργος", u"6944000000");
    AddContact(STORAGE_POSITION_USIM, 4, u"王小明", u"13800000000");
    // Carries the SIM's no-group mark although it lives on the PC.
    AddContact(STORAGE_POSITION_PC, -3, u"Imported", u"0800");
  }
  // The id must be one of the viewing texts; the cast is unchecked and the edit fields are of
  // another class.
  CString TextOf(UINT id) {
    CString s;
    static_cast<CStaticEx*>(Pane(id))->GetString(s);
    return s;
  }
  bool Has(const CString& text) { return std::find(boxes.begin(), boxes.end(), text) != boxes.end(); }
  // Starts a new contact in a folder, fills it and presses OK.
  void EnterNew(int folder, LPCTSTR name, LPCTSTR cell, LPCTSTR mail = u"") {
    // The folder comes first because it decides the new contact's storage and group.
    SelectFolder(folder);
    frame->SendMessage(WM_ADD_NEW_PB_ITEM, 0, 0);
    Type(P::IDC_NAME, name);
    Type(P::IDC_CELL, cell);
    Type(P::IDC_EMAIL, mail);
    frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_FIRST_BUTTON, 0);
    Pump();
  }
  // Edits the contact in row `row` of the current folder.
  void StartEdit(int row) {
    // The same button means Cancel during an entry, so the row has to be selected in viewing mode
    // for this to start an edit.
    SelectRows({row});
    frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_SECOND_BUTTON, 0);
  }
  void Ok() {
    frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_FIRST_BUTTON, 0);
    Pump();
  }
  // Loads a fresh copy of the main menu, lets the frame grey and rename the entries of one
  // submenu, and reads one of them back. The command must be in that submenu: GetMenuState answers
  // -1 for an unknown one, which has every bit set and would pass for greyed.
  UINT MenuState(int sub, UINT cmd, CString* text = nullptr) {
    HMENU menu = CGlobalFunction::GetMenuFromResource(11240);
    HMENU popup = ::GetSubMenu(menu, sub);
    // Has to run before the state is read; the resource itself knows nothing of the selection or
    // the edit mode.
    frame->PrepareMainMenu(popup, sub);
    UINT state = ::GetMenuState(popup, cmd, MF_BYCOMMAND);
    if (text) {
      WCHAR buf[128] = {};
      ::GetMenuStringW(popup, cmd, buf, 127, MF_BYCOMMAND);
      *text = buf;
    }
    ::DestroyMenu(menu);
    return state;
  }
};

TEST_F(WindowTest, OpensOnAllContactsWithTheButtonsOfNoSelection) {
  Open();
  EXPECT_EQ(frame->GetCurrentFolderId(), PB_GROUP_ALL);
  EXPECT_EQ(ListedNames().size(), 5u);
  // The style bit is tested instead of IsWindowVisible, which would also depend on whether the
  // parent windows are shown.
  EXPECT_FALSE(frame->FirstButton().GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(frame->SecondButton().GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(frame->SecondButton().IsWindowEnabled());
  EXPECT_EQ(SecondTitle(), Str(356));
  CRect rc;
  frame->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(800, 560));

  SelectRows({0});
  EXPECT_TRUE(frame->SecondButton().IsWindowEnabled());
  CString shown;
  static_cast<CStaticEx*>(Pane(P::IDC_NAME_TEXT))->GetString(shown);
  EXPECT_EQ(shown, CString(u"Anna Berg"));
  EXPECT_EQ(MenuState(0, CContactrixFrame::ID_EDIT_CONTACT) & MF_GRAYED, 0u);

  // Two selected contacts leave nothing definite to show or edit, so the preview empties and the
  // edit and chat commands go off. Adding needs no selection and stays on.
  SelectRows({0, 1});
  EXPECT_FALSE(frame->SecondButton().IsWindowEnabled());
  static_cast<CStaticEx*>(Pane(P::IDC_NAME_TEXT))->GetString(shown);
  EXPECT_TRUE(shown.IsEmpty());
  EXPECT_TRUE(MenuState(0, CContactrixFrame::ID_EDIT_CONTACT) & MF_GRAYED);
  EXPECT_TRUE(MenuState(0, CContactrixFrame::ID_CHAT) & MF_GRAYED);
  EXPECT_EQ(MenuState(0, CContactrixFrame::ID_ADD_CONTACT) & MF_GRAYED, 0u);
}

TEST_F(WindowTest, EditModeDisablesTheTreeAndTurnsTheButtonsIntoOkAndCancel) {
  Open();
  StartEdit(0);
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  EXPECT_TRUE(frame->IsEditing());
  // With the tree off, the user can't change the folder under an open entry.
  EXPECT_FALSE(frame->TreePane().IsWindowEnabled());
  EXPECT_TRUE(frame->FirstButton().GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(frame->FirstButton().IsWindowEnabled());
  // The first button appears as OK and the second turns from Edit into Cancel; the button ids stay
  // the same, so a command's meaning depends on the mode.
  EXPECT_EQ(FirstTitle(), Str(395));
  EXPECT_EQ(SecondTitle(), Str(180));
  EXPECT_TRUE(MenuState(0, CContactrixFrame::ID_ADD_CONTACT) & MF_GRAYED);
  EXPECT_TRUE(MenuState(0, CContactrixFrame::ID_EDIT_CONTACT) & MF_GRAYED);
  // A second new contact is refused while editing.
  frame->SendMessage(WM_ADD_NEW_PB_ITEM, 0, 0);
  EXPECT_TRUE(Has(Str(377)));

  frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_SECOND_BUTTON, 0);  // Cancel, nothing changed
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_VIEW_PC);
  EXPECT_FALSE(frame->IsEditing());
  EXPECT_TRUE(frame->TreePane().IsWindowEnabled());
  EXPECT_FALSE(frame->FirstButton().GetStyle() & WS_VISIBLE);
  EXPECT_EQ(SecondTitle(), Str(356));
  EXPECT_TRUE(frame->SecondButton().IsWindowEnabled());
}

TEST_F(WindowTest, EditMenuSelectAllTextAndDeleteGreying) {
  Open();
  CString text;
  // With every row selected the entry turns into its opposite: the text changes and the same
  // command clears the selection. Once nothing is selected, Delete is greyed and the first text
  // returns.
  SelectRows({0, 1, 2, 3, 4});
  MenuState(1, CContactrixFrame::ID_SELECT_ALL, &text);
  EXPECT_EQ(text, Str(456) + u"\tCtrl+Shift+A");
  frame->SendMessage(WM_COMMAND, CContactrixFrame::ID_SELECT_ALL, 0);
  EXPECT_EQ(frame->ListPane().GetSelectedPBItemCount(), 0);
  EXPECT_TRUE(MenuState(1, CContactrixFrame::ID_DELETE, &text) & MF_GRAYED);
  MenuState(1, CContactrixFrame::ID_SELECT_ALL, &text);
  EXPECT_EQ(text, Str(458));
  SelectFolder(10000 + 7);  // no such folder: nothing changes
  SelectFolder(PB_GROUP_SIM_ROOT);
  SelectRows({0});
  // Checked again after a change of folder, since greying has to follow the selection in the new
  // list.
  EXPECT_EQ(MenuState(1, CContactrixFrame::ID_DELETE) & MF_GRAYED, 0u);
}

TEST_F(WindowTest, FoldersListTheirContactsAndSetThePreviewMode) {
  Open();
  struct Case {
    int folder;
    // Compared as whole lists, so the order counts as well as the contents.
    std::vector<CString> names;
    // The mode follows the folder's storage. The folder of all contacts belongs to neither and
    // takes the PC's viewing mode, even though it lists SIM contacts as well.
    int mode;
  } cases[] = {
      {PB_GROUP_SIM_ROOT, {u"Γιώργος", u"王小明"}, PB_PREVIEW_VIEW_USIM},
      {PB_GROUP_SIM_UNASSIGNED, {u"Γιώργος"}, PB_PREVIEW_VIEW_USIM},
      {5, {u"王小明"}, PB_PREVIEW_VIEW_USIM},
      {PB_GROUP_PC_ROOT, {u"Anna Berg", u"Bernd Kurz", u"Imported"}, PB_PREVIEW_VIEW_PC},
      {PB_GROUP_PC_UNASSIGNED, {u"Anna Berg"}, PB_PREVIEW_VIEW_PC},
      {10001, {u"Bernd Kurz"}, PB_PREVIEW_VIEW_PC},
      {PB_GROUP_ALL, {u"Anna Berg", u"Bernd Kurz", u"Γιώργος", u"王小明", u"Imported"}, PB_PREVIEW_VIEW_PC},
  };
  // The imported contact shows up under the PC root and under all contacts, but in neither
  // no-group folder, because its mark is the SIM's and its storage is the PC.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    SelectFolder(c.folder);
    EXPECT_EQ(frame->GetCurrentFolderId(), c.folder);
    EXPECT_EQ(ListedNames(), c.names);
    EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), c.mode);
  }
}

TEST_F(WindowTest, NewContactsTakeStorageAndGroupFromTheFolder) {
  Open();
  // The group the new contact starts with, and the one it is stored with:
  // a root's "group 0" is the no-group choice of the pane's group list.
  struct Case {
    int folder;
    const char16_t* name;
    _STORAGE_POSITION storage;
    int group, stored;
  } cases[] = {
      {PB_GROUP_SIM_ROOT, u"S root", STORAGE_POSITION_USIM, 0, -3},
      {5, u"S group", STORAGE_POSITION_USIM, 4, 4},
      {PB_GROUP_SIM_UNASSIGNED, u"S none", STORAGE_POSITION_USIM, -3, -3},
      {PB_GROUP_PC_ROOT, u"P root", STORAGE_POSITION_PC, 0, -2},
      {10001, u"P group", STORAGE_POSITION_PC, 1, 1},
      {PB_GROUP_ALL, u"P all", STORAGE_POSITION_PC, -2, -2},
      {PB_GROUP_SEARCH, u"P search", STORAGE_POSITION_PC, -2, -2},
  };
  // Fills the search folder first, so that the last row has a folder to select.
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"anna", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    boxes.clear();
    SelectFolder(c.folder);
    frame->SendMessage(WM_ADD_NEW_PB_ITEM, 0, 0);
    CPhoneBookItem started;
    // Read before anything is typed, so it shows the values taken from the folder alone.
    frame->PreviewPane().GetOriginPBItem(started);
    EXPECT_EQ(started.GetStoragePosition(), c.storage);
    EXPECT_EQ(started.GetGroupIndex(), c.group);
    // Editing is mode 3 for the SIM and 2 for the PC; after storing, viewing is 1 and 0.
    EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), c.storage == STORAGE_POSITION_USIM ? 3 : 2);
    EXPECT_TRUE(frame->PreviewPane().IsRegisterMode());
    Type(P::IDC_NAME, c.name);
    Type(P::IDC_CELL, u"0123");
    Ok();
    // The names differ from row to row, so a lookup by name finds the contact of this row and not
    // an earlier one.
    const CPhoneBookItem* stored = DbContact(c.name);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetStoragePosition(), c.storage);
    EXPECT_EQ(stored->GetGroupIndex(), c.stored);
    EXPECT_TRUE(Has(Str(382)));
    // The window shows the contact in its folder, selected, in viewing mode.
    EXPECT_EQ(frame->GetCurrentFolderId(), contactrix::FolderOfContact(c.storage, c.stored));
    // A contact begun in a root moves the window on: started in the SIM root it is stored with -3,
    // so the no-group folder is shown. The short pump lets the list finish selecting the new row.
    PumpFor(50);
    ASSERT_EQ(frame->ListPane().GetSelectedPBItemCount(), 1);
    CString selected = frame->ListPane().List().GetItemText(frame->ListPane().List().GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(selected, CString(c.name));
    EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), c.storage == STORAGE_POSITION_USIM ? 1 : 0);
    EXPECT_FALSE(frame->IsEditing());
  }
}

TEST_F(WindowTest, NewContactChecksAndRefusals) {
  Open();
  // The refused entries below are measured against this count, so an entry stored in spite of its
  // box would be noticed.
  const int before = DbContacts();
  // Three blanks count as no name.
  EnterNew(PB_GROUP_PC_ROOT, u"   ", u"0123");
  EXPECT_TRUE(Has(Str(378)));
  EnterNew(PB_GROUP_PC_ROOT, u"Nobody", u"");
  EXPECT_TRUE(Has(Str(381)));
  // The contact has no number, so it depends on its address, and an address without a dot in its
  // domain is refused.
  EnterNew(PB_GROUP_PC_ROOT, u"Bad Mail", u"", u"mail@nodot");
  EXPECT_TRUE(Has(Str(701)));
  EXPECT_EQ(DbContacts(), before);
  // An e-mail address alone is enough for a new contact.
  EnterNew(PB_GROUP_PC_ROOT, u"Mail Only", u"", u"only@example.org");
  EXPECT_TRUE(DbContact(u"Mail Only"));

  // The main view refuses: the entry stays for another try.
  view.saveAnswer = -1;
  boxes.clear();
  EnterNew(PB_GROUP_PC_ROOT, u"Refused", u"0123");
  EXPECT_TRUE(Has(Str(391)));
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  CString name;
  // Read from the edit field, not from a stored contact: the typed name must survive the refusal.
  Pane(P::IDC_NAME)->GetWindowText(name);
  EXPECT_EQ(name, CString(u"Refused"));
  // Cancel ends the refused entry, and the view's answer is put back so that later entries can be
  // stored again.
  frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_SECOND_BUTTON, 0);
  view.saveAnswer = 0;

  // A SIM contact needs the modem; a full SIM starts no entry.
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  boxes.clear();
  // The entry can be started and filled in without a modem; the refusal comes with OK. That is why
  // it has to be cancelled afterwards.
  EnterNew(PB_GROUP_SIM_ROOT, u"No Modem", u"0123");
  EXPECT_TRUE(Has(Str(380)));
  EXPECT_FALSE(DbContact(u"No Modem"));
  frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_SECOND_BUTTON, 0);
  CommonFlagAdapter().SetModemIsConnectedOrNot(1);
  // MAKELONG puts 250 into the low word and 0 into the high word. The box names the 250, and the
  // window stays in viewing mode because the check comes before the entry starts.
  view.storageInfo = MAKELONG(250, 0);
  boxes.clear();
  SelectFolder(PB_GROUP_SIM_ROOT);
  frame->SendMessage(WM_ADD_NEW_PB_ITEM, 0, 0);
  CString full;
  full.Format(Str(384), 250);
  EXPECT_TRUE(Has(full));
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_VIEW_USIM);
  EXPECT_FALSE(frame->IsEditing());
}

TEST_F(WindowTest, EditedContactsFollowTheRuleOfNewOnes) {
  Open();
  // This folder lists a single contact, so row 0 means the same person throughout the test,
  // whatever is edited.
  SelectFolder(PB_GROUP_PC_UNASSIGNED);  // Anna Berg
  // An e-mail address and no number: stored, as for a new contact.
  StartEdit(0);
  Type(P::IDC_CELL, u"");
  Ok();
  EXPECT_TRUE(Has(Str(393)));
  ASSERT_TRUE(DbContact(u"Anna Berg"));
  // The empty number must reach the database, which shows that a cleared field is stored as
  // cleared and not skipped.
  EXPECT_EQ(CString(DbContact(u"Anna Berg")->GetCellPhoneNumber()), CString(u""));
  // Neither an e-mail address nor a number: refused, the pane goes on editing.
  boxes.clear();
  StartEdit(0);
  Type(P::IDC_EMAIL, u"");
  Ok();
  EXPECT_TRUE(Has(Str(381)));
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  // The refused edit must not have touched the stored address.
  EXPECT_EQ(CString(DbContact(u"Anna Berg")->GetEmail()), CString(u"anna@example.org"));
  // A blank name is refused; unchanged fields store nothing and leave editing.
  Type(P::IDC_EMAIL, u"anna@example.org");
  Type(P::IDC_NAME, u"  ");
  boxes.clear();
  Ok();
  EXPECT_TRUE(Has(Str(378)));
  StartEdit(0);
  // An earlier edit in this test has already sent such messages, so the count is compared with
  // itself instead of with zero.
  const int replaces = (int)view.Of(WM_REPLACE_PB_ITEM_LIST).size();
  Ok();
  // An OK without changes gets its own box and leaves the view unasked.
  EXPECT_TRUE(Has(Str(379)));
  EXPECT_EQ((int)view.Of(WM_REPLACE_PB_ITEM_LIST).size(), replaces);
}

TEST_F(WindowTest, AFailedReplaceIsReportedAndAnAddressNotStoredIsSaidSo) {
  Open();
  SelectFolder(PB_GROUP_PC_UNASSIGNED);
  // With -1 the replace as a whole is refused: the user gets the error box without the success
  // box, the pane goes on editing and the database keeps the old number.
  view.replaceAnswer = -1;
  StartEdit(0);
  Type(P::IDC_CELL, u"0999");
  Ok();
  EXPECT_TRUE(Has(Str(391)));
  EXPECT_FALSE(Has(Str(393)));
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  EXPECT_EQ(CString(DbContact(u"Anna Berg")->GetCellPhoneNumber()), CString(u"+4917011111"));

  // With -2 the contact is stored but its e-mail address is not, which is reported in a box of its
  // own instead of the plain success text.
  view.replaceAnswer = -2;
  boxes.clear();
  // No new StartEdit is needed: the pane is still editing with the typed number, so this OK is the
  // second try.
  Ok();
  EXPECT_TRUE(Has(Str(IDS_PB_EMAIL_NOT_STORED))) << (boxes.empty() ? "no box" : CStringA(boxes.back()).GetString());
  EXPECT_FALSE(Has(Str(393)));
  // The window still shows the address the user typed.
  CString mail;
  // The viewing texts have consecutive ids; the sixth after the name is the e-mail address.
  static_cast<CStaticEx*>(Pane(P::IDC_NAME_TEXT + 6))->GetString(mail);
  EXPECT_EQ(mail, CString(u"anna@example.org"));
}

TEST_F(WindowTest, DeletingOneAtOnceAndSeveralThroughTheProgressBox) {
  Open();
  // Nothing is selected yet, so a hint appears and no question is asked.
  frame->SendMessage(WM_DELETE_SELECTED_PB_ITEMS, 0, 0);
  EXPECT_TRUE(Has(Str(396)));
  questionAnswer = IDNO;
  SelectRows({0});
  frame->SendMessage(WM_DELETE_SELECTED_PB_ITEMS, 0, 0);
  EXPECT_EQ(DbContacts(), 5);
  questionAnswer = IDYES;
  // Answering No left the row selected, so the second request concerns the same contact.
  frame->SendMessage(WM_DELETE_SELECTED_PB_ITEMS, 0, 0);
  EXPECT_EQ(DbContacts(), 4);
  // A single contact is deleted inside the call, without a progress box.
  EXPECT_FALSE(frame->ProgressBox());
  PumpFor(200);
  EXPECT_EQ(ListedNames().size(), 4u);

  SelectRows({0, 1, 2});
  // Several contacts are deleted after the call has returned: at that point the box is up with a
  // range of 3 and the database still holds all 4. The messages pumped next do the work and leave
  // 1.
  frame->SendMessage(WM_DELETE_SELECTED_PB_ITEMS, 0, 0);
  ASSERT_TRUE(frame->ProgressBox());
  EXPECT_EQ(frame->ProgressBox()->GetProgressRange(), 3);
  EXPECT_EQ(DbContacts(), 4);
  PumpFor(1300);
  EXPECT_EQ(DbContacts(), 1);
  EXPECT_FALSE(frame->ProgressBox());
  // The frame has to be usable again once the progress box is gone.
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(ListedNames().size(), 1u);
}

TEST_F(WindowTest, SearchFoldsCaseFindsDigitsAndKeepsTheResultInStep) {
  Open();
  CContactrixToolBar& bar = frame->ToolBar();
  bar.SearchBox().SetWindowText(u"   ");
  // The button refuses a keyword of blanks and leaves the folder as it was; Enter in the search
  // box behaves differently and is tested with the tool bar.
  bar.SendMessage(WM_COMMAND, CContactrixToolBar::IDC_SEARCH_BUTTON, 0);
  EXPECT_TRUE(Has(Str(272)));
  EXPECT_EQ(frame->GetCurrentFolderId(), PB_GROUP_ALL);

  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"ANNA", 0);
  EXPECT_EQ(frame->GetCurrentFolderId(), PB_GROUP_SEARCH);
  EXPECT_EQ(ListedNames(), std::vector<CString>{u"Anna Berg"});
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"+49", 0);
  EXPECT_EQ(ListedNames(), std::vector<CString>{u"Anna Berg"});
  // Each of the five numbers contains a 0, so this finds every contact whatever its storage.
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"0", 0);
  EXPECT_EQ(ListedNames().size(), 5u);
  EXPECT_EQ(frame->SearchResult().GetCount(), 5);
  boxes.clear();
  // Nothing matches, so the box says so and the earlier result of five stays listed.
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"zzz", 0);
  EXPECT_TRUE(Has(Str(273)));
  EXPECT_EQ(ListedNames().size(), 5u);

  // Deleting a found contact takes it out of the result and its count.
  SelectRows({0});
  frame->SendMessage(WM_DELETE_SELECTED_PB_ITEMS, 0, 0);
  // Deleting a single contact is done when the call returns, so the result can be checked without
  // pumping.
  EXPECT_EQ(frame->SearchResult().GetCount(), 4);
  CString label = frame->TreePane().Tree().GetItemText(frame->TreePane().Tree().SearchItem());
  // The tree label carries the count with at least two digits, so four is shown as (04).
  EXPECT_GE(label.Find(u"(04)"), 0) << CStringA(label).GetString();
}

TEST_F(WindowTest, GroupsAddedByStorageARefusedOneIsNotSelectedAndHighPcIdsSelect) {
  // Stored before the window opens, so that the tree contains folder 10051 from the start.
  AddGroup(STORAGE_POSITION_PC, 51, u"Fifty-one");
  Open();
  // The main view refuses the group: nothing is selected or reported.
  view.Clear();
  frame->TreePane().SendMessage(WM_COMMAND, CPhoneBookTreeContainer::IDC_ADD_GROUP, 0);
  CPhoneBookTreeControl& tree = frame->TreePane().Tree();
  // 10002 would be the id of the new group, as number 1 is taken and 2 is free.
  EXPECT_EQ(tree.FindChild(tree.PcRoot(), 10002), nullptr);
  EXPECT_EQ(view.Of(WM_SAVE_ITEM).size(), 1u);  // asked, and refused
  EXPECT_TRUE(view.Of(WM_NOTIFY_SELECTED_PB_GROUP).empty());
  EXPECT_EQ(frame->GetCurrentFolderId(), PB_GROUP_ALL);
  // The frame and the tree pane hold the current folder separately, so both are checked.
  EXPECT_EQ(frame->TreePane().GetCurrentFolderId(), PB_GROUP_ALL);
  // The 51st PC group can be selected.
  SelectFolder(10051);
  EXPECT_EQ(frame->GetCurrentFolderId(), 10051);
  EXPECT_EQ(frame->TreePane().GetCurrentFolderId(), 10051);
  // SIM groups beyond the SIM's capacity + 1 are not taken.
  view.simGroups = 3;
  frame->TreePane().SendMessage(WM_TREE_SELECTION_CHANGED, 5, 0);
  EXPECT_EQ(frame->GetCurrentFolderId(), 10051);
  view.simGroups = 10;
  frame->TreePane().SendMessage(WM_TREE_SELECTION_CHANGED, 5, 0);
  EXPECT_EQ(frame->GetCurrentFolderId(), 5);
}

TEST_F(WindowTest, ClosingFadesTellsTheViewAndFreesTheWindow) {
  Open();
  // The handle is kept because the frame object is gone after closing and can't be asked for it.
  HWND hwnd = frame->GetSafeHwnd();
  frame->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(view.Of(WM_PHONEBOOK_WINDOW_CLOSED).size(), 1u);
  // The window has freed itself, so the pointer must not be used by anything that runs after the
  // test body.
  frame = nullptr;
}

TEST_F(WindowTest, GroupNamesKeepTheirParenthesesAndRenamesAreChecked) {
  // The tree shows a count in parentheses behind a name; a name that ends in parentheses itself
  // must come back whole when the count is cut off.
  AddGroup(STORAGE_POSITION_PC, 2, u"Work (old)");
  Open();
  CPhoneBookTreeContainer& pane = frame->TreePane();
  SelectFolder(10002);
  EXPECT_EQ(pane.GetCurrentFolderName(), CString(u"Work (old)"));
  EXPECT_TRUE(pane.DeleteButton().IsWindowEnabled());
  // Another PC group's name in any case, or the no-group name: refused.
  for (const char16_t* taken : {u"FAMILY", u"unassigned"}) {
    boxes.clear();
    // The new name goes in w and the folder id in l. The answer -1 refuses the rename, 0 accepts
    // it.
    EXPECT_EQ(pane.SendMessage(WM_TREE_END_LABEL_EDIT, (WPARAM)taken, 10002), -1) << CStringA(taken).GetString();
    EXPECT_TRUE(Has(Str(459)));
  }
  // A SIM group's name is free for a PC group; only the selected folder renames.
  EXPECT_EQ(pane.SendMessage(WM_TREE_END_LABEL_EDIT, (WPARAM)u"Φίλοι", 10001), -1);
  // Accepted because 10002 is the selected folder; the same name for 10001 was refused just
  // before.
  EXPECT_EQ(pane.SendMessage(WM_TREE_END_LABEL_EDIT, (WPARAM)u"Φίλοι", 10002), 0);
  EXPECT_EQ(pane.GetCurrentFolderName(), CString(u"Φίλοι"));
  // Roots and no-group folders cannot be deleted; the search folder takes no new group.
  SelectFolder(PB_GROUP_PC_UNASSIGNED);
  EXPECT_FALSE(pane.DeleteButton().IsWindowEnabled());
  EXPECT_TRUE(pane.AddButton().IsWindowEnabled());
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"anna", 0);
  // The search has moved the tree pane to the search folder, which is neither a storage nor a
  // group: there is nothing to delete and no storage for a new group.
  EXPECT_EQ(pane.GetCurrentFolderId(), PB_GROUP_SEARCH);
  EXPECT_FALSE(pane.DeleteButton().IsWindowEnabled());
  EXPECT_FALSE(pane.AddButton().IsWindowEnabled());
  // Delete-all asks first; No sends nothing.
  questionAnswer = IDNO;
  boxes.clear();
  pane.SendMessage(WM_COMMAND, 32807, 0);
  EXPECT_TRUE(Has(Str(463)));
}

TEST_F(PhoneBookTest, DeleteAllWithoutGroupsSaysThereAreNone) {
  // The no-group entry is stored like a group but doesn't count as one, so there is nothing to
  // delete.
  AddGroup(STORAGE_POSITION_PC, -2, u"Unassigned");
  Open();
  frame->TreePane().SendMessage(WM_COMMAND, 32808, 0);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), Str(460));
}

TEST_F(WindowTest, ListKeysAndDoubleClick) {
  Open();
  CPhoneBookListContainer& pane = frame->ListPane();
  // Presses the modifiers as real key input and pumps, so that the key state is current when the
  // pane looks at it. The key itself goes straight into PreTranslateMessage, and the last pump
  // delivers whatever the pane has posted.
  auto key = [&](UINT vk, bool ctrl, bool shift) {
    if (ctrl) tav::InjectKey(VK_CONTROL, true);
    if (shift) tav::InjectKey(VK_SHIFT, true);
    tav::PumpPendingMessages();
    MSG m{pane.List().GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {}};
    pane.PreTranslateMessage(&m);
    if (shift) tav::InjectKey(VK_SHIFT, false);
    if (ctrl) tav::InjectKey(VK_CONTROL, false);
    tav::PumpPendingMessages();
  };
  key('A', true, false);
  EXPECT_EQ(pane.GetSelectedPBItemCount(), 5);
  EXPECT_TRUE(pane.IsAllPBItemsSelected());
  key('A', true, true);
  EXPECT_EQ(pane.GetSelectedPBItemCount(), 0);
  // Without Ctrl the A key must not select anything.
  key('A', false, false);
  EXPECT_EQ(pane.GetSelectedPBItemCount(), 0);
  // Delete is posted to the frame, which asks before deleting.
  SelectRows({2});
  questionAnswer = IDNO;
  boxes.clear();
  // The question appears during the lambda's last pump, since the pane posts the request instead
  // of deleting on the spot.
  key(VK_DELETE, false, false);
  EXPECT_TRUE(Has(Str(397)));
  EXPECT_EQ(DbContacts(), 5);
  // A double click edits the contact in the pane: a SIM one in SIM editing.
  NMITEMACTIVATE nm{};
  nm.hdr.hwndFrom = pane.List().GetSafeHwnd();
  nm.hdr.idFrom = CPhoneBookListContainer::IDC_LIST;
  nm.hdr.code = NM_DBLCLK;
  // Row 2 is the first SIM contact, after the two on the PC, so the pane has to choose SIM editing
  // by the contact's storage although the folder shows all contacts.
  nm.iItem = 2;
  pane.SendMessage(WM_NOTIFY, CPhoneBookListContainer::IDC_LIST, (LPARAM)&nm);
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_USIM);
  EXPECT_TRUE(frame->PreviewPane().IsModificationModeOrNot());
  CString name;
  Pane(P::IDC_NAME)->GetWindowText(name);
  EXPECT_EQ(name, CString(u"Γιώργος"));
}

TEST_F(WindowTest, ToolBarSlotsSearchControlsAndEnter) {
  Open();
  CContactrixToolBar& bar = frame->ToolBar();
  CRect client;
  bar.GetClientRect(&client);
  EXPECT_EQ(client.Height(), bar.GetBandHeight());
  // Gives a control's rectangle in the bar's own coordinates, so the comparisons don't depend on
  // where the window stands.
  auto place = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    bar.ScreenToClient(&r);
    return r;
  };
  // Follows the layout from left to right: 5 pixels of margin, then each slot's width plus a gap
  // of 5. With two slots of 100 the third begins at 215.
  int x = 5;
  for (int i = 0; i < CContactrixToolBar::kButtons; ++i) {
    const int W = bar.SlotWidth(i);
    EXPECT_EQ(W, std::min(100, (int)bar.Caption(i).GetTextPixelSize().cx));
    EXPECT_EQ(place(bar.Caption(i)), CRect(CPoint(x, bar.Button(0).GetButtonSize().cy + 5), CSize(W, 18)));
    // The button is centred over its caption's slot, with the half pixel dropped by the integer
    // division.
    EXPECT_EQ(place(bar.Button(i)).left, x + (W - bar.Button(i).GetButtonSize().cx) / 2);
    x += W + 5;
  }
  // The search controls keep to the right and bottom edges when the band is resized.
  for (int width : {800, 1000}) {
    bar.SetWindowPos(nullptr, 0, 0, width, client.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // The box ends 10 pixels left of the button's width counted from the right edge, and the
    // button begins at 5, which leaves a gap of 5 between them at any width.
    const CSize s = bar.SearchButton().GetButtonSize();
    EXPECT_EQ(place(bar.SearchButton()).TopLeft(), CPoint(width - s.cx - 5, client.Height() - s.cy - 4));
    EXPECT_EQ(place(bar.SearchBox()), CRect(CPoint(width - s.cx - 125, client.Height() - s.cy - 4 + (s.cy - 20) / 2 + 2),
                                            CSize(115, 17)));
  }
  // Enter sends the text as typed, blanks included; the buttons go to the frame.
  bar.SearchBox().SetWindowText(u" ");
  MSG m{bar.SearchBox().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(bar.PreTranslateMessage(&m));
  EXPECT_EQ(frame->GetCurrentFolderId(), PB_GROUP_SEARCH);
  // Of the five names two contain a blank, so the keyword was used as typed and not trimmed to
  // nothing.
  EXPECT_EQ(ListedNames(), (std::vector<CString>{u"Anna Berg", u"Bernd Kurz"}));  // the names with a blank
  boxes.clear();
  // The first button starts a new contact. The search folder is current, so the entry is a PC one.
  bar.SendMessage(WM_COMMAND, CContactrixToolBar::kButtonIds[0], 0);
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  EXPECT_TRUE(frame->PreviewPane().IsRegisterMode());
  EXPECT_EQ(SecondTitle(), Str(180));
  // Cancelling the entry leaves the pane empty, and the edit button off.
  frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_SECOND_BUTTON, 0);
  EXPECT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_VIEW_PC);
  EXPECT_TRUE(TextOf(P::IDC_NAME_TEXT).IsEmpty());
  EXPECT_FALSE(frame->SecondButton().IsWindowEnabled());
}

TEST_F(WindowTest, APhotoIsChosenCroppedAndStoredWithTheContact) {
  Gdiplus::GdiplusStartupInput in;
  ULONG_PTR token = 0;
  // GDI+ must be running before the first picture is loaded; it is shut down at the very end,
  // after the last use of the photo.
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
  const std::string dir = tavtest::FreshDir("pictures");
  auto bytes = tavtest::MakeBmp(600, 400, [](int x, int) { return x < 300 ? RGB(240, 140, 0) : RGB(0, 60, 200); });
  std::ofstream(dir + "/holiday.bmp", std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
  Open();
  SelectFolder(PB_GROUP_PC_UNASSIGNED);
  StartEdit(0);
  ASSERT_TRUE(Shown(P::IDC_ADD_PHOTO));
  // Cancelling the file dialog changes nothing.
  tav::SetModalDialogHook([](HWND dlg) { ::SendMessageW(dlg, WM_COMMAND, IDCANCEL, 0); });
  frame->PreviewPane().SendMessage(WM_COMMAND, P::IDC_ADD_PHOTO, 0);
  // Puts the fixture's own hook back, which the line above had replaced; without it the boxes that
  // follow would go unanswered or be cancelled.
  AnswerBoxes();
  EXPECT_TRUE(frame->GetPhotoName().IsEmpty());
  EXPECT_TRUE(Shown(P::IDC_ADD_PHOTO));
  // The picture chosen, then the editor's OK: its stored copy becomes the photo.
  int dialogs = 0;
  const CString picture(tav::SystemPath(dir + "/holiday.bmp").c_str());
  tav::SetModalDialogHook([&](HWND dlg) {
    if (auto* box = dynamic_cast<CMessageBoxDialog*>(CWnd::FromHandlePermanent(dlg))) {
      boxes.push_back(box->GetMessageW());
      ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
      return;
    }
    if (dialogs++ == 0) {
      ::SetDlgItemTextW(dlg, IDC_FILEDLG_NAME, picture);
      ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
      return;
    }
    // The editor: OK once it has laid the picture out under its frame.
    ::SetTimer(dlg, 77, 300, [](HWND d, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(d, id);
      ::PostMessageW(d, WM_COMMAND, IDOK, 0);
    });
  });
  frame->PreviewPane().SendMessage(WM_COMMAND, P::IDC_ADD_PHOTO, 0);
  AnswerBoxes();
  EXPECT_EQ(dialogs, 2);
  const CString photo = frame->GetPhotoName();
  ASSERT_FALSE(photo.IsEmpty());
  // The name is a plain file name without a folder, whichever folder the picture was chosen from.
  EXPECT_LT(photo.FindOneOf(u"\\/"), 0);
  EXPECT_EQ(frame->PreviewPane().GetPhotoName(), photo);
  EXPECT_TRUE(Shown(P::IDC_REMOVE_PHOTO));
  EXPECT_FALSE(Shown(P::IDC_ADD_PHOTO));
  // A size other than zero shows that the stored copy could be loaded and fitted, not merely
  // named.
  EXPECT_NE(frame->PreviewPane().GetFittedPhotoSize(), CSize(0, 0));
  Ok();
  EXPECT_EQ(CString(DbContact(u"Anna Berg")->GetPictureName()), photo);
  // Removing it: the placeholder and the add button again.
  StartEdit(0);
  // Clears the photo in the pane; the database follows with the OK further down.
  frame->PreviewPane().SendMessage(WM_COMMAND, P::IDC_REMOVE_PHOTO, 0);
  EXPECT_TRUE(frame->PreviewPane().GetPhotoName().IsEmpty());
  EXPECT_TRUE(Shown(P::IDC_ADD_PHOTO));
  Ok();
  EXPECT_EQ(CString(DbContact(u"Anna Berg")->GetPictureName()), CString());
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace
