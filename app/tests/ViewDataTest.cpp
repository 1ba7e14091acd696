// The main view's answers to the data requests of the windows, against the
// database engine on a fresh file: what each request stores, removes or
// renames, what it answers, and the refusals.
#include <gtest/gtest.h>

#include <afxole.h>

#include <string>
#include <vector>

#include "DashpointView.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "SQLEngine.h"
#include "BaseDialog.h"
#include "CommonFlagAdapter.h"
#include "ConvoviewFrame.h"
#include "SendSMSProgressDialog.h"
#include "RoutelayAdapter.h"
#include "ContactrixCsv.h"
#include "ShippedResources.h"
#include "TestRoot.h"
#include "tav/path.h"
#include "tav/user.h"

namespace {

// The main frame as far as the view asks it: the SIM's group entries.
class FrameStandIn : public CWnd {
 public:
  // Packed answer of the frame: the high word is the number of free SIM group entries, the low
  // word the number of all entries. (2 << 16) | 5 means 2 free of 5; the default 0 means no room.
  LRESULT storageInfo = 0;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_GET_STORAGE_INFO) return storageInfo;
    return CWnd::WindowProc(m, w, l);
  }
};

// A chat window that records what it is given.
class ChatStandIn : public CWnd {
 public:
  std::vector<CString> got;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_CHAT_MESSAGE_RECEIVED) {
      got.push_back(reinterpret_cast<CMessageItem*>(w)->GetMainMessage());
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

CString Numbered(LPCTSTR prefix, int i) {
  CString s;
  s.Format(_T("%s%d"), prefix, i);
  return s;
}

// Works both as a direct call for a dialog's own title and as the EnumChildWindows callback for
// its controls, since the enumeration leaves out the dialog itself. l is the address of the
// CString that grows by each text and a bar; a text longer than 511 characters is cut. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectText(HWND w, LPARAM l) {
  WCHAR buf[512];
  GetWindowTextW(w, buf, 512);
  *reinterpret_cast<CString*>(l) += CString(buf) + _T("|");
  return TRUE;
}

