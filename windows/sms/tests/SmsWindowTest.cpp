// The SMS window headless, on fixture messages, with the dialog tests'
// recording owner as the main view: it stores, replaces and deletes in an
// in-memory message list as the main program does, and answers the SIM's
// free slots.
#include <gtest/gtest.h>

#include <algorithm>

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "SmsdeskFrame.h"
#include "support/DialogFixture.h"

namespace {

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The frame with the compose dialog recorded instead of run.
class TestFrame : public CSmsdeskFrame {
 public:
  using CSmsdeskFrame::CSmsdeskFrame;
  // One entry is added per compose call, so tests read back() for the latest mode and size() to
  // prove that a refused command opened nothing.
  std::vector<int> modes;
  std::vector<CMessageItem> composed;
  int spamDialogs = 0;

 protected:
  // Replaces the modal dialog, which would otherwise wait for a user. A null item is stored as a
  // default CMessageItem, so modes and composed stay the same length and index i describes the
  // same call in both. IDCANCEL makes the frame carry on as if the user had backed out.
  INT_PTR RunComposeDialog(int nMode, const CMessageItem* pItem) override {
    modes.push_back(nMode);
    composed.push_back(pItem ? *pItem : CMessageItem());
    return IDCANCEL;
  }
  INT_PTR RunSpamDialog() override {
    ++spamDialogs;
    return IDCANCEL;
  }
};

// Holds the lists that the frame works on and plays the main program's part. The lambdas in
// owner.answers change these lists when the frame sends a request, so a test can check the request
// in owner, the effect in messages or folders, and the box texts in boxes. Tests fill the lists
// first, then call Open(), then select and send commands.
class SmsWindowTest : public dlgtest::DialogTest {
 protected:
  // The answers capture this and read the members when a message arrives, so a test may change
  // freeSimSlots or replaceAnswer after Open() and the next request sees the new value.
  void SetUp() override {
    dlgtest::DialogTest::SetUp();
    app.m_pMainWnd = &owner;
    CommonFlagAdapter().SetModemIsConnectedOrNot(1);
    CommonFlagAdapter().SetUSIMIsInsertedOrNot(1);
    owner.answers[WM_DELETE_ITEMS] = [this](WPARAM w, LPARAM l) -> LRESULT {
      // Only requests with lParam 0 carry a message list. For other item types wParam points to
      // something else and must not be cast to MessageList.
      if (l != 0) return 0;
      auto* gone = reinterpret_cast<smsdesk::MessageList*>(w);
      // The flag is sticky: one request that passes the address of messages itself sets it for the
      // rest of the test, whatever later requests pass.
      deleteListWasShared = deleteListWasShared || gone == &messages;
      // As the engine does: walk what it is given and delete from the shared list.
      for (POSITION pos = gone->GetHeadPosition(); pos;) {
        const CMessageItem& m = gone->GetNext(pos);
        for (POSITION at = messages.GetHeadPosition(); at;) {
          // GetNext moves at on before the node is removed, so here keeps the position to delete.
          // RemoveAt frees that node, and the break ends the inner walk after one match, so each
          // requested item removes at most one message.
          POSITION here = at;
          if (messages.GetNext(at) == m) {
            messages.RemoveAt(here);
            break;
          }
        }
      }
      return 0;
    };
    owner.answers[WM_REPLACE_MESSAGE_LIST] = [this](WPARAM w, LPARAM l) -> LRESULT {
      auto* before = reinterpret_cast<smsdesk::MessageList*>(w);
      auto* after = reinterpret_cast<smsdesk::MessageList*>(l);
      // The two lists are matched by position: the nth item of before becomes the nth item of
      // after. The walk stops at the end of the shorter list, so surplus items are ignored.
      for (POSITION b = before->GetHeadPosition(), a = after->GetHeadPosition(); b && a;) {
        const CMessageItem& old = before->GetNext(b);
        CMessageItem& now = after->GetNext(a);
        // Recorded before the search, so replaced shows what the frame asked for even when no
        // stored message equals the old one.
        replaced.push_back(now);
        for (POSITION at = messages.GetHeadPosition(); at;) {
          CMessageItem& m = messages.GetNext(at);
          if (m == old) {
            m = now;
            break;
          }
        }
      }
      return replaceAnswer;
    };
    owner.answers[WM_REPLACE_MESSAGE_ITEM] = [this](WPARAM w, LPARAM l) -> LRESULT {
      const auto& old = *reinterpret_cast<CMessageItem*>(w);
      for (POSITION at = messages.GetHeadPosition(); at;) {
        CMessageItem& m = messages.GetNext(at);
        // The first equal message is overwritten in place and the walk stops. Its position in the
        // list does not change, which lets tests find it again by the same FindIndex number.
        if (m == old) {
          m = *reinterpret_cast<CMessageItem*>(l);
          break;
        }
      }
      return 0;
    };
    owner.answers[WM_SAVE_ITEM] = [this](WPARAM w, LPARAM l) -> LRESULT {
      // lParam tells what wParam points to, and each branch casts to that type. Folders go into
      // the shared list, so a folder added in the tree shows up in folders; spam numbers are only
      // recorded in spamSaved.
      if (l == ITEM_TYPE_MSG_GROUP) {
        CMsgGroupItem g(*reinterpret_cast<CMsgGroupItem*>(w));
        folders.AddTail(g);
      } else if (l == ITEM_TYPE_SPAM_NUMBER) {
        auto* list = reinterpret_cast<CList<CString, CString&>*>(w);
        for (POSITION p = list->GetHeadPosition(); p;) spamSaved.push_back(list->GetNext(p));
      }
      return 0;
    };
    // The free slots travel in the high word and 30 in the low word. With freeSimSlots = 1 the
    // frame gets MAKELONG(30, 1).
    owner.answers[WM_GET_STORAGE_INFO] = [this](WPARAM, LPARAM) -> LRESULT { return MAKELONG(30, freeSimSlots); };
  }

