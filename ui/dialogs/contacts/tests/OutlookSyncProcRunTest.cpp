// The synchronisation dialog over the real run: an address book kept in
// memory (through the object model's factory hook) and a database engine
// behind a stand-in main window. The user's Stop and close come while the
// run logs its contacts, between two of its stop tests.
#include "OutlookSyncProcDlg.h"

#include <tav/user.h>

#include "MessageTable.h"
#include "OutlookSettingDlg.h"
#include "SyncFixture.h"

#include <functional>
#include <map>

namespace {

using D = COutlookSyncProcDlg;

class Books : public outlook::MemoryBackend {
 public:
  std::u16string denied;
  std::vector<outlook::ContactData> Contacts(const std::u16string& book) override {
    if (book == denied) throw outlook::AccessDenied("permission denied");
    return MemoryBackend::Contacts(book);
  }
};

const char16_t* const kPersonal = u"On This Computer=>Personal";
const char16_t* const kWork = u"On This Computer=>Work";

// Done on the dialog's thread when the dialog has shown its n-th log line.
std::map<HWND, WNDPROC> g_old;
int g_lines = 0;
int g_actAt = -1;
std::function<void(HWND)> g_act;

LRESULT CALLBACK WatchLog(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT r = CallWindowProcW(g_old[h], h, msg, w, l);
  if (msg == WM_OUTLOOK_SYNC_LOG && ++g_lines == g_actAt && g_act) g_act(h);
  return r;
}

class SyncRunDlgTest : public synctest::SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    books = std::make_shared<Books>();
    books->Add(u"p", u"On This Computer", u"Personal");
    books->Add(u"w", u"On This Computer", u"Work");
    outlook::Application::SetBackendFactory([this](std::string*) { return books; });
    g_lines = 0;
    g_actAt = -1;
    g_act = nullptr;
  }
  void TearDown() override {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    g_old.clear();
    g_act = nullptr;
    outlook::Application::SetBackendFactory(nullptr);
    SyncTest::TearDown();
  }
  void AddOL(const char16_t* book, const char16_t* name, const char16_t* mobile) {
    outlook::ContactData d;
    d.fileAs = d.firstName = name;
    d.mobile = mobile;
    books->Save(book, d);
  }
  // The dialog, owned by the stand-in phone-book window.
  void OpenDialog() {
    dlg = std::make_unique<D>(&target);
    ASSERT_TRUE(Open(*dlg, D::IDD, &target));
    g_old[dlg->m_hWnd] = (WNDPROC)::SetWindowLongPtrW(dlg->m_hWnd, GWLP_WNDPROC, (LONG_PTR)&WatchLog);
  }
  void Press(UINT id) {
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)dlg->GetDlgItem(id)->GetSafeHwnd());
  }
  bool UntilEnded() { return tav::PumpMessagesUntil([&] { return ResultOf(*dlg) != -1; }, 8000); }
  static CString Summary(UINT first, UINT second, int n) {
    CString text;
    text.Format(Str(first) + Str(second), n);
    return text;
  }
  CString Notice() {
    CString text;
    text.Format(Str(638), (LPCTSTR)Str(219));
    return text;
  }

  std::shared_ptr<Books> books;
  std::unique_ptr<D> dlg;
};

TEST_F(SyncRunDlgTest, AnImportStoresTheContactsOfEveryFolderAndSaysHowMany) {
  AddOL(u"p", u"Γιώργος Παπαδόπουλος", u"+30 210-1234567");
  AddOL(u"p", u"Anna Schmidt", u"0170 1234567");
  AddOL(u"w", u"王小明", u"13800138000");
  ListFolders({kPersonal, kWork});
  OpenDialog();
  Press(D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(ResultOf(*dlg), 1);
  EXPECT_EQ(PC().size(), 3u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], Notice());
  EXPECT_EQ(boxes[1], Summary(639, 609, 3));
  EXPECT_EQ(target.Of(WM_OUTLOOK_PB_INSERTED).size(), 1u) << "the phone-book window has the view reload";
  EXPECT_EQ(g_lines, 4) << "a line per contact and the end";
}

