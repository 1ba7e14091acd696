// Contact groups and moves in the phone-book window, against the database
// and a fake main view: group deletes that move the contacts out first and
// keep a group whose contacts could not all be moved, the refusals of the
// fixed folders, menu moves and copies with the SIM's room, and drops onto
// each kind of group from each kind of folder.
#include <CommonFlagAdapter.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "PhoneBookFixture.h"

#include <algorithm>

namespace {

using pbtest::PhoneBookTest;

// The fake view logs its requests in calls, in order of arrival, and carries out deletes and group
// moves on the database. A test can therefore check both what the window asked for and what was
// left behind. moveLimit, groupAnswer and moveAnswer make the view fail in a chosen way.
class GroupsTest : public PhoneBookTest {
 protected:
  void SetUp() override {
    PhoneBookTest::SetUp();
    CommonFlagAdapter().SetUSIMIsInsertedOrNot(1);
    // One SIM group with three contacts, one PC group with one, one PC group without any, and one
    // contact outside the groups on each storage: six contacts in all, the number later checks
    // rely on.
    AddGroup(STORAGE_POSITION_USIM, 4, u"Φίλοι");
    AddGroup(STORAGE_POSITION_PC, 1, u"Family");
    AddGroup(STORAGE_POSITION_PC, 2, u"Empty");
    AddContact(STORAGE_POSITION_USIM, 4, u"Sim One", u"0101");
    AddContact(STORAGE_POSITION_USIM, 4, u"Sim Two", u"0102");
    AddContact(STORAGE_POSITION_USIM, 4, u"Sim Three", u"0103");
    AddContact(STORAGE_POSITION_USIM, -3, u"Sim Loose", u"0104");
    AddContact(STORAGE_POSITION_PC, 1, u"Pc One", u"0201");
    AddContact(STORAGE_POSITION_PC, -2, u"Pc Loose", u"0202");
    auto base = view.answer;
    view.answer = [this, base](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // The second parameter tells what the first points to: 3 is a single group, 4 a list of
      // groups. Both are copied into one list, so the rest handles them alike.
      if (m == WM_DELETE_ITEMS && (l == 3 || l == 4)) {
        CPBGroupItemList gone;
        if (l == 3) gone.AddTail(*reinterpret_cast<CPBGroupItem*>(w));
        else gone.AddTail(reinterpret_cast<CPBGroupItemList*>(w));
        for (POSITION p = gone.GetHeadPosition(); p;) calls.push_back(CString(u"delete ") + gone.GetNext(p).GetGroupName());
        engine->RemovePBGroupItemList(gone);
        engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
        return 0;
      }
      if (m == WM_REPLACE_GROUP_PB_ITEMS) {
        auto* before = reinterpret_cast<CPhoneBookItemList*>(w);
        auto* after = reinterpret_cast<CPhoneBookItemList*>(l);
        calls.push_back(u"move group contacts");
        // The progress box exists only while the move runs, so its presence and title must be
        // noted here; after the message it is gone.
        boxOpen = frame->ProgressBox() != nullptr;
        if (boxOpen) frame->ProgressBox()->GetWindowText(boxTitle);
        CPhoneBookItemList b, a;
        int n = 0;
        // The lists run in parallel: entry n of one is the old state of entry n of the other. Both
        // positions advance before the limit is checked, so a skipped pair cannot shift the later
        // ones. A moveLimit of 1 moves only the first pair, 0 moves none and -1 moves all.
        for (POSITION p = before->GetHeadPosition(), q = after->GetHeadPosition(); p && q; ++n) {
          CPhoneBookItem x = before->GetNext(p), y = after->GetNext(q);
          if (moveLimit >= 0 && n >= moveLimit) continue;
          b.AddTail(x);
          a.AddTail(y);
        }
        engine->ReplacePhonebookItemList(b, a, 0);
        engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
        // The answer is independent of what was moved, so a test has to set moveLimit and
        // groupAnswer to match.
        return groupAnswer;
      }
      if (m == WM_REPLACE_PB_ITEM_LIST) {
        calls.push_back(u"replace");
        sent.clear();
        auto* after = reinterpret_cast<CPhoneBookItemList*>(l);
        // Copies are kept because the list belongs to the sender and may be gone once the message
        // returns.
        for (POSITION p = after->GetHeadPosition(); p;) sent.push_back(after->GetNext(p));
        // Read during the message, since the window has to set the free count before it sends the
        // contacts.
        freeSeen = CGlobalFunction::GetFreeCountForUSIMMoveCopy();
        // The base handler runs in either case; a non-zero moveAnswer only replaces the result
        // that the window sees.
        const LRESULT r = base(m, w, l);
        return moveAnswer ? moveAnswer : r;
      }
      if (m == WM_SAVE_ITEM && l == ITEM_TYPE_PB_GROUP) {
        calls.push_back(u"save group");
        return 0;
      }
      return base(m, w, l);
    };
  }
  // Both values outlive the fixture: the adapter is a temporary, yet what it sets is seen by later
  // ones. They are put back so that the next test starts without a card and without room left
  // over.
  void TearDown() override {
    CommonFlagAdapter().SetUSIMIsInsertedOrNot(0);
    CGlobalFunction::SetFreeCountForUSIMMoveCopy(0);
    PhoneBookTest::TearDown();
  }
  int GroupOf(LPCTSTR name) {
    const CPhoneBookItem* c = DbContact(name);
    // A missing contact gives -100, an index no test uses, so a check fails with a readable number
    // instead of a null access.
    return c ? c->GetGroupIndex() : -100;
  }
  bool GroupExists(LPCTSTR name) {
    CPBGroupItemList* groups = engine->GetCurrentPBGroupItemList();
    for (POSITION p = groups->GetHeadPosition(); p;)
      if (CString(groups->GetNext(p).GetGroupName()) == name) return true;
    return false;
  }
  // Capacity goes into the low word and the free entries into the high word. Room(250, 5) gives 5
  // * 65536 + 250 = 327930.
  void Room(int capacity, int free) { view.storageInfo = MAKELONG(capacity, free); }
  // Drags the named contacts of a folder and drops them on a target.
  LRESULT Drop(int source, std::initializer_list<LPCTSTR> names, int target) {
    SelectFolder(source);
    const std::vector<CString> listed = ListedNames();
    CPhoneBookListControl& list = frame->ListPane().List();
    // Rows still selected from before would be dragged along, so the selection is emptied first.
    list.SetAllItemsUnSelected();
    for (LPCTSTR n : names) {
      // The position in the listed names serves as the row number, so the names must be read after
      // the folder is selected and before anything changes the list.
      auto at = std::find(listed.begin(), listed.end(), CString(n));
      EXPECT_NE(at, listed.end()) << "not listed";
      if (at != listed.end()) list.SetItemState((int)(at - listed.begin()), LVIS_SELECTED, LVIS_SELECTED);
    }
    Pump();
    frame->ListPane().SendMessage(WM_DRAG_BEGIN, 0, 0);
    // Cleared just before the drop, so that calls and boxes hold only what the drop itself causes.
    calls.clear();
    boxes.clear();
    return frame->SendMessage(WM_PB_DROPPED_ON_GROUP, (WPARAM)source, (LPARAM)target);
  }
  CString Fmt(UINT id, int n) {
    CString s;
    s.Format(Str(id), n);
    return s;
  }