  void TearDown() override {
    // The window goes first, while owner is still the main window and can answer what the frame
    // sends as it closes. There is no delete here because the frame frees itself with its window.
    // A test that closes the frame must therefore set the pointer to nullptr, or this line would
    // read freed memory.
    if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    frame = nullptr;
    app.m_pMainWnd = nullptr;
    // The flags outlive the fixture object, so they are put back to 0 for the next test.
    CommonFlagAdapter().SetModemIsConnectedOrNot(0);
    CommonFlagAdapter().SetUSIMIsInsertedOrNot(0);
    dlgtest::DialogTest::TearDown();
  }

  // Appends one message and returns the stored element, not the local copy. A low of 0 means "pick
  // a time": 1000 plus the current count, so messages added one after another get rising times,
  // 1000, 1001 and so on. Pass a nonzero low to force equal or older times.
  CMessageItem& Add(_STORAGE_POSITION storage, int stored, _MESSAGE_TYPE type, LPCTSTR text, LPCTSTR number,
                    UINT read = 1, UINT low = 0) {
    CMessageItem m;
    // Count plus one gives each message its own index as long as nothing has been removed in
    // between.
    m.SetIndex((int)messages.GetCount() + 1);
    m.SetStoragePosition(storage);
    m.SetMessageStoredPosition((_MESSAGE_STORED_POSITION)stored);
    m.SetMessageType(type);
    m.SetMainMessage(text);
    m.SetSendOrReceivedPhoneNumber(number);
    m.SetReadOrNotStatus(read);
    m.SetSendOrReceivedTime(30000000, low ? low : 1000 + (UINT)messages.GetCount(), 1);
    messages.AddTail(m);
    return messages.GetTail();
  }

  void AddFolder(int index, LPCTSTR name) {
    CMsgGroupItem g;
    g.SetGroupIndex(index);
    g.SetGroupName(name);
    folders.AddTail(g);
  }

  // Eight messages, two on the SIM and six on the PC, whose order the tests rely on: FindIndex(2)
  // is the PC inbox message, the only unread one. The stored argument picks the folder: 2 shows
  // under drafts, 6 is unassigned, and 8 belongs to user folder 1, "Work", which has tree id 13.
  // Adding a message here changes the counts that several tests expect.
  void Fixture() {
    Add(STORAGE_POSITION_USIM, 0, MESSAGE_TYPE_RECEIVED, u"sim inbox one", u"0301111");
    Add(STORAGE_POSITION_USIM, 1, MESSAGE_TYPE_SENT, u"sim sent one", u"0302222");
    Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, u"Hello from the PC inbox", u"0303333", 0);
    // Two numbers in one field, so that the search test can match on the second one alone.
    Add(STORAGE_POSITION_PC, 1, MESSAGE_TYPE_SENT, u"pc sent", u"0304444;0305555");
    Add(STORAGE_POSITION_PC, 2, MESSAGE_TYPE_SENT, u"a draft", u"0306666");
    Add(STORAGE_POSITION_PC, 3, MESSAGE_TYPE_RECEIVED, u"buy now", u"0900123");
    Add(STORAGE_POSITION_PC, 8, MESSAGE_TYPE_RECEIVED, u"in work", u"0307777");
    Add(STORAGE_POSITION_PC, 6, MESSAGE_TYPE_RECEIVED, u"unassigned one", u"0308888");
    AddFolder(1, u"Work");
  }

  // Call it after the messages and folders are in place. The frame gets pointers to the fixture's
  // own lists, so what the owner's answers change is what the frame reads next. The lists are set
  // before the modem status message and before the window is shown, and the pump lets pending
  // messages and timers run before a test looks at the window.
  void Open() {
    frame = new TestFrame(&owner);
    ASSERT_TRUE(frame->Create(CSmsdeskFrame::IDD, CWnd::FromHandle(::GetDesktopWindow())));
    frame->SetAllXMLMessageListPointer(&messages);
    frame->SetAllXMLUserMsgGroupListPointer(&folders);
    frame->SetAllXMLPhoneBookListPointer(&contacts);
    frame->SetAllXMLSpamListPointer(&spamNumbers, &spamSentences);
    frame->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    PumpFor(650);
  }

