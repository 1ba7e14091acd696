/*
 * Runs the phone book window against a real database in a fresh folder, with a fake main view in
 * place of the application's own. The window sends its requests to that view, which carries them
 * out on the engine, reloads the engine's lists and lets the window redraw from them. Tests first
 * add contacts and groups, then call Open, and afterwards act through the selection and typing
 * helpers. Dialogs and message boxes are answered by hooks that record their texts in boxes.
 */
#include "PhoneBookFixture.h"

#include <CommonFlagAdapter.h>
#include <tav/path.h>
#include <tav/user.h>

#include "BaseDialog.h"
#include "GlobalFunction.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "TestRoot.h"

#include <filesystem>

namespace pbtest {

// Plays the main view's part. Item and list pointers arrive in the message parameters and are used
// during the call. simGroups, storageInfo, saveAnswer and replaceAnswer let a test choose the
// outcome.
LRESULT FakeView::Answer(UINT msg, WPARAM w, LPARAM l) {
  auto refresh = [&] {
    // The engine's list is reloaded first because the frame redraws from that same list. Before
    // Open there is no frame and only the reload happens.
    engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
    if (frame && frame->GetSafeHwnd()) frame->RefreshAllItems();
  };
  switch (msg) {
    case WM_GET_STORAGE_INFO: return l == 3 ? simGroups : storageInfo;
    case WM_SAVE_ITEM: {
      if (saveAnswer == -1 || l != ITEM_TYPE_PHONEBOOK) return -1;
      CPhoneBookItem item = *reinterpret_cast<CPhoneBookItem*>(w);
      if (!engine->InsertNewPhonebookItem(item)) return -1;
      refresh();
      return 0;
    }
    // -1 refuses and leaves the database alone. -2 stores the contacts with their e-mail addresses
    // emptied and returns -2. Other values store the list as it came.
    case WM_REPLACE_PB_ITEM_LIST: {
      if (replaceAnswer == -1) return -1;
      auto* before = reinterpret_cast<CPhoneBookItemList*>(w);
      CPhoneBookItemList after;
      for (POSITION p = reinterpret_cast<CPhoneBookItemList*>(l)->GetHeadPosition(); p;) {
        // Works on a copy, so emptying the address does not alter the sender's list.
        CPhoneBookItem c = reinterpret_cast<CPhoneBookItemList*>(l)->GetNext(p);
        if (replaceAnswer == -2) c.SetEmail(u"");
        after.AddTail(c);
      }
      engine->ReplacePhonebookItemList(*before, after, 0);
      refresh();
      return replaceAnswer;
    }
    case WM_DELETE_ITEMS: {
      ++deleteCalls;
      engine->RemovePhoneBookItemList(*reinterpret_cast<CPhoneBookItemList*>(w));
      refresh();
      return 0;
    }
    default: return 0;
  }
}

// A fatal assertion cannot be used in a constructor, so the result is kept and checked in SetUp.
PhoneBookTest::PhoneBookTest() { loaded = resources.Load(); }

void PhoneBookTest::SetUp() {
  ASSERT_TRUE(loaded) << "Resource.dll of the build is missing";
  CBaseDialog::SetFadeSleep([](DWORD) {});
  AnswerBoxes();
  tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT type) -> int {
    boxes.push_back(CString(text));
    // The low four bits of type hold the button set. Yes/No questions get questionAnswer, other
    // boxes OK.
    return (type & 0xF) == MB_YESNO ? questionAnswer : IDOK;
  });
  CommonFlagAdapter().SetModemIsConnectedOrNot(1);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The folder is named after suite and test, so no two tests share a database.
  const std::string dir = tavtest::FreshDir(std::string(info->test_suite_name()) + "_" + info->name());
  engine = std::make_unique<CSQLEngine>();
  ASSERT_TRUE(engine->OpenDataBase(CString(tav::SystemPath(dir + "/CoreData.db").c_str())));
  view.engine = engine.get();
  view.answer = [this](UINT m, WPARAM w, LPARAM l) { return view.Answer(m, w, l); };
  ASSERT_TRUE(view.Make(0, 0, 200, 100, u"main view"));
  app.m_pMainWnd = &view;
}

// The windows go before the engine, because the frame holds pointers to the engine's lists. The
// hooks are taken out as well, since they capture this fixture.
void PhoneBookTest::TearDown() {
  if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
  frame = nullptr;
  app.m_pMainWnd = nullptr;
  if (view.GetSafeHwnd()) view.DestroyWindow();
  if (engine) engine->CloseDataBase();
  engine.reset();
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  tav::SetModalDialogHook(nullptr);
  tav::SetMessageBoxHook(nullptr);
  CBaseDialog::SetFadeSleep(nullptr);
}