// Gives each test its own database, frame and view. Tests send requests to the view as windows
// would, then read the result from the engine's current lists, with a refresh first where the
// stored rows matter. Message boxes are answered by the hook, and their texts end up in boxes.
class ViewData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(res_.Load()) << "the build's Resource.dll is missing";
    // Without an answer a message box would hold the test in its modal loop. The texts are
    // collected first; then OK is posted rather than sent, so that the box handles it in its own
    // loop after this hook has returned.
    tav::SetModalDialogHook([this](HWND d) {
      CString text;
      CollectText(d, (LPARAM)&text);
      EnumChildWindows(d, CollectText, (LPARAM)&text);
      boxes.push_back(text);
      PostMessageW(d, WM_COMMAND, IDOK, 0);
    });
    engine = std::make_unique<CSQLEngine>();
    // The folder is named after the running test, so no test sees the rows another one stored.
    std::string dir = tavtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(engine->OpenDataBase(CString(tav::SystemPath(dir + "/CoreData.db").c_str())));
    // Loads the current list of each kind. 4 is left out because it is no kind of item; the first
    // test sends it as an unknown one.
    for (int kind : {0, 1, 2, 3, 5, 6}) engine->RefreshCurrentItemList(kind);
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 257, 327, nullptr, nullptr));
    AfxGetApp()->m_pMainWnd = &frame;
    // Made with new and never deleted here: the view deletes itself when its window is destroyed.
    view = new CDashpointView;
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &frame, AFX_IDW_PANE_FIRST,
                             nullptr));
  }
  void TearDown() override {
    // The view goes first, while the main frame and the engine are still there. It is null when
    // SetUp stopped at an earlier assertion, since TearDown runs then too.
    if (view) view->DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    frame.DestroyWindow();
    engine.reset();
    tav::SetModalDialogHook(nullptr);
    // The flag is not kept in the adapter object, as this temporary one shows, so a SIM set as
    // inserted by one test would still be there for the next.
    CommonFlagAdapter().SetUSIMIsInsertedOrNot(0);
  }
  // SendMessage returns only after the view has handled the request, so callers can pass addresses
  // of local items and check the lists right afterwards.
  LRESULT Send(UINT message, WPARAM w, LPARAM l) { return view->SendMessage(message, w, l); }
  // Copies an engine list in its order, so the result stays usable when the list is refreshed or
  // changed. GetNext moves pos on and makes it null after the tail, and an empty list gives an
  // empty vector.
  template <class T>
  static std::vector<T> Items(CList<T, T&>* list) {
    std::vector<T> out;
    for (POSITION pos = list->GetHeadPosition(); pos;) out.push_back(list->GetNext(pos));
    return out;
  }
  // Reloads the list before copying it, so the result is what the database holds and not what a
  // test has just put into the list in memory.
  std::vector<CString> Spam(int kind) {
    engine->RefreshCurrentItemList(kind);
    return Items(kind == 5 ? engine->GetCurrentSpamNumberItemList() : engine->GetCurrentSpamSentenceItemList());
  }
  CPBGroupItem Group(int index, LPCTSTR name, _STORAGE_POSITION storage) {
    CPBGroupItem g;
    g.SetGroupIndex(index);
    g.SetGroupName(name);
    g.SetGroupStoragePosition(storage);
    return g;
  }
  // Sends one record of an import, given as pairs of field number and text. The tests use 0 for
  // the name, 1 for the group, 2 for the cell number, 3 for another number, 7 for the e-mail
  // address and 8 for the birthday as month#day. The answer is 0 for a stored contact, 1 for one
  // without a name or usable number and 2 for one equal to a stored contact.
  LRESULT Import(std::vector<std::pair<int, CString>> fields) {
    CList<_PBITEM_PROCESSED_BY_MAPPING, _PBITEM_PROCESSED_BY_MAPPING&> record;
    for (auto& [n, v] : fields) {
      _PBITEM_PROCESSED_BY_MAPPING f;
      f.nField = n;
      f.strValue = v;
      record.AddTail(f);
    }
    return Send(WM_IMPORT_PB_RECORD, (WPARAM)&record, 0);
  }

  tavtest::ShippedResources res_;
  std::unique_ptr<CSQLEngine> engine;
  FrameStandIn frame;
  CDashpointView* view = nullptr;
  // One entry for each message box shown since the test began: its title and the texts of its
  // controls, with a bar after each.
  std::vector<CString> boxes;
};

TEST_F(ViewData, SavingItemsOfEachKind) {
  CMessageItem message;
  message.SetSendOrReceivedPhoneNumber(_T("+4917012345678"));
  message.SetMainMessage(_T("stored"));
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&message, ITEM_TYPE_MESSAGE), 0);
  ASSERT_EQ(engine->GetCurrentMessageItemList()->GetCount(), 1);
  EXPECT_EQ(CString(engine->GetCurrentMessageItemList()->GetHead().GetMainMessage()), _T("stored"));

  CPhoneBookItem contact;
  contact.SetName(_T("Anna"));
  contact.SetCellPhoneNumber(_T("+4917011111111"));
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&contact, ITEM_TYPE_PHONEBOOK), 0);
  EXPECT_EQ(engine->GetCurrentPhoneBookItemList()->GetCount(), 1);

  CMsgGroupItem folder;
  folder.SetGroupIndex(1);
  folder.SetGroupName(_T("Work"));
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&folder, ITEM_TYPE_MSG_GROUP), 0);
  // The message and contact lists above show the new item without a refresh; the folder list is
  // loaded again before it is counted.
  engine->RefreshCurrentItemList(ITEM_TYPE_MSG_GROUP);
  EXPECT_EQ(engine->GetCurrentMsgGroupItemList()->GetCount(), 1);

  // Null items are refused, unknown kinds ignored.
  for (int kind : {0, 1, 2, 3}) EXPECT_EQ(Send(WM_SAVE_ITEM, 0, kind), -1) << kind;
  // A valid message goes with the unknown kinds, so the 0 is the answer to the kind and not to a
  // null item. The count below proves that the message was not filed a second time.
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&message, 4), 0);
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&message, 7), 0);
  EXPECT_EQ(engine->GetCurrentMessageItemList()->GetCount(), 1);
}

