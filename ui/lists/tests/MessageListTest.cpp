/*
 * Fills a message list with hand-made messages and checks what the user and the parent window get
 * from it: cell texts, row images, change and drag notices, and context-menu states. A test queues
 * messages in the fixture's list and passes them with a folder id to a fill call, and that id
 * later decides whether a drag may start and which menu items are grayed. The fixture's parent
 * window records what the list sends. A context menu would wait for a user, so a popup hook reads
 * the item states while it is open and then injects Escape.
 */
#include "MessageListControl.h"

#include <tav/controls.h>
#include <tav/user.h>

#include "MessageTable.h"
#include "SQLEngine.h"
#include "support/ListFixture.h"

#include <map>

namespace {

using listtest::ListTest;

// The defaults describe a read, received inbox message stored on the PC. No time is set, so its
// date text stays empty unless SetTime is called.
CMessageItem Message(const char16_t* number, const char16_t* text, _STORAGE_POSITION storage = STORAGE_POSITION_PC,
                     _MESSAGE_TYPE type = MESSAGE_TYPE_RECEIVED, UINT read = 1,
                     _MESSAGE_STORED_POSITION where = MESSAGE_STORED_POSITION_INBOX) {
  CMessageItem m;
  m.SetSendOrReceivedPhoneNumber(number);
  m.SetMainMessage(text);
  m.SetStoragePosition(storage);
  m.SetMessageType(type);
  m.SetReadOrNotStatus(read);
  m.SetMessageStoredPosition(where);
  return m;
}

// Sets 7 March 2026 with the given time; the day is fixed so that date texts can be compared
// literally. On failure the ASSERT leaves just this helper, and the calling test goes on.
void SetTime(CMessageItem& m, WORD hour, WORD minute) {
  SYSTEMTIME st{};
  st.wYear = 2026;
  st.wMonth = 3;
  st.wDay = 7;
  st.wHour = hour;
  st.wMinute = minute;
  FILETIME ft{};
  ASSERT_TRUE(::SystemTimeToFileTime(&st, &ft));
  m.SetSendOrReceivedTime(ft.dwHighDateTime, ft.dwLowDateTime, TRUE);
}

class MessageList : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be tested
    // for before the list is created on top of it.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakeList(list));
    const char16_t* heads[] = {u"Name", u"Number", u"Date", u"Text"};
    cols.resize(4);
    for (int i = 0; i < 4; ++i) {
      cols[i].nColumn = i;
      cols[i].strHeading = heads[i];
      cols[i].nWidth = 100;
    }
    list.Initialize(cols.data(), 4, 0, 0, 0, 0, 0);
  }
  // A fatal assertion can leave a test with its hook still set. The hooks capture locals by
  // reference, so none may outlive the test.
  void TearDown() override {
    tav::SetPopupMenuHook(nullptr);
    ListTest::TearDown();
  }
  // Opens the context menu on row 0 and returns the state of each command.
  std::map<UINT, UINT> MenuStates(std::initializer_list<UINT> ids, CString* selectAllText = nullptr) {
    std::map<UINT, UINT> states;
    bool opened = false;
    tav::SetPopupMenuHook([&](HWND, HMENU menu) {
      // The first call does the recording; a further one must neither overwrite the states nor
      // inject a second Escape.
      if (opened) return;
      opened = true;
      for (UINT id : ids) states[id] = ::GetMenuState(menu, id, MF_BYCOMMAND);
      if (selectAllText) {
        WCHAR buf[80] = {};
        ::GetMenuStringW(menu, 32797, buf, 80, MF_BYCOMMAND);
        *selectAllText = buf;
      }
      tav::InjectKeyStroke(VK_ESCAPE);
    });
    CRect r;
    list.GetItemRect(0, &r, LVIR_LABEL);
    CPoint p(r.left + 5, r.top + 5);
    // WM_CONTEXTMENU carries screen coordinates, so the point 5 pixels inside row 0's label is
    // converted first. The list must hold a row by then.
    list.ClientToScreen(&p);
    list.SendMessage(WM_CONTEXTMENU, (WPARAM)list.GetSafeHwnd(), MAKELPARAM(p.x, p.y));
    tav::SetPopupMenuHook(nullptr);
    // EXPECT rather than ASSERT, which needs a void function.
    EXPECT_TRUE(opened) << "no menu opened";
    return states;
  }
  static bool Grayed(UINT state) { return (state & MF_GRAYED) != 0; }

  CMessageListControl list;
  std::vector<_COLUMN_CONTENTS> cols;
  CList<CMessageItem, CMessageItem&> messages;
  // Holds bare pointers, so the contacts stay owned by the test that adds them.
  CList<CPhoneBookItem*, CPhoneBookItem*> contacts;
};