// Reloads the engine's list but does not redraw an open frame, so contacts are best added before
// Open.
void PhoneBookTest::AddContact(_STORAGE_POSITION storage, int group, LPCTSTR name, LPCTSTR cell, LPCTSTR mail) {
  CPhoneBookItem c;
  c.SetStoragePosition(storage);
  c.SetGroupIndex(group);
  c.SetName(name);
  c.SetCellPhoneNumber(cell);
  c.SetEmail(mail);
  c.SetBirthDay(0, 0);
  if (storage == STORAGE_POSITION_USIM) c.SetUSIMIndex(DbContacts() + 1);
  ASSERT_TRUE(engine->InsertNewPhonebookItem(c));
  engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
}

void PhoneBookTest::AddGroup(_STORAGE_POSITION storage, int number, LPCTSTR name) {
  CPBGroupItem g;
  g.SetGroupStoragePosition(storage);
  g.SetGroupIndex(number);
  g.SetGroupName(name);
  ASSERT_TRUE(engine->InsertNewPBGroupItem(g));
  engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
}

// The frame gets the engine's lists before it is told the modem status and shown, so its first
// drawing already finds the data.
void PhoneBookTest::Open() {
  frame = new CContactrixFrame(&view);
  view.frame = frame;
  ASSERT_TRUE(frame->Create(CContactrixFrame::IDD, CWnd::FromHandle(::GetDesktopWindow())));
  frame->SetAllXMLMessageListPointer(engine->GetCurrentMessageItemList());
  frame->SetAllXMLPhoneBookListPointer(engine->GetCurrentPhoneBookItemList());
  frame->SetAllXMLPBGroupListPointer(engine->GetCurrentPBGroupItemList());
  frame->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  PumpFor(650);
}

void PhoneBookTest::PumpFor(DWORD ms) {
  const DWORD start = ::GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it yields
  // 32 ms.
  tav::PumpMessagesUntil([&] { return ::GetTickCount() - start >= ms; }, ms + 50);
}

void PhoneBookTest::Pump() { tav::PumpPendingMessages(); }

// OK is posted and not sent, so the box handles it after the hook has returned. Other dialogs stay
// open for the test to deal with.
void PhoneBookTest::AnswerBoxes() {
  tav::SetModalDialogHook([this](HWND d) {
    if (auto* box = dynamic_cast<CMessageBoxDialog*>(CWnd::FromHandlePermanent(d))) {
      boxes.push_back(box->GetMessageW());
      ::PostMessageW(d, WM_COMMAND, IDOK, 0);
    }
  });
}

CString PhoneBookTest::Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// Clears the old selection first, so exactly the given rows end up selected, then pumps so that
// posted reactions have run.
void PhoneBookTest::SelectRows(std::initializer_list<int> rows) {
  CPhoneBookListControl& list = frame->ListPane().List();
  list.SetAllItemsUnSelected();
  for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  Pump();
}

std::vector<CString> PhoneBookTest::ListedNames() {
  std::vector<CString> out;
  CPhoneBookListControl& list = frame->ListPane().List();
  for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, 0));
  return out;
}

void PhoneBookTest::SelectFolder(int id) {
  frame->TreePane().Tree().SetItemSelected((DWORD)id);
  Pump();
}

void PhoneBookTest::Type(UINT id, LPCTSTR text) {
  if (CWnd* w = Pane(id)) w->SetWindowText(text);
}

CString PhoneBookTest::FirstTitle() {
  CString t;
  frame->FirstButton().GetMainTitle(t);
  return t;
}

CString PhoneBookTest::SecondTitle() {
  CString t;
  frame->SecondButton().GetMainTitle(t);
  return t;
}

// Compares the whole name with regard to case and returns the first match, or null. The pointer
// leads into the engine's list, so it must not be kept beyond that entry's life.
const CPhoneBookItem* PhoneBookTest::DbContact(LPCTSTR name) {
  CPhoneBookItemList* list = engine->GetCurrentPhoneBookItemList();
  for (POSITION p = list->GetHeadPosition(); p;) {
    const CPhoneBookItem& c = list->GetNext(p);
    if (CString(c.GetName()) == name) return &c;
  }
  return nullptr;
}

}  // namespace pbtest