  // Selects by tree id, then pumps, so that the list pane has been filled before the test reads
  // Shown().
  void SelectFolder(int id) {
    frame->TreePane().Tree().SetItemSelected((DWORD)id);
    PumpFor(30);
  }
  // Selects the rows that show these texts (the list sorts by time, newest first).
  void SelectTexts(std::initializer_list<CString> texts) {
    CMessageListControl& list = frame->ListPane().List();
    list.SetAllItemsUnSelected();
    auto& shown = frame->ListPane().ShownMessages();
    for (int r = 0; r < list.GetItemCount(); ++r) {
      // A row's item data is an index into ShownMessages(), so the text is looked up through it
      // and not by row number. Rows that share a wanted text are all selected, and a text that is
      // not shown selects nothing without an error.
      const CString t = shown.GetAt(shown.FindIndex((int)list.GetItemData(r))).GetMainMessage();
      for (const CString& want : texts)
        if (t == want) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    Pump();
  }
  // For checks where only the set of messages matters, not the order in which the list shows them.
  static std::vector<CString> Sorted(std::vector<CString> v) {
    std::sort(v.begin(), v.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return v;
  }
  void SelectRows(std::initializer_list<int> rows) {
    CMessageListControl& list = frame->ListPane().List();
    list.SetAllItemsUnSelected();
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    Pump();
  }
  std::vector<CString> Shown() {
    std::vector<CString> out;
    auto& list = frame->ListPane().ShownMessages();
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p).GetMainMessage());
    return out;
  }
  // Tests the control's own style bit. IsWindowVisible would also ask whether the parent windows
  // are visible.
  bool Visible(CWnd& w) { return (w.GetStyle() & WS_VISIBLE) != 0; }
  bool Enabled(CWnd& w) { return w.IsWindowEnabled() != FALSE; }
  CString ForwardTitle() {
    CString t;
    frame->ForwardButton().GetMainTitle(t);
    return t;
  }
  // Looks through all boxes recorded so far. Clear boxes first when an earlier step may have shown
  // the same text.
  bool BoxShown(UINT id) {
    for (const CString& b : boxes)
      if (b == Str(id)) return true;
    return false;
  }

  smsdesk::MessageList messages;
  smsdesk::FolderList folders;
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  CList<CString, CString&> spamNumbers, spamSentences;
  // Collects the new copies from every WM_REPLACE_MESSAGE_LIST of the test and is not emptied in
  // between, so size() counts all moves since the start.
  std::vector<CMessageItem> replaced;
  std::vector<CString> spamSaved;
  LRESULT replaceAnswer = 0;
  int freeSimSlots = 20;
  bool deleteListWasShared = false;
  TestFrame* frame = nullptr;
};

}  // namespace

TEST_F(SmsWindowTest, OpensOnTheSimRootWithTheButtonsOffUntilAMessageIsChosen) {
  Fixture();
  Open();
  EXPECT_EQ(frame->CurrentFolder(), MSG_FOLDER_SIM_ROOT);
  EXPECT_EQ(Sorted(Shown()), (std::vector<CString>{u"sim inbox one", u"sim sent one"}));
  CRect rc;
  frame->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(800, 560));
  for (CWnd* b : {(CWnd*)&frame->ReplyButton(), (CWnd*)&frame->ForwardButton(), (CWnd*)&frame->DeleteButton()})
    EXPECT_FALSE(Enabled(*b));
  SelectTexts({u"sim inbox one"});
  EXPECT_TRUE(Enabled(frame->ReplyButton()));
  EXPECT_TRUE(Enabled(frame->ForwardButton()));
  EXPECT_TRUE(Enabled(frame->DeleteButton()));
  // With two rows chosen, reply and forward go off again, since they work on one message, while
  // delete stays on.
  SelectRows({0, 1});
  EXPECT_FALSE(Enabled(frame->ReplyButton()));
  EXPECT_FALSE(Enabled(frame->ForwardButton()));
  EXPECT_TRUE(Enabled(frame->DeleteButton()));
}

TEST_F(SmsWindowTest, FoldersSetTheButtonsAndTheComposeModes) {
  Fixture();
  Open();
  SelectFolder(MSG_FOLDER_DRAFTS);
  EXPECT_EQ(Shown(), std::vector<CString>{u"a draft"});
  // The forward button is reused in the drafts: it carries text 181 there and opens mode 5, where
  // the sent folder shows text 184 on the same button.
  EXPECT_EQ(ForwardTitle(), Str(181));
  EXPECT_FALSE(Visible(frame->ReplyButton()));
  SelectRows({0});
  EXPECT_TRUE(Enabled(frame->ForwardButton()));
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::IDC_FORWARD, 0);
  ASSERT_EQ(frame->modes.size(), 1u);
  EXPECT_EQ(frame->modes[0], 5);

  SelectFolder(MSG_FOLDER_PC_SENT);
  EXPECT_FALSE(Visible(frame->ReplyButton()));
  EXPECT_TRUE(Visible(frame->ForwardButton()));
  EXPECT_EQ(ForwardTitle(), Str(184));
  SelectFolder(MSG_FOLDER_SPAM);
  EXPECT_FALSE(Visible(frame->ForwardButton()));
  EXPECT_TRUE(Visible(frame->DeleteButton()));

  SelectFolder(MSG_FOLDER_PC_INBOX);
  SelectRows({0});
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::IDC_REPLY, 0);
  EXPECT_EQ(frame->modes.back(), 3);
  frame->SendMessage(WM_MSG_FORWARD_FROM_MENU, 0, 0);
  EXPECT_EQ(frame->modes.back(), 4);
  // New message needs a connected modem.
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  // The count is compared before and after because a refused command must leave no new entry in
  // modes.
  const size_t before = frame->modes.size();
  frame->SendMessage(WM_MSG_WRITE_NEW, 0, 0);
  EXPECT_EQ(frame->modes.size(), before);
  EXPECT_TRUE(BoxShown(133));
}

