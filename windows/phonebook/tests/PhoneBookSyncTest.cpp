// The contact synchronisation started from the phone-book window: its tool
// bar's sync command opens the sync dialog modally, a run from an address
// book kept in memory stores its contacts through the main window, and the
// window shows them when the dialog has closed.
#include <tav/outlook.h>
#include <tav/path.h>
#include <tav/user.h>

#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "OLUtil.h"
#include "OutlookSyncProcDlg.h"
#include "PhoneBookFixture.h"

#include <algorithm>
#include <filesystem>

namespace {

using pbtest::PhoneBookTest;

class PhoneBookSyncTest : public PhoneBookTest {
 protected:
  void SetUp() override {
    PhoneBookTest::SetUp();
    books = std::make_shared<outlook::MemoryBackend>();
    books->Add(u"p", u"On This Computer", u"Personal");
    outlook::Application::SetBackendFactory([this](std::string*) { return books; });
    // The view is also the main window here: it stores what the run hands
    // over, as the main frame does, and reloads on the window's notice.
    view.answer = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_SAVE_OUTLOOK_CONTACTS) {
        if (w) engine->SavePhoneBookItemListFromOutlook(*reinterpret_cast<CPhoneBookItemList*>(w));
        engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
        return 0;
      }
      if (m == WM_OUTLOOK_PB_INSERTED) {
        engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
        if (frame && frame->GetSafeHwnd()) frame->RefreshAllItems();
        return 0;
      }
      return view.Answer(m, w, l);
    };
  }
  void TearDown() override {
    outlook::Application::SetBackendFactory(nullptr);
    std::error_code ec;
    std::filesystem::remove(tav::NativePath(COLUtil::GetStateFilePath().str()), ec);
    PhoneBookTest::TearDown();
  }
  void AddOL(const char16_t* name, const char16_t* mobile) {
    outlook::ContactData d;
    d.fileAs = d.firstName = name;
    d.mobile = mobile;
    books->Save(u"p", d);
  }
  std::shared_ptr<outlook::MemoryBackend> books;
};

TEST_F(PhoneBookSyncTest, TheSyncCommandRunsTheDialogModallyAndTheWindowShowsTheImportedContacts) {
  AddContact(STORAGE_POSITION_PC, -2, u"Anna Berg", u"+4917011111");
  AddOL(u"Γιώργος", u"+30 210-1234567");
  AddOL(u"王小明", u"13800138000");
  ASSERT_TRUE(COLUtil::WriteSyncFolders(COLUtil::GetStateFilePath(), {CString(u"On This Computer=>Personal")}));
  Open();
  int syncDialogs = 0;
  // The user presses Start in the dialog; every box is answered.
  tav::SetModalDialogHook([&](HWND d) {
    CWnd* w = CWnd::FromHandlePermanent(d);
    if (auto* box = dynamic_cast<CMessageBoxDialog*>(w)) {
      boxes.push_back(box->GetMessageW());
      ::PostMessageW(d, WM_COMMAND, IDOK, 0);
    } else if (dynamic_cast<COutlookSyncProcDlg*>(w)) {
      ++syncDialogs;
      EXPECT_EQ(w->GetParent(), frame);
      HWND start = ::GetDlgItem(d, COutlookSyncProcDlg::IDC_START);
      ::PostMessageW(d, WM_COMMAND, MAKEWPARAM(COutlookSyncProcDlg::IDC_START, BN_CLICKED), (LPARAM)start);
    }
  });
  view.Clear();
  EXPECT_EQ(frame->SendMessage(WM_PB_OUTLOOK_SYNC, 0, 0), 0);
  EXPECT_EQ(syncDialogs, 1);
  ASSERT_EQ(boxes.size(), 2u);
  CString summary;
  summary.Format(Str(639) + Str(609), 2);
  EXPECT_EQ(boxes[1], summary);
  EXPECT_EQ(view.Of(WM_OUTLOOK_PB_INSERTED).size(), 1u) << "forwarded by the window";
  EXPECT_EQ(DbContacts(), 3);
  PumpFor(100);
  std::vector<CString> names = ListedNames();
  EXPECT_NE(std::find(names.begin(), names.end(), CString(u"Γιώργος")), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), CString(u"王小明")), names.end());
  EXPECT_EQ(COutlookSyncProcDlg::m_pDlg, nullptr) << "the dialog and its worker are gone";
}

}  // namespace