TEST_F(MessageList, RowsShowTheFirstReceiverItsContactTheDateAndTheTextOnOneLine) {
  CPhoneBookItem anna;
  anna.SetName(u"Anna");
  // The message below has 06912345678 for this contact's +306912345678, so the lookup has to treat
  // +30 and the leading 0 as the same prefix.
  anna.SetOfficeNumber(u"+306912345678");
  contacts.AddTail(&anna);
  CMessageItem two = Message(u"06912345678;0301112233", u"line one\r\nline two\nthree");
  SetTime(two, 0, 5);
  messages.AddTail(two);
  CMessageItem dup = Message(u"555", u"again");
  dup.SetDuplicateRecvMsg(1);
  messages.AddTail(dup);
  list.SetDisplayCurrentItemListWithoutReordering(6, messages, &contacts);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(0, 0), CString(u"Anna")) << "the contact of the first number";
  EXPECT_EQ(list.GetItemText(0, 1), CString(u"06912345678"));
  EXPECT_EQ(list.GetItemText(0, 2), CString(u"2026 03/07 AM 12:05"));
  EXPECT_EQ(list.GetItemText(0, 3), CString(u"line one line two three"));
  EXPECT_EQ(list.GetItemText(1, 0), CString());
  EXPECT_EQ(list.GetItemText(1, 2), CString()) << "no time, no date";
  EXPECT_EQ(list.GetItemText(1, 3), CString(u"Duplicate - again"));
  // Item data is the message's position in the list that was passed in, here 1 for the second one.
  EXPECT_EQ(list.GetItemData(1), 1u);
  EXPECT_EQ(list.GetFolderId(), 6);

  list.SetDisplayCurrentItemListWithoutReordering(6, messages, nullptr);
  EXPECT_EQ(list.GetItemText(0, 0), CString()) << "no contact list, no names";
}

TEST_F(MessageList, TwelveHourClock) {
  // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 becomes 01 and 23 becomes 11.
  struct Case {
    WORD hour, minute;
    const char16_t* shown;
  } cases[] = {{0, 5, u"AM 12:05"}, {11, 59, u"AM 11:59"}, {12, 30, u"PM 12:30"}, {13, 0, u"PM 01:00"},
               {23, 45, u"PM 11:45"}};
  for (const Case& c : cases) {
    CMessageItem m = Message(u"1", u"t");
    SetTime(m, c.hour, c.minute);
    CString date = CMessageListControl::DateTextOf(m);
    // The date part "2026 03/07 " is 11 characters long, so Mid(11) leaves the clock text.
    EXPECT_EQ(date.Mid(11), CString(c.shown)) << c.hour << ":" << c.minute << " gave " << (const char*)CT2A(date);
  }
  CMessageItem half = Message(u"1", u"t");
  // High half 0, low half 12345: a low half alone does not make a date.
  half.SetSendOrReceivedTime(0, 12345, TRUE);
  EXPECT_EQ(CMessageListControl::DateTextOf(half), CString());
}