TEST_F(SmsWindowTest, OpeningAnUnreadMessageMarksItReadOnceAndShowsIt) {
  Fixture();
  Open();
  SelectFolder(MSG_FOLDER_PC_INBOX);
  SelectRows({0});
  // Cleared after the selection, so the counts below belong to the double click alone.
  owner.Clear();
  // A hand-made notification stands in for the mouse: the pane gets the same WM_NOTIFY that its
  // list control would send on a double click.
  NMHDR nm{frame->ListPane().List().GetSafeHwnd(), (UINT_PTR)CMessageListContainer::IDC_LIST, (UINT)NM_DBLCLK};
  frame->ListPane().SendMessage(WM_NOTIFY, CMessageListContainer::IDC_LIST, (LPARAM)&nm);
  EXPECT_EQ(owner.Of(WM_REPLACE_MESSAGE_ITEM).size(), 1u);
  EXPECT_FALSE(owner.Of(WM_MESSAGE_ICON_BLINK).empty());
  EXPECT_EQ(owner.Of(WM_MESSAGE_ICON_BLINK).back().wParam, 0u);  // nothing unread is left
  EXPECT_EQ(messages.GetAt(messages.FindIndex(2)).GetReadOrNotStatus(), 1u);
  ASSERT_EQ(frame->modes.size(), 1u);
  EXPECT_EQ(frame->modes[0], 1);
  // Opening it again marks nothing.
  SelectRows({0});
  frame->ListPane().SendMessage(WM_NOTIFY, CMessageListContainer::IDC_LIST, (LPARAM)&nm);
  // Still one request in total, counted from the Clear() above: the message is already read, so
  // the second opening sends no replacement.
  EXPECT_EQ(owner.Of(WM_REPLACE_MESSAGE_ITEM).size(), 1u);
  // A message in the drafts opens in mode 5.
  SelectFolder(MSG_FOLDER_DRAFTS);
  SelectRows({0});
  frame->ListPane().SendMessage(WM_NOTIFY, CMessageListContainer::IDC_LIST, (LPARAM)&nm);
  EXPECT_EQ(frame->modes.back(), 5);
}

TEST_F(SmsWindowTest, SelectionIsListedBottomUpAndTheMenuTurnsToDeselectAll) {
  Fixture();
  Open();
  SelectFolder(MSG_FOLDER_PC_ROOT);
  SelectRows({0, 2, 4});
  smsdesk::MessageList chosen;
  frame->ListPane().GetSelectedMessageList(chosen);
  std::vector<CString> texts;
  for (POSITION p = chosen.GetHeadPosition(); p;) texts.push_back(chosen.GetNext(p).GetMainMessage());
  const auto shown = Shown();
  ASSERT_GE(shown.size(), 5u);
  // Rows 0, 2 and 4 come back as 4, 2, 0. Code that handles the chosen list from its head
  // therefore starts with the lowest row.
  EXPECT_EQ(texts, (std::vector<CString>{shown[4], shown[2], shown[0]}));

  HMENU menu = CGlobalFunction::GetMenuFromResource(11169);
  ASSERT_TRUE(menu);
  HMENU edit = ::GetSubMenu(menu, 1);
  // Reads the text from the menu on each call, because PrepareMainMenu rewrites the item according
  // to the current selection.
  auto label = [&] {
    WCHAR buf[128] = {};
    ::GetMenuStringW(edit, CSmsdeskFrame::ID_SELECT_ALL, buf, 128, MF_BYCOMMAND);
    return CString(buf);
  };
  frame->PrepareMainMenu(edit, 1);
  EXPECT_EQ(label(), Str(458));
  // The same command works as a toggle: with part of the rows selected it selects all, and when
  // all are selected it clears the selection, as the second send below shows.
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::ID_SELECT_ALL, 0);
  EXPECT_TRUE(frame->ListPane().IsAllMessagesSelected());
  frame->PrepareMainMenu(edit, 1);
  EXPECT_EQ(label(), Str(456) + u"\tCtrl+Shift+A");
  // Nothing selected: delete is greyed.
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::ID_SELECT_ALL, 0);
  EXPECT_EQ(frame->ListPane().GetSelectedMessageCount(), 0);
  frame->PrepareMainMenu(edit, 1);
  EXPECT_TRUE(::GetMenuState(edit, CSmsdeskFrame::ID_DELETE, MF_BYCOMMAND) & MF_GRAYED);
  // A no-reply message greys adding to the phone book.
  HMENU file = ::GetSubMenu(menu, 0);
  // Changed in the shared list before the folder is chosen, so the folder is filled with the flag
  // already set.
  messages.GetAt(messages.FindIndex(2)).SetNoReply(1);
  SelectFolder(MSG_FOLDER_PC_INBOX);
  SelectRows({0});
  frame->PrepareMainMenu(file, 0);
  EXPECT_TRUE(::GetMenuState(file, CSmsdeskFrame::ID_ADD_TO_PB, MF_BYCOMMAND) & MF_GRAYED);
  ::DestroyMenu(menu);
}