TEST_F(SyncRunDlgTest, StopDuringAnImportStoresWhatWasReadAndReportsThatNumber) {
  for (int i = 0; i < 10; ++i) {
    CString name;
    name.Format(u"Contact %02d", i);
    AddOL(u"p", name, u"0301234567");
  }
  ListFolders({kPersonal});
  OpenDialog();
  // The user presses Stop when the third contact has been logged.
  g_actAt = 3;
  g_act = [this](HWND) { Press(D::IDC_STOP); };
  Press(D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(ResultOf(*dlg), 1);
  EXPECT_EQ(PC().size(), 3u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Summary(639, 607, 3));
}

TEST_F(SyncRunDlgTest, WithoutAFolderTheDialogWaitsForTheSettingsAndThenRunsNormally) {
  AddOL(u"p", u"Anna Schmidt", u"0170 1234567");
  OpenDialog();
  dlg->GetDlgItem(D::IDC_RADIO_PC_OL)->SendMessage(BM_CLICK, 0, 0);
  AddPC(u"Bernd Kurz", u"030555");
  Press(D::IDC_START);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return dlg->GetDlgItem(D::IDC_START)->IsWindowEnabled(); }, 8000));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(616));
  EXPECT_TRUE(dlg->GetDlgItem(D::IDC_SETTINGS)->IsWindowEnabled());
  EXPECT_EQ(ResultOf(*dlg), -1);

  ListFolders({kPersonal});
  Press(D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(ResultOf(*dlg), 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Summary(640, 609, 1));
  EXPECT_EQ(books->Find(u"p")->contacts.size(), 2u);
}

TEST_F(SyncRunDlgTest, ARefusedAccessBeforeAnyContactEndsWithoutASummary) {
  AddOL(u"p", u"Anna Schmidt", u"0170 1234567");
  books->denied = u"p";
  ListFolders({kPersonal});
  OpenDialog();
  Press(D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(ResultOf(*dlg), 1);
  EXPECT_TRUE(PC().empty());
  EXPECT_TRUE(Boxed(613)) << "the run says why";
  for (const CString& b : boxes) {
    EXPECT_NE(b, Summary(639, 609, 0));
    EXPECT_NE(b, Summary(639, 607, 0));
  }
}

TEST_F(SyncRunDlgTest, SettingsOpensTheFolderSettingsOverTheDialog) {
  OpenDialog();
  int settings = 0;
  tav::SetModalDialogHook([&](HWND h) {
    if (auto* d = dynamic_cast<COutlookSettingDlg*>(CWnd::FromHandlePermanent(h))) {
      ++settings;
      EXPECT_EQ(d->GetParent(), dlg.get());
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    }
  });
  Press(D::IDC_SETTINGS);
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(ResultOf(*dlg), -1) << "the sync dialog stays";
}

// Closed by the user while the run logs: the worker is answered, stopped and
// joined before the dialog goes, and what it read is stored once.
TEST_F(SyncRunDlgTest, ClosingDuringARunStopsItAndTheDialogGoesOnlyAfterTheWorker) {
  for (int i = 0; i < 10; ++i) {
    CString name;
    name.Format(u"Contact %02d", i);
    AddOL(u"p", name, u"0301234567");
  }
  ListFolders({kPersonal});
  OpenDialog();
  g_actAt = 2;
  g_act = [](HWND h) { ::SendMessageW(h, WM_CLOSE, 0, 0); };
  Press(D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_FALSE(dlg->IsRunning());
  EXPECT_EQ(D::m_pDlg, nullptr);
  EXPECT_EQ(PC().size(), 2u);
  EXPECT_EQ(boxes.size(), 1u) << "the notice only, no summary";
  const int lines = g_lines;
  dlg->DestroyWindow();
  dlg.reset();
  tav::PumpMessagesUntil([] { return false; }, 300);
  EXPECT_EQ(g_lines, lines);
}

}  // namespace