// The item pointer picks the mode: a list is added to the stored entries, while null makes the
// engine's current list the whole new content.
TEST_F(ViewData, SpamListsAddFromAListOrRewriteFromTheCurrentOne) {
  for (int kind : {ITEM_TYPE_SPAM_NUMBER, ITEM_TYPE_SPAM_SENTENCE}) {
    SCOPED_TRACE(kind);
    CSpamItemList list;
    CString a = _T("0170111"), b = _T("0170222");
    list.AddTail(a);
    list.AddTail(b);
    EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&list, kind), 0);
    EXPECT_EQ(Spam(kind), (std::vector<CString>{a, b}));
    EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&list, kind), 0);
    EXPECT_EQ(Spam(kind).size(), 4u);  // added to those stored
    // The editors rewrote the current list: it replaces the stored one.
    CSpamItemList* current = kind == 5 ? engine->GetCurrentSpamNumberItemList() : engine->GetCurrentSpamSentenceItemList();
    // Changes only the list in memory; the four stored entries remain until the request with null
    // below. The pointer is used again after Spam() has refreshed the list, so the test relies on
    // the engine refilling the same list object.
    current->RemoveAll();
    current->AddTail(a);
    EXPECT_EQ(Send(WM_SAVE_ITEM, 0, kind), 0);
    EXPECT_EQ(Spam(kind), (std::vector<CString>{a}));
    current->RemoveAll();
    // An empty current list is a valid rewrite that removes the last stored entry; it is not taken
    // for a missing argument.
    EXPECT_EQ(Send(WM_SAVE_ITEM, 0, kind), 0);
    EXPECT_TRUE(Spam(kind).empty());
  }
}

// The two storages have separate limits: a SIM group needs an inserted SIM and a free entry
// reported by the frame, a PC group needs fewer than 50 groups on the PC. Each refusal answers -1
// and shows one box, so boxes grows by one per refusal.
TEST_F(ViewData, ContactGroupsAreRefusedWithoutRoom) {
  CommonFlagAdapter flags;
  CPBGroupItem sim = Group(1, _T("Family"), STORAGE_POSITION_USIM);
  flags.SetUSIMIsInsertedOrNot(0);
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&sim, ITEM_TYPE_PB_GROUP), -1);
  ASSERT_EQ(boxes.size(), 1u);
  // Looks for the text anywhere in the entry, because the entry also holds the title and the other
  // controls of the box.
  EXPECT_GE(boxes[0].Find(CGlobalFunction::GetStringFromResource(601)), 0);

  flags.SetUSIMIsInsertedOrNot(1);
  frame.storageInfo = (0 << 16) | 5;  // no free entry of 5
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&sim, ITEM_TYPE_PB_GROUP), -1);
  ASSERT_EQ(boxes.size(), 2u);
  CString full;
  // The number in the text is the total from the low word, 5, and not the free count, which is 0
  // here.
  full.Format(CGlobalFunction::GetStringFromResource(388), 5);
  EXPECT_GE(boxes[1].Find(full), 0);
  frame.storageInfo = (2 << 16) | 5;
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&sim, ITEM_TYPE_PB_GROUP), 0);
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 1);

  // All 50 fit although a SIM group is already stored: SIM groups do not count towards the limit
  // of the PC.
  for (int i = 1; i <= 50; ++i) {
    CPBGroupItem pc = Group(i, Numbered(_T("G"), i), STORAGE_POSITION_PC);
    EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&pc, ITEM_TYPE_PB_GROUP), 0) << i;
  }
  CPBGroupItem extra = Group(51, _T("One too many"), STORAGE_POSITION_PC);
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&extra, ITEM_TYPE_PB_GROUP), -1);
  CString pcFull;
  pcFull.Format(CGlobalFunction::GetStringFromResource(387), 50);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_GE(boxes[2].Find(pcFull), 0);
  // 1 SIM group and 50 PC groups; the refused one has left nothing behind.
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 51);
  // A group that names neither the SIM nor the PC is answered with 0 like a saved one, but it is
  // not stored: the count stays at 51.
  CPBGroupItem nowhere = Group(3, _T("Nowhere"), STORAGE_POSITION_ALL);
  EXPECT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&nowhere, ITEM_TYPE_PB_GROUP), 0);
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 51);
}