TEST_F(SmsWindowTest, MovesWithoutASelectionAskForOne) {
  Fixture();
  Open();
  SelectFolder(MSG_FOLDER_PC_INBOX);
  SelectRows({});
  for (UINT cmd : {32791u, 32792u, 32795u, 32796u, 32798u, 32800u, 32801u, 32802u}) {
    // Both records are cleared on each pass, so every command must show its own single box and a
    // leftover from the previous one cannot satisfy the check.
    boxes.clear();
    owner.Clear();
    frame->ListPane().SendMessage(WM_COMMAND, cmd, 0);
    EXPECT_EQ(boxes, std::vector<CString>{Str(474)}) << cmd;
    EXPECT_TRUE(owner.Of(WM_REPLACE_MESSAGE_LIST).empty()) << cmd;
  }
}

TEST_F(SmsWindowTest, MoveToTheSimInboxChecksItsSlotsByParts) {
  Fixture();
  // The letter is outside the GSM 7-bit alphabet, so the text goes out as UCS2. One such SMS holds
  // 70 characters and a part of a longer one 67, so 80 characters need two parts.
  Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, CString(u'\x0416', 80), u"0309999");
  Open();
  SelectFolder(MSG_FOLDER_PC_INBOX);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  // The UCS2 text of 80 characters takes two slots though it is shorter than 160.
  const int ucs = shown[0].GetLength() == 80 ? 0 : 1;
  freeSimSlots = 1;
  SelectRows({ucs});
  frame->ListPane().SendMessage(WM_COMMAND, smsdesk::kMoveToSimInbox, 0);
  EXPECT_TRUE(BoxShown(246));
  EXPECT_TRUE(owner.Of(WM_REPLACE_MESSAGE_LIST).empty());
  freeSimSlots = 2;
  boxes.clear();
  // Selected again, since this attempt must not depend on what the refused one left selected.
  SelectRows({ucs});
  frame->ListPane().SendMessage(WM_COMMAND, smsdesk::kMoveToSimInbox, 0);
  PumpFor(30);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].GetStoragePosition(), STORAGE_POSITION_USIM);
  EXPECT_TRUE(BoxShown(254));
  // After a successful move the window switches to the target folder, which is why the PC inbox
  // has to be selected again below.
  EXPECT_EQ(frame->CurrentFolder(), MSG_FOLDER_SIM_INBOX);
  // No SIM: refused with 601.
  CommonFlagAdapter().SetUSIMIsInsertedOrNot(0);
  boxes.clear();
  // The long message has left the PC inbox, so row 0 is now the remaining one.
  SelectFolder(MSG_FOLDER_PC_INBOX);
  SelectRows({0});
  frame->ListPane().SendMessage(WM_COMMAND, smsdesk::kMoveToSimInbox, 0);
  EXPECT_TRUE(BoxShown(601));
}

TEST_F(SmsWindowTest, DragAndDropToTheSimChecksModemSimAndSlotsInOrder) {
  Fixture();
  // 200 plain letters fit the 7-bit alphabet. A single SMS holds 160 and a part of a longer one
  // 153, so this message also needs two slots. Stored position 8 puts it into "Work", next to the
  // fixture's message.
  Add(STORAGE_POSITION_PC, 8, MESSAGE_TYPE_RECEIVED, CString(u'a', 200), u"0309999");
  Open();
  SelectFolder(13);
  ASSERT_EQ(Shown().size(), 2u);
  // Plays one whole drag: select the row, tell the list pane that a drag starts, then report the
  // drop to the tree pane with source folder 13 and the target. The result is the drop's answer: 0
  // when the message was moved, a nonzero code when it was refused.
  auto drop = [&](int rowsFrom, int target) {
    SelectRows({rowsFrom});
    frame->ListPane().SendMessage(WM_DRAG_BEGIN, 0, 0);
    return frame->TreePane().SendMessage(WM_MSG_DROPPED_ON_FOLDER, 13, target);
  };
  // Worked out once and used for all four drops: a refused drop leaves the folder as it was, so
  // the row number stays valid.
  const int longRow = Shown()[0].GetLength() == 200 ? 0 : 1;
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  EXPECT_EQ(drop(longRow, MSG_FOLDER_SIM_INBOX), 5);
  EXPECT_TRUE(BoxShown(133));
  CommonFlagAdapter().SetModemIsConnectedOrNot(1);
  CommonFlagAdapter().SetUSIMIsInsertedOrNot(0);
  // A missing SIM and a lack of slots both return 3, so the box text, 601 or 246, is what tells
  // them apart.
  EXPECT_EQ(drop(longRow, MSG_FOLDER_SIM_INBOX), 3);
  EXPECT_TRUE(BoxShown(601));
  CommonFlagAdapter().SetUSIMIsInsertedOrNot(1);
  freeSimSlots = 1;
  EXPECT_EQ(drop(longRow, MSG_FOLDER_SIM_INBOX), 3);
  EXPECT_TRUE(BoxShown(246));
  EXPECT_TRUE(replaced.empty());
  freeSimSlots = 2;
  EXPECT_EQ(drop(longRow, MSG_FOLDER_SIM_INBOX), 0);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].GetStoragePosition(), STORAGE_POSITION_USIM);
  EXPECT_EQ((int)replaced[0].GetMessageStoredPosition(), 0);
  EXPECT_EQ(frame->CurrentFolder(), MSG_FOLDER_SIM_INBOX);
}