TEST_F(MessageList, RowImagesByStorageDirectionReadStateAndFolder) {
  // The cases pin down which property wins. On the PC an unread received message gets 4 even in
  // the spam folder; once read, the folder decides: 6 for spam, 9 for trash, 8 for reserved, 0 for
  // the inbox. USIM gives 3 for sent and 2 for read received messages, and STORAGE_POSITION_ALL
  // counts like USIM for the latter.
  struct Case {
    _STORAGE_POSITION storage;
    _MESSAGE_TYPE type;
    UINT read;
    _MESSAGE_STORED_POSITION where;
    int image;
  } cases[] = {
      {STORAGE_POSITION_USIM, MESSAGE_TYPE_SENT, 1, MESSAGE_STORED_POSITION_SENT, 3},
      {STORAGE_POSITION_USIM, MESSAGE_TYPE_RECEIVED, 1, MESSAGE_STORED_POSITION_INBOX, 2},
      {STORAGE_POSITION_USIM, MESSAGE_TYPE_RECEIVED, 0, MESSAGE_STORED_POSITION_INBOX, 4},
      {STORAGE_POSITION_ALL, MESSAGE_TYPE_RECEIVED, 1, MESSAGE_STORED_POSITION_INBOX, 2},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_SENT, 1, MESSAGE_STORED_POSITION_TRASH, 9},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_SENT, 1, MESSAGE_STORED_POSITION_DRAFTS, 7},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_DRAFT, 1, MESSAGE_STORED_POSITION_SENT, 1},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_RECEIVED, 0, MESSAGE_STORED_POSITION_SPAM, 4},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_RECEIVED, 1, MESSAGE_STORED_POSITION_SPAM, 6},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_RECEIVED, 1, MESSAGE_STORED_POSITION_TRASH, 9},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_RECEIVED, 1, MESSAGE_STORED_POSITION_RESERVED, 8},
      {STORAGE_POSITION_PC, MESSAGE_TYPE_RECEIVED, 1, MESSAGE_STORED_POSITION_INBOX, 0},
  };
  for (const Case& c : cases) {
    CMessageItem m = Message(u"1", u"t", c.storage, c.type, c.read, c.where);
    EXPECT_EQ(CMessageListControl::RowImageOf(m), c.image)
        << "storage " << c.storage << " type " << c.type << " read " << c.read << " folder " << c.where;
  }
  { CMessageItem m_ = Message(u"1", u"t", STORAGE_POSITION_USIM, MESSAGE_TYPE_RECEIVED, 0); messages.AddTail(m_); }
  list.SetDisplayCurrentItemListWithoutReordering(4, messages, nullptr);
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 0;
  ASSERT_TRUE(list.GetItem(&item));
  EXPECT_EQ(item.iImage, 4) << "the row carries its image";
}

TEST_F(MessageList, NoItemChangeReachesTheParentDuringAFillAndEveryOneAfter) {
  // AddTail takes a non-const reference, so the message needs a name; a temporary would not bind.
  for (int i = 0; i < 5; ++i) { CMessageItem m_ = Message(u"1", u"t"); messages.AddTail(m_); }
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  parent.Clear();
  list.SetDisplayCurrentItemList(6, messages, nullptr);
  EXPECT_TRUE(parent.Of(WM_LIST_ITEM_CHANGED).empty());
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  auto changed = parent.Of(WM_LIST_ITEM_CHANGED);
  ASSERT_FALSE(changed.empty());
  // Compared with the row's item data rather than with 3, so the check holds in whatever order
  // this fill puts the messages.
  EXPECT_EQ(changed.back().wParam, list.GetItemData(3));
}

TEST_F(MessageList, DragsStartOnlyFromARealFolderOtherThanDrafts) {
  { CMessageItem m_ = Message(u"1", u"t"); messages.AddTail(m_); }
  // Sends the parent the notification that a real drag would cause, so no mouse movement is
  // needed. The list's answer shows up as WM_DRAG_BEGIN in the parent's record.
  auto beginDrag = [&] {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = 100;
    nm.hdr.code = LVN_BEGINDRAG;
    nm.iItem = 0;
    parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
  };
  beginDrag();
  EXPECT_TRUE(parent.Of(WM_DRAG_BEGIN).empty()) << "before the first fill";
  list.SetDisplayCurrentItemListWithoutReordering(8, messages, nullptr);
  beginDrag();
  EXPECT_TRUE(parent.Of(WM_DRAG_BEGIN).empty()) << "drafts";
  list.SetDisplayCurrentItemListWithoutReordering(4, messages, nullptr);
  beginDrag();
  // The record is not cleared between the attempts, so a count of exactly 1 covers all three.
  EXPECT_EQ(parent.Of(WM_DRAG_BEGIN).size(), 1u);
}

struct MenuCase {
  int folder;
  int selected;  // rows selected of two
  int userFolders;
  // Command ids to look up in the menu. Ids in neither vector are not checked for that case.
  std::vector<UINT> grayed, enabled;
};