TEST_F(ViewData, DeletingReplacingAndRenaming) {
  CMessageItem m1, m2;
  m1.SetSendOrReceivedPhoneNumber(_T("+491"));
  m1.SetMainMessage(_T("one"));
  m2.SetSendOrReceivedPhoneNumber(_T("+492"));
  m2.SetMainMessage(_T("two"));
  ASSERT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&m1, 0), 0);
  ASSERT_EQ(Send(WM_SAVE_ITEM, (WPARAM)&m2, 0), 0);
  // A copy, taken from the list and not from m1, so it carries whatever the engine set when it
  // stored the message. It then names the message to be replaced.
  CMessageItem stored = engine->GetCurrentMessageItemList()->GetHead();
  CMessageItem edited = stored;
  edited.SetMainMessage(_T("one, edited"));
  EXPECT_EQ(Send(WM_REPLACE_MESSAGE_ITEM, (WPARAM)&stored, (LPARAM)&edited), 0);
  EXPECT_EQ(CString(engine->GetCurrentMessageItemList()->GetHead().GetMainMessage()), _T("one, edited"));
  // Either argument being null is enough for a refusal. The same message serves as the other
  // argument of all four requests, so the view must test both pointers before it reads one as the
  // type that the request expects.
  for (UINT m : {WM_REPLACE_MESSAGE_ITEM, WM_REPLACE_MESSAGE_LIST, WM_REPLACE_PB_ITEM_LIST, WM_REPLACE_GROUP_PB_ITEMS}) {
    EXPECT_EQ(Send(m, 0, (LPARAM)&edited), -1) << m;
    EXPECT_EQ(Send(m, (WPARAM)&edited, 0), -1) << m;
  }
  CMessageItemList gone;
  gone.AddTail(engine->GetCurrentMessageItemList()->GetTail());
  EXPECT_EQ(Send(WM_DELETE_ITEMS, (WPARAM)&gone, 0), 0);
  ASSERT_EQ(engine->GetCurrentMessageItemList()->GetCount(), 1);
  // Unlike a save, a delete without items is answered with 0, and so is one of an unknown kind.
  EXPECT_EQ(Send(WM_DELETE_ITEMS, 0, 0), 0);
  EXPECT_EQ(Send(WM_DELETE_ITEMS, (WPARAM)&gone, 9), 0);

  // Folder ids are the group index + 12; group ids index + 1 (SIM) or + 10000 (PC).
  CMsgGroupItem folder;
  folder.SetGroupIndex(3);
  folder.SetGroupName(_T("Old"));
  Send(WM_SAVE_ITEM, (WPARAM)&folder, ITEM_TYPE_MSG_GROUP);
  engine->RefreshCurrentItemList(ITEM_TYPE_MSG_GROUP);
  // The folder has index 3, so its id is 3 + 12 = 15.
  EXPECT_EQ(Send(WM_RENAME_MESSAGE_GROUP, 15, (LPARAM)_T("Renamed")), 0);
  EXPECT_EQ(CString(engine->GetCurrentMsgGroupItemList()->GetHead().GetGroupName()), _T("Renamed"));
  // Both settings are needed before the SIM group is saved: without an inserted SIM or a free
  // entry the view would refuse it.
  CommonFlagAdapter().SetUSIMIsInsertedOrNot(1);
  frame.storageInfo = (3 << 16) | 5;
  // Both groups ask for index 0, so only the ranges of the ids tell them apart when they are
  // renamed.
  CPBGroupItem sim = Group(0, _T("SIM zero"), STORAGE_POSITION_USIM), pc = Group(0, _T("PC zero"), STORAGE_POSITION_PC);
  Send(WM_SAVE_ITEM, (WPARAM)&sim, ITEM_TYPE_PB_GROUP);
  Send(WM_SAVE_ITEM, (WPARAM)&pc, ITEM_TYPE_PB_GROUP);
  engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
  // The engine gives a SIM group its slot; its id follows the slot.
  const int simIndex = engine->GetCurrentPBGroupItemList()->GetHead().GetGroupIndex();
  EXPECT_EQ(Send(WM_RENAME_PB_GROUP, simIndex + 1, (LPARAM)_T("SIM renamed")), 0);
  // PC index 0 gives the id 0 + 10000.
  EXPECT_EQ(Send(WM_RENAME_PB_GROUP, 10000, (LPARAM)_T("PC renamed")), 0);
  std::vector<CString> names;
  // Read without a refresh: a rename has to reach the current list as well. The SIM group comes
  // first, which the use of GetHead above relies on.
  for (auto& g : Items(engine->GetCurrentPBGroupItemList())) names.push_back(g.GetGroupName());
  EXPECT_EQ(names, (std::vector<CString>{_T("SIM renamed"), _T("PC renamed")}));
  // A rename without a match is refused and changes nothing.
  EXPECT_EQ(Send(WM_RENAME_MESSAGE_GROUP, 99, (LPARAM)_T("Ghost")), -1);
  // 10042 would be the PC group with index 42, and 99 above the folder with index 87; neither
  // exists.
  EXPECT_EQ(Send(WM_RENAME_PB_GROUP, 10042, (LPARAM)_T("Ghost")), -1);
  EXPECT_EQ(engine->GetCurrentMsgGroupItemList()->GetCount(), 1);
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 2);
  for (auto& g : Items(engine->GetCurrentPBGroupItemList())) EXPECT_NE(CString(g.GetGroupName()), _T("Ghost"));

  // The tail is the PC group. Kind 3 takes a pointer to a single group, whereas kind 0 above takes
  // a list of messages.
  CPBGroupItem doomed = engine->GetCurrentPBGroupItemList()->GetTail();
  EXPECT_EQ(Send(WM_DELETE_ITEMS, (WPARAM)&doomed, 3), 0);
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 1);
}