TEST_F(SmsWindowTest, NewFoldersAreNamedRenamesAreCheckedAndDeletesKeepTheMessages) {
  Fixture();
  Open();
  // Each call reaches the owner as WM_SAVE_ITEM, whose answer appends the folder to folders. One
  // folder from the fixture plus three makes four.
  for (int i = 0; i < 3; ++i) frame->TreePane().AddUserFolder();
  ASSERT_EQ(folders.GetCount(), 4);
  // Folder 1 is "Work"; the new ones take indexes 2, 3 and 4.
  EXPECT_EQ(CString(folders.GetAt(folders.FindIndex(1)).GetGroupName()), Str(206) + u"2");
  EXPECT_EQ(CString(folders.GetAt(folders.FindIndex(3)).GetGroupName()), Str(206) + u"4");
  // A default name already taken (in other case) moves to the next number.
  CString taken = Str(206) + u"6";
  taken.MakeUpper();
  AddFolder(9, taken);
  CString name;
  // The proposed name comes back through the CString that lParam points to. Number 6 is taken by
  // the upper-case name added above, so the pane goes on to 7.
  frame->TreePane().SendMessage(WM_MSG_GROUP_ADDED, 6, (LPARAM)&name);
  EXPECT_EQ(name, Str(206) + u"7");

  SelectFolder(13);
  EXPECT_TRUE(Enabled(frame->TreePane().DeleteButton()));
  owner.Clear();
  // "WORK" differs from the folder's present name only in case and still counts as taken: the edit
  // is refused with -1 and no rename request reaches the owner.
  EXPECT_EQ(frame->TreePane().SendMessage(WM_TREE_END_LABEL_EDIT, (WPARAM)u"WORK", 13), -1);
  EXPECT_TRUE(BoxShown(448));
  EXPECT_TRUE(owner.Of(WM_RENAME_MESSAGE_GROUP).empty());
  EXPECT_EQ(frame->TreePane().SendMessage(WM_TREE_END_LABEL_EDIT, (WPARAM)u"Private", 14), -1);  // not the current one
  EXPECT_EQ(frame->TreePane().SendMessage(WM_TREE_END_LABEL_EDIT, (WPARAM)u"Private", 13), 0);
  EXPECT_EQ(owner.Of(WM_RENAME_MESSAGE_GROUP).size(), 1u);

  AnswerBoxes(IDYES);
  owner.Clear();
  frame->TreePane().OnDeleteFolder();
  // The only message in "Work" is moved to the unassigned ones, and the folder itself is removed
  // with one separate delete request.
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ((int)replaced[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_UNASSIGNED);
  ASSERT_EQ(owner.Of(WM_DELETE_ITEMS).size(), 1u);
  EXPECT_EQ(owner.Of(WM_DELETE_ITEMS)[0].lParam, ITEM_TYPE_MSG_GROUP);
  // With its folder gone the tree falls back to the root of the user folders, which cannot be
  // deleted, so the button goes off.
  EXPECT_EQ(frame->TreePane().GetCurrentFolderId(), MSG_FOLDER_USER_ROOT);
  EXPECT_FALSE(Enabled(frame->TreePane().DeleteButton()));
}

TEST_F(SmsWindowTest, DeletingAllUserFoldersWithoutAskingMovesTheirMessagesToUnassigned) {
  Fixture();
  Open();
  owner.Clear();
  // wParam 1 skips the question, so the test sets no answer for a box.
  EXPECT_EQ(frame->SendMessage(WM_DELETE_ALL_USER_MSG_FOLDERS, 1, 0), 0);
  EXPECT_EQ(owner.Of(WM_REMOVE_MESSAGE_GROUP).size(), 1u);
  ASSERT_EQ(replaced.size(), 2u);  // the user folder's message and the unassigned one
  for (const CMessageItem& m : replaced) EXPECT_EQ((int)m.GetMessageStoredPosition(), 6);
  EXPECT_TRUE(frame->TreePane().Tree().FindChild(frame->TreePane().Tree().UserRoot(), MSG_FOLDER_UNASSIGNED));
  EXPECT_FALSE(frame->TreePane().Tree().FindChild(frame->TreePane().Tree().UserRoot(), 13));
}

TEST_F(SmsWindowTest, EmptyingAllFoldersHandsTheViewACopyOfTheSharedList) {
  Fixture();
  Open();
  AnswerBoxes(IDYES);
  frame->SendMessage(WM_EMPTY_ALL_MSG_FOLDERS, 0, 0);
  // The owner deletes from messages while it walks the list it was given. Handing it the shared
  // list would mean walking and shrinking the same list at once.
  EXPECT_FALSE(deleteListWasShared);
  EXPECT_EQ(messages.GetCount(), 0);
  EXPECT_TRUE(BoxShown(455));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SmsWindowTest, DeleteAsksOnceAndSeveralGoThroughTheProgressBox) {
  Fixture();
  Open();
  AnswerBoxes(IDYES);
  SelectFolder(MSG_FOLDER_PC_ROOT);
  const int before = (int)messages.GetCount();
  SelectRows({0});
  boxes.clear();
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::IDC_DELETE, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(255)});
  // A single message is deleted before SendMessage returns, so no pumping is needed here.
  EXPECT_EQ((int)messages.GetCount(), before - 1);
  SelectRows({0, 1, 2});
  frame->SendMessage(WM_MSG_DELETE_KEY_DOWN, 0, 0);
  EXPECT_EQ((int)messages.GetCount(), before - 1);  // not yet: the box shows first
  EXPECT_NE(frame->ProgressBox(), nullptr);
  // Deleting several is put off until messages are pumped. One plus three deletions take the
  // fixture's eight messages down to four, and the progress box is gone when the work is done.
  PumpFor(1300);
  EXPECT_EQ((int)messages.GetCount(), before - 4);
  EXPECT_EQ(frame->ProgressBox(), nullptr);
  EXPECT_FALSE(Enabled(frame->DeleteButton()));
}