TEST_F(MessageList, ContextMenuGraysByFolderSelectionAndUserFolders) {
  // The list is not handed this engine, yet its menu depends on the group items put into it below,
  // so the two meet in shared state.
  CSQLEngine engine;
  { CMessageItem m_ = Message(u"1", u"t"); messages.AddTail(m_); }
  { CMessageItem m_ = Message(u"2", u"t"); messages.AddTail(m_); }
  // Pairs of cases isolate one condition. In folder 10, 32802 is grayed with one user folder and
  // enabled with two; in folder 8, 32799 is enabled for one selected row and grayed for two.
  const std::vector<MenuCase> cases = {
      {4, 1, 0, {32792}, {32789, 32790, 32772, 32818}},
      {4, 2, 1, {32789, 32790, 32772, 32818}, {32792}},
      {3, 2, 0, {32790, 32772, 32792}, {}},
      {6, 1, 1, {}, {32789, 32792}},
      {5, 1, 0, {32792}, {32790}},
      {8, 1, 0, {}, {32799, 32772}},
      {8, 2, 0, {32799, 32772}, {}},
      {9, 2, 0, {32792, 32772}, {}},
      {10, 1, 1, {32802}, {}},
      {10, 1, 2, {}, {32802}},
      {13, 1, 1, {32802}, {32772}},
      {0, 2, 2, {32772}, {32802}},
      {7, 2, 0, {32772}, {}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "folder " << c.folder << ", " << c.selected << " selected, " << c.userFolders
                                    << " user folders");
    // One engine serves all the cases, so the groups of the previous case have to go first.
    engine.GetCurrentMsgGroupItemList()->RemoveAll();
    for (int i = 0; i < c.userFolders; ++i) {
      CMsgGroupItem g;
      engine.GetCurrentMsgGroupItemList()->AddTail(g);
    }
    // The loop below selects rows but nothing here deselects them, so each case relies on the
    // refill to start without a selection.
    list.SetDisplayCurrentItemListWithoutReordering(c.folder, messages, nullptr);
    for (int i = 0; i < c.selected; ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<UINT> ids = c.grayed;
    ids.insert(ids.end(), c.enabled.begin(), c.enabled.end());
    std::map<UINT, UINT> states;
    bool opened = false;
    tav::SetPopupMenuHook([&](HWND, HMENU menu) {
      if (opened) return;
      opened = true;
      for (UINT id : ids) states[id] = ::GetMenuState(menu, id, MF_BYCOMMAND);
      tav::InjectKeyStroke(VK_ESCAPE);
    });
    CRect r;
    list.GetItemRect(0, &r, LVIR_LABEL);
    CPoint p(r.left + 5, r.top + 5);
    list.ClientToScreen(&p);
    list.SendMessage(WM_CONTEXTMENU, (WPARAM)list.GetSafeHwnd(), MAKELPARAM(p.x, p.y));
    tav::SetPopupMenuHook(nullptr);
    // Had the hook not run, states[id] would create a 0, which reads as enabled.
    ASSERT_TRUE(opened);
    for (UINT id : c.grayed) {
      // GetMenuState returns (UINT)-1 for an id that is not in the menu. That value has the
      // MF_GRAYED bit set, so a missing item would otherwise pass as grayed.
      ASSERT_NE(states[id], (UINT)-1) << id << " is in the menu";
      EXPECT_TRUE(Grayed(states[id])) << id << " grayed";
    }
    for (UINT id : c.enabled) {
      ASSERT_NE(states[id], (UINT)-1) << id << " is in the menu";
      EXPECT_FALSE(Grayed(states[id])) << id << " enabled";
    }
  }
}

TEST_F(MessageList, AllSelectedTurnsSelectAllIntoDeselectAndANoReplyMessageGraysTheAnswers) {
  CSQLEngine engine;
  { CMessageItem m_ = Message(u"1", u"t"); messages.AddTail(m_); }
  list.SetDisplayCurrentItemListWithoutReordering(6, messages, nullptr);
  CString text;
  auto none = MenuStates({32797}, &text);
  EXPECT_TRUE(Grayed(none[32797])) << "select all with nothing selected";
  list.SetAllItemsSelected();
  auto all = MenuStates({32797}, &text);
  EXPECT_EQ(text, CString(u"Deselect All\tCtrl+Shift+A"));
  // The value the parent gives back when the list announces its context menu; with 1 the four
  // items checked below are grayed.
  parent.contextMenuAnswer = 1;
  auto noReply = MenuStates({32789, 32793, 32772, 32818, 32790});
  EXPECT_TRUE(Grayed(noReply[32789]));
  EXPECT_TRUE(Grayed(noReply[32793]));
  EXPECT_TRUE(Grayed(noReply[32772]));
  EXPECT_TRUE(Grayed(noReply[32818]));
  EXPECT_FALSE(Grayed(noReply[32790])) << "forward stays";
  // One message for each of the three menus opened in this test, so the parent is asked anew every
  // time.
  EXPECT_EQ(parent.Of(WM_LIST_CONTEXT_MENU).size(), 3u);
}

}  // namespace