TEST_F(ViewData, ImportedContactsAreMergedOrLeftOut) {
  const CString unassigned = CGlobalFunction::GetStringFromResource(433);
  // Left out: no name, no usable number, an equal contact.
  EXPECT_EQ(Import({{0, _T("   ")}, {2, _T("0170123")}}), 1);
  EXPECT_EQ(Import({{0, _T("Bob")}, {2, _T("call me")}, {3, _T("n/a")}}), 1);
  // The # at the start of the number is stored as +, as the check of the cell number below shows.
  // The birthday 2#29 is month 2, day 29, so a leap day is accepted without a year.
  EXPECT_EQ(Import({{0, _T("Carl")}, {1, _T("Friends")}, {2, _T("#49170555")}, {7, _T("c@x.org")}, {8, _T("2#29")}}), 0);
  // Name and e-mail address are compared without regard to case, and the missing group and
  // birthday do not make the contact a different one.
  EXPECT_EQ(Import({{0, _T("carl")}, {2, _T("+49170555")}, {7, _T("C@X.ORG")}, {9, _T("  ")}}), 2);
  engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  auto contacts = Items(engine->GetCurrentPhoneBookItemList());
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(CString(contacts[0].GetCellPhoneNumber()), _T("+49170555"));
  EXPECT_EQ(contacts[0].GetStoragePosition(), STORAGE_POSITION_PC);
  auto groups = Items(engine->GetCurrentPBGroupItemList());
  ASSERT_EQ(groups.size(), 1u);
  // The import made the group Friends itself and gave the contact its index.
  EXPECT_EQ(contacts[0].GetGroupIndex(), groups[0].GetGroupIndex());

  // A group differing in case is joined; the unassigned name and blanks give -2.
  EXPECT_EQ(Import({{0, _T("Dora")}, {1, _T("FRIENDS")}, {2, _T("0170666")}, {8, _T("13#1")}}), 0);
  EXPECT_EQ(Import({{0, _T("Emil")}, {1, unassigned}, {2, _T("0170777")}, {8, _T("1#32")}}), 0);
  EXPECT_EQ(Import({{0, _T("Fritz")}, {1, _T("  ")}, {2, _T("0170888")}}), 0);
  engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 1);
  for (auto& c : Items(engine->GetCurrentPhoneBookItemList())) {
    CString name = c.GetName();
    if (name == _T("Dora")) EXPECT_EQ(c.GetGroupIndex(), groups[0].GetGroupIndex());
    if (name == _T("Emil") || name == _T("Fritz")) EXPECT_EQ(c.GetGroupIndex(), -2) << (const char*)CStringA(name);
    // Month and day in one number: 2 * 100 + 29 = 229. Swapped parts would give 2902.
    if (name == _T("Carl")) EXPECT_EQ(c.GetBirthDayMonth() * 100 + c.GetBirthDayDay(), 229u);
    if (name == _T("Dora") || name == _T("Emil")) EXPECT_EQ(c.GetBirthDayMonth() + c.GetBirthDayDay(), 0u);
  }

  // A record left out takes the group it made with it.
  EXPECT_EQ(Import({{0, _T("Gustav")}, {1, _T("Brand new")}, {2, _T("no digits")}}), 1);
  // The group plays no part in the comparison: carl in a new group still equals Carl in Friends.
  EXPECT_EQ(Import({{0, _T("carl")}, {1, _T("Another new")}, {2, _T("+49170555")}, {7, _T("c@x.org")}}), 2);
  engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 1);

  // With 50 groups on the PC a new group name gives the unassigned group.
  for (int i = 2; i <= 50; ++i) {
    // Friends is already there, so the loop starts at 2 and adds 49 groups, with the indexes 102
    // to 150, to reach exactly 50.
    CPBGroupItem g = Group(100 + i, Numbered(_T("P"), i), STORAGE_POSITION_PC);
    Send(WM_SAVE_ITEM, (WPARAM)&g, ITEM_TYPE_PB_GROUP);
  }
  engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
  ASSERT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 50);
  // The full group list does not cost the contact: it is stored, and only its group is given up.
  EXPECT_EQ(Import({{0, _T("Hanna")}, {1, _T("Fifty-first")}, {2, _T("0170999")}}), 0);
  engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
  EXPECT_EQ(engine->GetCurrentPBGroupItemList()->GetCount(), 50);
  // Hanna was added last and is therefore the tail.
  EXPECT_EQ(engine->GetCurrentPhoneBookItemList()->GetTail().GetGroupIndex(), -2);
}