TEST_F(SmsWindowTest, SearchFindsTextAndNumbersAndItsResultsFollowChanges) {
  Fixture();
  Open();
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"HELLO", 0);
  EXPECT_EQ(frame->CurrentFolder(), MSG_FOLDER_SEARCH);
  EXPECT_EQ(Shown(), std::vector<CString>{u"Hello from the PC inbox"});
  ASSERT_TRUE(frame->TreePane().Tree().SearchItem());
  // The search node shows its number of hits with two digits, so one hit reads (01).
  EXPECT_NE(frame->TreePane().Tree().GetItemText(frame->TreePane().Tree().SearchItem()).Find(u"(01)"), -1);
  // Matches inside the second number of "0304444;0305555", so numbers are searched by part and not
  // just from their start.
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"0555", 0);
  EXPECT_EQ(Shown(), std::vector<CString>{u"pc sent"});
  boxes.clear();
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"absent", 0);
  EXPECT_TRUE(BoxShown(273));

  // A deleted message leaves the results.
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"one", 0);
  PumpFor(30);
  // The hits are the two SIM messages and the unassigned one, the three texts that contain "one".
  ASSERT_EQ(frame->SearchResults().GetCount(), 3);
  AnswerBoxes(IDYES);
  SelectTexts({u"unassigned one"});
  ASSERT_EQ(frame->ListPane().GetSelectedMessageCount(), 1);
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::IDC_DELETE, 0);
  EXPECT_EQ(frame->SearchResults().GetCount(), 2);
  EXPECT_NE(frame->TreePane().Tree().GetItemText(frame->TreePane().Tree().SearchItem()).Find(u"(02)"), -1);
  // A moved one is replaced by its moved copy.
  SelectRows({0});
  frame->ListPane().SendMessage(WM_COMMAND, smsdesk::kMoveToPcSent, 0);
  int sentInResults = 0;
  for (POSITION p = frame->SearchResults().GetHeadPosition(); p;)
    if (frame->SearchResults().GetNext(p).GetMessageStoredPosition() == MESSAGE_STORED_POSITION_SENT) ++sentInResults;
  EXPECT_GE(sentInResults, 1);
}

TEST_F(SmsWindowTest, SpamRegistrationSendsEachNumberOnceAndRefusesShortOnes) {
  Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, u"a", u"09-1");
  Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, u"b", u"09001234");
  Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, u"c", u"09001234");
  Open();
  SelectFolder(MSG_FOLDER_PC_INBOX);
  AnswerBoxes(IDYES);
  SelectRows({0, 1, 2});
  boxes.clear();
  frame->SendMessage(WM_REGISTER_MSG_TO_SPAM, 0, 0);
  // Three messages are chosen, but "09-1" is too short and "09001234" occurs twice, so exactly one
  // number is saved.
  EXPECT_EQ(spamSaved, std::vector<CString>{u"09001234"});
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), Str(287)), 1);
  CString confirm;
  // Text 503 is a format string. The question is built the same way here to check that it names
  // only the number that will be saved.
  confirm.Format(Str(503), u"09001234");
  EXPECT_TRUE(std::find(boxes.begin(), boxes.end(), confirm) != boxes.end());
  frame->SendMessage(WM_MSG_SPAM_SETTINGS, 0, 0);
  EXPECT_EQ(frame->spamDialogs, 1);
}

TEST_F(SmsWindowTest, ClosingTellsTheViewAndTheWindowDeletesItself) {
  Fixture();
  Open();
  owner.Clear();
  frame->SendMessage(WM_COMMAND, IDCANCEL, 0);
  // The frame object is gone once its window has closed. Clearing the pointer keeps TearDown from
  // touching it.
  frame = nullptr;
  EXPECT_EQ(owner.Of(WM_MESSAGE_WINDOW_CLOSED).size(), 1u);
}