  std::vector<CString> calls;
  std::vector<CPhoneBookItem> sent;
  bool boxOpen = false;
  CString boxTitle;
  int moveLimit = -1;
  LRESULT groupAnswer = 0, moveAnswer = 0;
  int freeSeen = -1;
};

// The order in calls is the point: contacts go to the unassigned folder before the group is
// deleted, or they would be left with the index of a group that no longer exists. Afterwards the
// tree shows the root of the same storage.
TEST_F(GroupsTest, DeletingAGroupMovesItsContactsOutFirstThenDeletesIt) {
  Open();
  // A group's folder id is the root id of its storage plus the group index, here 4.
  frame->SendMessage(WM_DELETE_PB_GROUP, PB_GROUP_SIM_ROOT + 4, 0);
  EXPECT_EQ(calls, (std::vector<CString>{u"move group contacts", u"delete Φίλοι"}));
  EXPECT_TRUE(boxOpen);
  EXPECT_EQ(boxTitle, Str(464));
  EXPECT_EQ(frame->ProgressBox(), nullptr);
  for (LPCTSTR n : {u"Sim One", u"Sim Two", u"Sim Three"}) EXPECT_EQ(GroupOf(n), PB_GROUP_SIM_UNASSIGNED);
  EXPECT_FALSE(GroupExists(u"Φίλοι"));
  EXPECT_EQ(frame->TreePane().GetCurrentFolderId(), PB_GROUP_SIM_ROOT);
  EXPECT_TRUE(boxes.empty());

  // An empty PC group: no move and no progress box.
  calls.clear();
  boxOpen = false;
  frame->SendMessage(WM_DELETE_PB_GROUP, PB_GROUP_PC_ROOT + 2, 0);
  EXPECT_EQ(calls, (std::vector<CString>{u"delete Empty"}));
  EXPECT_EQ(frame->TreePane().GetCurrentFolderId(), PB_GROUP_PC_ROOT);
}

// Two texts are told apart: 389 for the two unassigned folders and 390 for the roots, the folder
// of all contacts and the search result. Each refusal must come before any request to the view.
TEST_F(GroupsTest, FixedFoldersCannotBeDeleted) {
  Open();
  const struct {
    int id;
    UINT text;
  } cases[] = {{PB_GROUP_SIM_UNASSIGNED, 389}, {PB_GROUP_PC_UNASSIGNED, 389}, {PB_GROUP_SIM_ROOT, 390},
               {PB_GROUP_PC_ROOT, 390},        {PB_GROUP_ALL, 390},           {PB_GROUP_SEARCH, 390}};
  for (const auto& c : cases) {
    boxes.clear();
    frame->SendMessage(WM_DELETE_PB_GROUP, (WPARAM)c.id, 0);
    EXPECT_EQ(boxes, std::vector<CString>{Str(c.text)}) << c.id;
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(GroupsTest, AGroupWhoseMoveFailsKeepsTheContactsLeftInIt) {
  Open();
  // One of three moved: the other two still point at the group, which stays.
  moveLimit = 1;
  groupAnswer = -2;
  frame->SendMessage(WM_DELETE_PB_GROUP, PB_GROUP_SIM_ROOT + 4, 0);
  EXPECT_EQ(calls, (std::vector<CString>{u"move group contacts"}));
  EXPECT_TRUE(GroupExists(u"Φίλοι"));
  EXPECT_EQ(GroupOf(u"Sim One"), PB_GROUP_SIM_UNASSIGNED);
  EXPECT_EQ(GroupOf(u"Sim Two"), 4);
  EXPECT_EQ(GroupOf(u"Sim Three"), 4);
  EXPECT_EQ(DbContacts(), 6);
  EXPECT_EQ(boxes, std::vector<CString>{Fmt(392, 2)});

  // Writing the SIM failed outright: nothing moved, nothing deleted.
  calls.clear();
  boxes.clear();
  // With -1 nothing was moved, so the message is a different one and carries no count.
  moveLimit = 0;
  groupAnswer = -1;
  frame->SendMessage(WM_DELETE_PB_GROUP, PB_GROUP_SIM_ROOT + 4, 0);
  EXPECT_TRUE(GroupExists(u"Φίλοι"));
  EXPECT_EQ(GroupOf(u"Sim Two"), 4);
  EXPECT_EQ(boxes, std::vector<CString>{Str(391)});

  // A list of groups: only the groups left empty are deleted.
  calls.clear();
  boxes.clear();
  // The failure settings are still in force, so neither Φίλοι nor Family can be emptied. "Empty"
  // needs no move and is the only one that may go. The groups are copied because the engine's own
  // list is reloaded during the delete.
  CPBGroupItemList both;
  both.AddTail(engine->GetCurrentPBGroupItemList());
  frame->SendMessage(WM_DELETE_PB_GROUP_LIST, (WPARAM)&both, 0);
  EXPECT_TRUE(GroupExists(u"Φίλοι"));
  EXPECT_FALSE(GroupExists(u"Empty"));
  EXPECT_TRUE(GroupExists(u"Family"));  // its contact did not move either
  EXPECT_EQ(GroupOf(u"Pc One"), 1);

  moveLimit = -1;
  groupAnswer = 0;
  calls.clear();
  // The old copy still names the group just deleted, so the list is filled again from the current
  // groups.
  both.RemoveAll();
  both.AddTail(engine->GetCurrentPBGroupItemList());
  frame->SendMessage(WM_DELETE_PB_GROUP_LIST, (WPARAM)&both, 0);
  EXPECT_FALSE(GroupExists(u"Φίλοι"));
  EXPECT_FALSE(GroupExists(u"Family"));
  EXPECT_EQ(GroupOf(u"Pc One"), PB_GROUP_PC_UNASSIGNED);
  // Still six: deleting groups must not delete a contact.
  EXPECT_EQ(DbContacts(), 6);
}

TEST_F(GroupsTest, MenuMovesToTheSimCheckTheModemTheCardAndTheRoom) {
  Open();
  // Sends the same two PC contacts as a request for SIM group 4, with their old and new states in
  // matching order. SendMessage returns only after the window has finished, so pointers to these
  // local lists stay valid.
  auto request = [&](bool copy) {
    CPhoneBookItemList before, after;
    for (LPCTSTR n : {u"Pc One", u"Pc Loose"}) {
      CPhoneBookItem c = *DbContact(n);
      before.AddTail(c);
      c.SetStoragePosition(STORAGE_POSITION_USIM);
      c.SetGroupIndex(4);
      c.SetCopy(copy);
      after.AddTail(c);
    }
    calls.clear();
    boxes.clear();
    return frame->SendMessage(WM_MOVE_PB_ITEMS, (WPARAM)&before, (LPARAM)&after);
  };
  // The rows follow the order of the checks: modem, card, room. Two contacts are requested, so no
  // free entry is refused outright with the capacity in the text, one free entry raises the
  // question whether to go on, and two fit without a question. Only the missing modem answers -1;
  // the other refusals answer -3.
  const struct {
    int modem, card, free, answer;
    LRESULT result;
    CString text;
    bool sent;
  } cases[] = {
      {0, 1, 10, IDYES, -1, Str(380), false},
      {1, 0, 10, IDYES, -3, Str(601), false},
      {1, 1, 0, IDYES, -3, Fmt(384, 250), false},
      {1, 1, 1, IDNO, -3, Str(497), false},
      {1, 1, 1, IDYES, 0, Str(497), true},
      {1, 1, 2, IDYES, 0, CString(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    CommonFlagAdapter().SetModemIsConnectedOrNot(c.modem);
    CommonFlagAdapter().SetUSIMIsInsertedOrNot(c.card);
    Room(250, c.free);
    questionAnswer = c.answer;
    EXPECT_EQ(request(true), c.result);
    EXPECT_EQ(boxes, c.text.IsEmpty() ? std::vector<CString>{} : std::vector<CString>{c.text});
    EXPECT_EQ(!calls.empty(), c.sent);
    // The view must be given the real free count, since with one free entry and two contacts the
    // request is still sent after Yes.
    if (c.sent) EXPECT_EQ(freeSeen, c.free);
    // Each way out, refusals included, must leave the window enabled, or the user could not go on
    // working.
    EXPECT_TRUE(frame->IsWindowEnabled());
  }
}

// The keyword "pc" finds Pc One and Pc Loose, whatever the case of the letters. A copy is a new
// contact and is appended, which makes three entries. A move changes an existing one, so its entry
// at the head is replaced in place and the count stays at three.
TEST_F(GroupsTest, MenuCopiesJoinTheSearchResultAndMovesReplaceTheirEntry) {
  Open();
  frame->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)(LPCTSTR)u"pc", 0);
  Pump();
  ASSERT_EQ(frame->SearchResult().GetCount(), 2);
  auto request = [&](bool copy) {
    CPhoneBookItemList before, after;
    CPhoneBookItem c = *DbContact(u"Pc One");
    before.AddTail(c);
    c.SetGroupIndex(2);
    c.SetCopy(copy);
    after.AddTail(c);
    frame->SendMessage(WM_MOVE_PB_ITEMS, (WPARAM)&before, (LPARAM)&after);
  };
  request(true);
  EXPECT_EQ(frame->SearchResult().GetCount(), 3);
  EXPECT_EQ(frame->SearchResult().GetTail().GetGroupIndex(), 2);
  request(false);
  EXPECT_EQ(frame->SearchResult().GetCount(), 3);
  EXPECT_EQ(frame->SearchResult().GetHead().GetGroupIndex(), 2);
  // The tree follows the move to the target group, although the search result was showing before.
  EXPECT_EQ(frame->TreePane().GetCurrentFolderId(), PB_GROUP_PC_ROOT + 2);
}

// The same PC contact can be dragged from several folders, so the room check must look at where
// the contact is stored and not at the folder it came from. Two targets and four sources give
// eight drops, each refused with 3 and without a request to the view.
TEST_F(GroupsTest, DropsOntoTheSimCheckRoomFromEveryFolderOfPcContacts) {
  Open();
  Room(250, 0);
  const struct {
    int source;
    LPCTSTR name;
  } pcSources[] = {{PB_GROUP_PC_ROOT, u"Pc One"},
                   {PB_GROUP_ALL, u"Pc One"},
                   {PB_GROUP_PC_ROOT + 1, u"Pc One"},
                   {PB_GROUP_PC_UNASSIGNED, u"Pc Loose"}};
  for (int target : {PB_GROUP_SIM_ROOT + 4, (int)PB_GROUP_SIM_UNASSIGNED}) {
    for (const auto& s : pcSources) {
      SCOPED_TRACE(testing::Message() << s.source << " -> " << target);
      EXPECT_EQ(Drop(s.source, {s.name}, target), 3);
      // Text 713 comes first and the full SIM is reported only after it, so the order of the two
      // boxes matters.
      EXPECT_EQ(boxes, (std::vector<CString>{Str(713), Fmt(384, 250)}));
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(DbContact(s.name)->GetStoragePosition(), STORAGE_POSITION_PC);
    }
  }
  // Contacts already on the SIM need no entry.
  EXPECT_EQ(Drop(PB_GROUP_SIM_UNASSIGNED, {u"Sim Loose"}, PB_GROUP_SIM_ROOT + 4), 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(713)});
  EXPECT_EQ(GroupOf(u"Sim Loose"), 4);

  // With room the drop goes through and the free count is the SIM's.
  Room(250, 5);
  EXPECT_EQ(Drop(PB_GROUP_ALL, {u"Pc One"}, PB_GROUP_SIM_ROOT + 4), 0);
  EXPECT_EQ(freeSeen, 5);
  EXPECT_EQ(DbContact(u"Pc One")->GetStoragePosition(), STORAGE_POSITION_USIM);
  EXPECT_EQ(frame->TreePane().GetCurrentFolderId(), PB_GROUP_SIM_ROOT + 4);

  // No modem, no card.
  CommonFlagAdapter().SetUSIMIsInsertedOrNot(0);
  // Text 713 is absent here: the card is checked before that box is shown.
  EXPECT_EQ(Drop(PB_GROUP_PC_UNASSIGNED, {u"Pc Loose"}, PB_GROUP_SIM_ROOT + 4), 3);
  EXPECT_EQ(boxes, std::vector<CString>{Str(601)});
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  // The card is still out as well, so the result 5 with text 133 shows that the modem is checked
  // ahead of the card.
  EXPECT_EQ(Drop(PB_GROUP_PC_UNASSIGNED, {u"Pc Loose"}, PB_GROUP_SIM_ROOT + 4), 5);
  EXPECT_EQ(boxes, std::vector<CString>{Str(133)});
  EXPECT_TRUE(calls.empty());
}

// Birthdays are written straight to the database before the window opens, so it loads contacts
// that already have them. The one dragged from a SIM group folder loses its birthday, 5/17
// becoming 0, while the loose one dragged from the SIM root keeps its month 6.
TEST_F(GroupsTest, DropsOntoThePcResetTheBirthdayOfSimGroupContacts) {
  CPhoneBookItem c = *DbContact(u"Sim One");
  CPhoneBookItem b = c;
  b.SetBirthDay(5, 17);
  CPhoneBookItemList was, now;
  was.AddTail(c);
  now.AddTail(b);
  engine->ReplacePhonebookItemList(was, now, 0);
  // Both lists are reused for the second contact. Left filled, they would send the first
  // replacement again.
  was.RemoveAll();
  now.RemoveAll();
  c = *DbContact(u"Sim Loose");
  b = c;
  b.SetBirthDay(6, 1);
  was.AddTail(c);
  now.AddTail(b);
  engine->ReplacePhonebookItemList(was, now, 0);
  engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  Open();
  EXPECT_EQ(Drop(PB_GROUP_SIM_ROOT + 4, {u"Sim One"}, PB_GROUP_PC_ROOT + 1), 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].GetBirthDayMonth(), 0u);
  EXPECT_EQ(sent[0].GetStoragePosition(), STORAGE_POSITION_PC);
  EXPECT_EQ(sent[0].GetGroupIndex(), 1);
  // A drop onto the PC shows no box, unlike the drops onto the SIM with their text 713.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Drop(PB_GROUP_SIM_ROOT, {u"Sim Loose"}, PB_GROUP_PC_UNASSIGNED), 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].GetBirthDayMonth(), 6u);

  // The main view's refusals are told.
  moveAnswer = 1;
  Drop(PB_GROUP_PC_ROOT, {u"Pc Loose"}, PB_GROUP_PC_ROOT + 1);
  EXPECT_EQ(boxes, std::vector<CString>{Str(252)});
  moveAnswer = 2;
  Drop(PB_GROUP_PC_ROOT, {u"Pc Loose"}, PB_GROUP_PC_ROOT + 2);
  EXPECT_EQ(boxes, std::vector<CString>{Str(253)});
}

TEST_F(GroupsTest, SimGroupsNeedTheModemAndRenamesReachTheView) {
  Open();
  CPBGroupItem g;
  g.SetGroupStoragePosition(STORAGE_POSITION_USIM);
  g.SetGroupIndex(5);
  g.SetGroupName(u"New");
  // Without the modem a SIM group is refused with -1 before the view hears of it. With the modem
  // the same group goes through as exactly one save request.
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  EXPECT_EQ(frame->SendMessage(WM_ADD_PB_GROUP, (WPARAM)&g, 0), -1);
  EXPECT_EQ(boxes, std::vector<CString>{Str(380)});
  EXPECT_TRUE(calls.empty());
  CommonFlagAdapter().SetModemIsConnectedOrNot(1);
  EXPECT_EQ(frame->SendMessage(WM_ADD_PB_GROUP, (WPARAM)&g, 0), 0);
  EXPECT_EQ(calls, std::vector<CString>{u"save group"});
  // A PC group needs no modem.
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  g.SetGroupStoragePosition(STORAGE_POSITION_PC);
  EXPECT_EQ(frame->SendMessage(WM_ADD_PB_GROUP, (WPARAM)&g, 0), 0);
}

}  // namespace