// The view answers 1 when a chat window took the message and 0 when none did. The cases change one
// condition at a time: no window, a matching visible one, the same one hidden, and a visible one
// of another party.
TEST_F(ViewData, IncomingMessagesGoToTheVisibleChatOfTheirSenderOnly) {
  // Makes the waits of the dialogs' fades return at once; the default is put back below, after the
  // browsers are closed.
  CBaseDialog::SetFadeSleep([](DWORD) {});
  CMessageItem message;
  message.SetSendOrReceivedPhoneNumber(_T("+4917012345678"));
  message.SetMainMessage(_T("hello chat"));
  EXPECT_EQ(Send(WM_VIEW_CHAT_MESSAGE, (WPARAM)&message, 0), 0);  // no chat window
  RoutelayAdapter facade;
  facade.SetModemIsConnectedOrNot(0);
  facade.SetUSIMIsInsertedOrNot(1);
  // The chat is opened with the national form of the sender's number, 0 in place of +49, so a
  // plain comparison of the texts would not find it.
  Send(WM_START_DATA_CHATTING, (WPARAM)u"Anna", (LPARAM)u"017012345678");
  auto* chat = dynamic_cast<CConvoviewFrame*>(view->GetChatWindow());
  ASSERT_TRUE(chat);
  EXPECT_EQ(Send(WM_VIEW_CHAT_MESSAGE, (WPARAM)&message, 0), 1);  // the same party in national form
  chat->ShowWindow(SW_HIDE);
  EXPECT_EQ(Send(WM_VIEW_CHAT_MESSAGE, (WPARAM)&message, 0), 0);
  CMessageItem other = message;
  other.SetSendOrReceivedPhoneNumber(_T("+4917099999999"));
  // Shown again, so that the refusal below can come only from the different sender and not from a
  // hidden window.
  chat->ShowWindow(SW_SHOW);
  EXPECT_EQ(Send(WM_VIEW_CHAT_MESSAGE, (WPARAM)&other, 0), 0);  // another sender
  view->CloseAllBrowsers();
  CBaseDialog::SetFadeSleep(nullptr);
  // A pop-up click outside the list opens nothing.
  EXPECT_EQ(Send(WM_VIEW_POPUP_CLICKED, 5, 0), 0);
  // As an unsigned WPARAM, -1 is the largest value, so it has to be turned down like 5, whether it
  // is read as signed or not.
  EXPECT_EQ(Send(WM_VIEW_POPUP_CLICKED, (WPARAM)-1, 0), 0);
}