TEST_F(SmsWindowTest, TheSearchButtonTrimsSpacesAndEnterDoesNot) {
  Fixture();
  Open();
  CSmsdeskToolBar& bar = frame->ToolBar();
  bar.SearchBox().SetWindowText(u" ");
  boxes.clear();
  bar.SendMessage(WM_COMMAND, CSmsdeskToolBar::IDC_SEARCH_BUTTON, 0);
  // The button trims the single space to an empty keyword, which is answered with box 272 and
  // starts no search.
  EXPECT_EQ(boxes, std::vector<CString>{Str(272)});
  EXPECT_NE(frame->CurrentFolder(), MSG_FOLDER_SEARCH);
  // Enter searches for the spaces as typed.
  boxes.clear();
  MSG enter{bar.SearchBox().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  // Called directly, because SendMessage bypasses the message loop, where PreTranslateMessage
  // would normally see the key.
  EXPECT_TRUE(bar.PreTranslateMessage(&enter));
  CString typed;
  bar.SearchBox().GetWindowText(typed);
  EXPECT_EQ(typed, CString(u" "));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(frame->CurrentFolder(), MSG_FOLDER_SEARCH);
  // Each of the eight fixture texts contains a space, so a search for one space finds them all.
  EXPECT_EQ(frame->SearchResults().GetCount(), 8);
  // The tool bar's other buttons reach the window.
  bar.SendMessage(WM_COMMAND, CSmsdeskToolBar::IDC_SPAM, 0);
  EXPECT_EQ(frame->spamDialogs, 1);
  bar.SendMessage(WM_COMMAND, CSmsdeskToolBar::IDC_NEW_MESSAGE, 0);
  ASSERT_FALSE(frame->modes.empty());
  EXPECT_EQ(frame->modes.back(), 0);
}

TEST_F(SmsWindowTest, TheCardViewTakesTheFolderAndSelectsAllAndNone) {
  Fixture();
  Open();
  SelectFolder(MSG_FOLDER_PC_ROOT);
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::IDC_PREVIEW_BUTTON, 0);
  EXPECT_TRUE(frame->PreviewButton().GetToggleStatus());
  EXPECT_FALSE(frame->ListButton().GetToggleStatus());
  EXPECT_EQ(frame->ListPane().GetViewMode(), 1);
  EXPECT_EQ(frame->ListPane().Cards().GetCurrentItemCount(), (int)Shown().size());
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::ID_SELECT_ALL, 0);
  // The count is asked from the list pane in both views, so a selection made on the cards must be
  // reported through the same call as one made in the list.
  EXPECT_EQ(frame->ListPane().GetSelectedMessageCount(), (int)Shown().size());
  EXPECT_TRUE(frame->ListPane().IsAllMessagesSelected());
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::ID_SELECT_ALL, 0);
  EXPECT_EQ(frame->ListPane().GetSelectedMessageCount(), 0);
  // Another folder while the cards show: the cards follow.
  SelectFolder(MSG_FOLDER_SIM_ROOT);
  EXPECT_EQ(frame->ListPane().Cards().GetCurrentItemCount(), 2);
  frame->SendMessage(WM_COMMAND, CSmsdeskFrame::ID_LIST_VIEW, 0);
  EXPECT_EQ(frame->ListPane().GetViewMode(), 0);
  EXPECT_TRUE(frame->ListButton().GetToggleStatus());
}

TEST_F(SmsWindowTest, NewestFirstTwiceSwapsMessagesOfEqualTime) {
  // The explicit low times give two messages the same time, 500, and the third an older one, 100,
  // so only the first two can change places.
  Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, u"first", u"0301", 1, 500);
  Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, u"second", u"0302", 1, 500);
  Add(STORAGE_POSITION_PC, 0, MESSAGE_TYPE_RECEIVED, u"older", u"0303", 1, 100);
  Open();
  SelectFolder(MSG_FOLDER_PC_INBOX);
  // The folder opened newest first (second, first, older); oldest first
  // keeps the equal times in that order.
  frame->ListPane().SendMessage(WM_LIST_COLUMN_SORT, 1, 2);
  EXPECT_EQ(Shown(), (std::vector<CString>{u"older", u"second", u"first"}));
  frame->ListPane().SendMessage(WM_LIST_COLUMN_SORT, 0, 2);
  const auto once = Shown();
  // The same sort is sent again on purpose: it is not a no-op, because each newest-first pass
  // reverses the messages of equal time, while "older" stays last both times.
  frame->ListPane().SendMessage(WM_LIST_COLUMN_SORT, 0, 2);
  const auto twice = Shown();
  EXPECT_EQ(once.back(), CString(u"older"));
  EXPECT_EQ(twice.back(), CString(u"older"));
  EXPECT_EQ(once[0], twice[1]);
  EXPECT_EQ(once[1], twice[0]);
  // The list shows the rows in the sorted order.
  EXPECT_EQ(frame->ListPane().List().GetItemText(0, 3), twice[0]);
}