// The first argument steers the run: 0 starts one, 2 brings a new text and 1 ends it. The box and
// the sending flag are checked separately, because a run can set the flag without having a box.
TEST_F(ViewData, TheSendingBoxFollowsTheRunAndTheSendingFlag) {
  CommonFlagAdapter flags;
  auto record = [&](LPCTSTR text) {
    // Made on the heap and handed over with the request; the test neither frees it nor reads it
    // afterwards.
    auto* r = new SMS_SEND_PROGRESS_RECORD;
    r->pWnd = &frame;
    r->strText = text;
    return (LPARAM)r;
  };
  EXPECT_EQ(Send(WM_SMS_SEND_PROGRESS, 0, record(_T("Sending 1 of 2"))), 0);
  EXPECT_EQ(flags.IsMessageToBeSendingNow(), 1);
  auto* box = dynamic_cast<CSendSMSProgressDialog*>(view->GetSendProgressBox());
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->IsWindowVisible());
  EXPECT_EQ(box->GetMainMessage(), CString(_T("Sending 1 of 2")));
  Send(WM_SMS_SEND_PROGRESS, 2, record(_T("Sending 2 of 2")));
  // Read through the pointer taken before the request: progress changes the text of the open box
  // and does not make a new one.
  EXPECT_EQ(box->GetMainMessage(), CString(_T("Sending 2 of 2")));
  // A new run replaces the box; the end takes it away and clears the flag.
  Send(WM_SMS_SEND_PROGRESS, 0, record(_T("Again")));
  ASSERT_TRUE(view->GetSendProgressBox());
  // Asks the view for the box again, because the new run has replaced the one that box points to.
  EXPECT_EQ(dynamic_cast<CSendSMSProgressDialog*>(view->GetSendProgressBox())->GetMainMessage(), CString(_T("Again")));
  // The end of a run carries no record, so the second argument is 0.
  Send(WM_SMS_SEND_PROGRESS, 1, 0);
  EXPECT_EQ(view->GetSendProgressBox(), nullptr);
  EXPECT_EQ(flags.IsMessageToBeSendingNow(), 0);
  // A run without a text shows no box but sets the flag; a cancel clears it.
  Send(WM_SMS_SEND_PROGRESS, 0, record(_T("")));
  EXPECT_EQ(view->GetSendProgressBox(), nullptr);
  EXPECT_EQ(flags.IsMessageToBeSendingNow(), 1);
  // There is no box to close here, yet the flag must still fall; otherwise the program would go on
  // taking a message as being sent.
  Send(WM_SENDING_SMS_CANCELED, 0, 1);
  EXPECT_EQ(flags.IsMessageToBeSendingNow(), 0);
}

}  // namespace
