// The address-book synchronisation dialog: the choices read from and saved
// to the registry, the options each direction shows, a run on the worker
// with its log lines, its end, its summary and the stop, the return to idle
// when no folder is configured, and closing while a run is under way. The
// runs here are scripted stand-ins with the engine's signature, so every end
// of a run can be reached on purpose.
#include "OutlookSyncProcDlg.h"

#include <gdiplus.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ConflictItemDialog.h"
#include "DialogFixture.h"
#include "GlobalFunction.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace {

using dlgtest::DialogTest;
using D = COutlookSyncProcDlg;

class SyncApp : public CWinApp {
 public:
  SyncApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

// What a scripted run saw and does.
struct Script {
  // Given to the run.
  std::atomic<int> calls{0};
  int direction = -1, type = -1, priority = -1;
  bool folderGiven = false;
  size_t boxesAtStart = 0;
  // What it does: contacts it "moves" one by one (each logged at its
  // percent) until the stop test answers or all are done.
  int contacts = 0;
  // With untilStop, the run goes on until the stop test answers, and then
  // waits for release before it ends.
  bool untilStop = false;
  std::atomic<bool> release{true};
  std::atomic<int> moved{0};
  std::atomic<bool> sawStop{false};
  std::atomic<bool> ended{false};
  int result = 1;
  bool accessDenied = false;
  bool showsFailure = false;  // the engine's own box when it cannot start
  // Done by the run on the worker before it ends.
  std::function<void()> during;
};

class SyncDlgTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus, &in, nullptr), Gdiplus::Ok);
    app.m_pMainWnd = &parent;
    // Every test begins as a first use.
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, _T("Software\\Tavrino Connection Manager\\Dashpoint\\OutlookSync"), 0,
                     KEY_WRITE, &k) == ERROR_SUCCESS) {
      for (LPCTSTR key : {_T("SyncDirection"), _T("SyncType"), _T("ConflictPriority")}) RegDeleteValue(k, key);
      RegCloseKey(k);
    }
    COLUtil::m_nCntOLToDM = COLUtil::m_nCntDMToOL = 0;
    COLUtil::m_bAccessDenied = 0;
    D::SetSyncRun([this](int dir, int type, int prio, LPCWSTR folder, COLUtil::LogFunc log,
                         COLUtil::IsStopFunc isStop) { return Scripted(dir, type, prio, folder, log, isStop); });
  }
  void TearDown() override {
    D::SetSyncRun(nullptr);
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    app.m_pMainWnd = nullptr;
    if (gdiplus) Gdiplus::GdiplusShutdown(gdiplus);
    DialogTest::TearDown();
  }

  int Scripted(int dir, int type, int prio, LPCWSTR folder, COLUtil::LogFunc log, COLUtil::IsStopFunc isStop) {
    Script& s = script;
    s.direction = dir;
    s.type = type;
    s.priority = prio;
    s.folderGiven = folder != nullptr;
    s.boxesAtStart = boxes.size();
    ++s.calls;
    COLUtil::m_bAccessDenied = s.accessDenied ? 1 : 0;
    int& counter = dir == 1 ? COLUtil::m_nCntOLToDM : COLUtil::m_nCntDMToOL;
    counter = 0;
    for (int i = 0; s.untilStop || i < s.contacts; ++i) {
      if (isStop()) {
        s.sawStop = true;
        break;
      }
      counter = ++s.moved;
      CString line;
      line.Format(u"\r\nApplying (%02d entries)", i + 1);
      log(line, s.contacts ? (i + 1) * 100 / s.contacts : -1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (s.during) s.during();
    while (!s.release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (s.showsFailure) RoutelayAdapter::MessageBoxWithTimer(COLUtil::m_pTarget, Str(608), nullptr, MB_ICONEXCLAMATION);
    s.ended = true;
    return s.result;
  }

  static int Registry(LPCTSTR key) { return (int)CGlobalFunction::MyGetProfileInt(_T("OutlookSync"), key, -100); }
  static void Store(int direction, int type, int priority) {
    CGlobalFunction::MyWriteProfileInt(_T("OutlookSync"), _T("SyncDirection"), direction);
    CGlobalFunction::MyWriteProfileInt(_T("OutlookSync"), _T("SyncType"), type);
    CGlobalFunction::MyWriteProfileInt(_T("OutlookSync"), _T("ConflictPriority"), priority);
  }
  bool OpenDialog() { return Open(dlg, D::IDD, &parent); }
  static void Press(D& d, UINT id) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)d.GetDlgItem(id)->GetSafeHwnd());
  }
  static void ClickRadio(D& d, UINT id) { d.GetDlgItem(id)->SendMessage(BM_CLICK, 0, 0); }
  bool Checked(UINT id) { return dlg.IsDlgButtonChecked(id) == BST_CHECKED; }
  bool Visible(UINT id) { return (dlg.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  bool Enabled(UINT id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  int EnabledRadios() {
    int n = 0;
    for (UINT id : D::kRadios) n += Enabled(id);
    return n;
  }
  static CString Text(CStaticEx* label) {
    CString t;
    label->GetString(t);
    return t;
  }
  CString Heading2() { return Text(static_cast<CStaticEx*>(dlg.GetDlgItem(D::IDC_GROUP_HEADING2))); }
  // Runs messages until the dialog has ended (or ms passed).
  bool UntilEnded(DWORD ms = 5000) {
    return tav::PumpMessagesUntil([&] { return ResultOf(dlg) != -1; }, ms);
  }
  bool Until(const std::function<bool()>& done, DWORD ms = 5000) { return tav::PumpMessagesUntil(done, ms); }
  static CString Formatted(UINT first, UINT second, int n) {
    CString text;
    text.Format(Str(first) + Str(second), n);
    return text;
  }
  int CountBoxes(const CString& text) {
    int n = 0;
    for (const CString& b : boxes) n += b == text;
    return n;
  }

  SyncApp app;
  ULONG_PTR gdiplus = 0;
  Script script;
  D dlg{&parent};
};

TEST_F(SyncDlgTest, FirstUseIsAnImportThatAddsWithThePcWinning) {
  ASSERT_TRUE(OpenDialog());
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, Str(617));
  CRect r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.Size(), CSize(445, 485));
  EXPECT_TRUE(Checked(D::IDC_RADIO_OL_PC));
  EXPECT_TRUE(Checked(D::IDC_RADIO_ADD));
  EXPECT_FALSE(Checked(D::IDC_RADIO_DELETE));
  EXPECT_TRUE(Checked(D::IDC_RADIO_PC_WINS));
  EXPECT_TRUE(Visible(D::IDC_RADIO_ADD) && Enabled(D::IDC_RADIO_ADD) && Enabled(D::IDC_RADIO_DELETE));
  EXPECT_FALSE(Visible(D::IDC_RADIO_USER) || Visible(D::IDC_RADIO_PC_WINS) || Visible(D::IDC_RADIO_OL_WINS));
  EXPECT_EQ(dlg.GetStatusText(), Str(623));
  EXPECT_EQ(Heading2(), Str(625));
  EXPECT_FALSE(Enabled(D::IDC_STOP));
  EXPECT_TRUE(Enabled(D::IDC_START) && Enabled(D::IDC_SETTINGS));
  // Closing writes the choices shown.
  dlg.SendMessage(WM_CLOSE);
  EXPECT_EQ(Registry(_T("SyncDirection")), 1);
  EXPECT_EQ(Registry(_T("SyncType")), 1);
  EXPECT_EQ(Registry(_T("ConflictPriority")), 1);
  EXPECT_EQ(script.calls, 0);
}

TEST_F(SyncDlgTest, StoredChoicesShowTheirOptionsAndAreSavedBackAsTheRadiosSay) {
  struct Case {
    int direction, type, priority;
    UINT checkedDirection;
    bool typeShown, typeEnabled, priorityShown;
    UINT status, heading2;
    UINT checkedPriority;  // 0: none
    int savedDirection, savedType, savedPriority;
  } cases[] = {
      {2, 0, 2, D::IDC_RADIO_PC_OL, true, false, false, 637, 625, D::IDC_RADIO_OL_WINS, 2, 0, 2},
      {3, 1, 0, D::IDC_RADIO_TWO_WAY, false, false, true, 637, 684, D::IDC_RADIO_USER, 3, 1, 0},
      // A direction the dialog does not know is two-way; the save writes 3.
      {5, 1, 1, D::IDC_RADIO_TWO_WAY, false, false, true, 623, 684, D::IDC_RADIO_PC_WINS, 3, 1, 1},
      // An unknown priority checks none of the three, which reads as "the user decides".
      {1, 0, 7, D::IDC_RADIO_OL_PC, true, true, false, 623, 625, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored direction " << c.direction);
    Store(c.direction, c.type, c.priority);
    D d(&parent);
    ASSERT_TRUE(Open(d, D::IDD, &parent));
    EXPECT_EQ(d.IsDlgButtonChecked(c.checkedDirection), BST_CHECKED);
    const bool typeShown = (d.GetDlgItem(D::IDC_RADIO_ADD)->GetStyle() & WS_VISIBLE) != 0;
    EXPECT_EQ(typeShown, c.typeShown);
    EXPECT_EQ(d.GetDlgItem(D::IDC_RADIO_ADD)->IsWindowEnabled() != FALSE, c.typeEnabled);
    EXPECT_EQ((d.GetDlgItem(D::IDC_RADIO_USER)->GetStyle() & WS_VISIBLE) != 0, c.priorityShown);
    EXPECT_EQ(d.IsDlgButtonChecked(c.type == 1 ? D::IDC_RADIO_ADD : D::IDC_RADIO_DELETE), BST_CHECKED);
    for (UINT id : {D::IDC_RADIO_USER, D::IDC_RADIO_PC_WINS, D::IDC_RADIO_OL_WINS})
      EXPECT_EQ(d.IsDlgButtonChecked(id) == BST_CHECKED, id == c.checkedPriority) << id;
    EXPECT_EQ(d.GetStatusText(), Str(c.status));
    EXPECT_EQ(Text(static_cast<CStaticEx*>(d.GetDlgItem(D::IDC_GROUP_HEADING2))), Str(c.heading2));
    d.SendMessage(WM_CLOSE);
    EXPECT_EQ(Registry(_T("SyncDirection")), c.savedDirection);
    EXPECT_EQ(Registry(_T("SyncType")), c.savedType);
    EXPECT_EQ(Registry(_T("ConflictPriority")), c.savedPriority);
    if (d.GetSafeHwnd()) d.DestroyWindow();
  }
}

TEST_F(SyncDlgTest, EachDirectionShowsItsOwnOptions) {
  ASSERT_TRUE(OpenDialog());
  struct Case {
    UINT radio;
    bool typeShown, typeEnabled, priorityShown;
    UINT status, heading2;
  } cases[] = {
      {D::IDC_RADIO_TWO_WAY, false, false, true, 637, 684},
      {D::IDC_RADIO_PC_OL, true, false, false, 637, 625},
      {D::IDC_RADIO_OL_PC, true, true, false, 623, 625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radio " << c.radio);
    ClickRadio(dlg, c.radio);
    EXPECT_TRUE(Checked(c.radio));
    EXPECT_EQ(Visible(D::IDC_RADIO_DELETE), c.typeShown);
    EXPECT_EQ(Enabled(D::IDC_RADIO_DELETE), c.typeEnabled);
    EXPECT_EQ(Visible(D::IDC_RADIO_OL_WINS), c.priorityShown);
    EXPECT_EQ(dlg.GetStatusText(), Str(c.status));
    EXPECT_EQ(Heading2(), Str(c.heading2));
  }
  // The type and priority radios share their places: one set at a time.
  EXPECT_EQ(PlaceOf(*dlg.GetDlgItem(D::IDC_RADIO_DELETE)).TopLeft(), CPoint(20, 351));
  EXPECT_EQ(PlaceOf(*dlg.GetDlgItem(D::IDC_RADIO_PC_WINS)).TopLeft(), CPoint(20, 351));
  EXPECT_EQ(PlaceOf(*dlg.GetDlgItem(D::IDC_RADIO_USER)).TopLeft(), CPoint(20, 401));
}

TEST_F(SyncDlgTest, AnImportShowsTheGroupNoticeFirstThenRunsAndSummarises) {
  ASSERT_TRUE(OpenDialog());
  ClickRadio(dlg, D::IDC_RADIO_DELETE);
  script.contacts = 4;
  Press(dlg, D::IDC_START);
  // While the run is under way the options and Start are locked.
  ASSERT_FALSE(boxes.empty());
  CString notice;
  notice.Format(Str(638), (LPCTSTR)Str(219));
  EXPECT_EQ(boxes[0], notice);
  EXPECT_EQ(EnabledRadios(), 0);
  EXPECT_FALSE(Enabled(D::IDC_START) || Enabled(D::IDC_SETTINGS));
  EXPECT_TRUE(Enabled(D::IDC_STOP));
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(script.boxesAtStart, 1u) << "the run began after the notice was closed";
  EXPECT_EQ(script.direction, 1);
  EXPECT_EQ(script.type, 0);
  EXPECT_EQ(script.priority, 1);
  EXPECT_FALSE(script.folderGiven);
  EXPECT_EQ(ResultOf(dlg), 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Formatted(639, 609, 4));
  EXPECT_EQ(parent.Of(WM_OUTLOOK_PB_INSERTED).size(), 1u);
  EXPECT_EQ(dlg.GetProgressBar()->GetPos(), 100);
  EXPECT_EQ(Registry(_T("SyncType")), 0);
  EXPECT_FALSE(dlg.IsRunning());
}

TEST_F(SyncDlgTest, LogLinesMoveTheBarUnlessTheyAskToLeaveItAndFillTheStatus) {
  ASSERT_TRUE(OpenDialog());
  dlg.SendMessage(WM_OUTLOOK_SYNC_LOG, 40, (LPARAM)u"\r\nApplying (02 entries)");
  EXPECT_EQ(dlg.GetProgressBar()->GetPos(), 40);
  EXPECT_EQ(dlg.GetStatusText(), CString(u"\r\nApplying (02 entries)"));
  dlg.SendMessage(WM_OUTLOOK_SYNC_LOG, (WPARAM)-1, (LPARAM)u"Please wait");
  EXPECT_EQ(dlg.GetProgressBar()->GetPos(), 40);
  EXPECT_EQ(dlg.GetStatusText(), CString(u"Please wait"));
}

TEST_F(SyncDlgTest, SummariesOfEachDirectionAndOfAStoppedRun) {
  struct Case {
    UINT radio;
    bool stop;
    CString expected;
  } cases[] = {
      {D::IDC_RADIO_PC_OL, false, Formatted(640, 609, 3)},
      {D::IDC_RADIO_TWO_WAY, false, Str(693)},
      {D::IDC_RADIO_TWO_WAY, true, Str(694)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radio " << c.radio << (c.stop ? " stopped" : ""));
    boxes.clear();
    script.moved = 0;
    script.contacts = 3;
    script.untilStop = c.stop;
    D d(&parent);
    ASSERT_TRUE(Open(d, D::IDD, &parent));
    ClickRadio(d, c.radio);
    Press(d, D::IDC_START);
    if (c.stop) {
      ASSERT_TRUE(Until([&] { return script.moved >= 2; }));
      Press(d, D::IDC_STOP);
    }
    ASSERT_TRUE(tav::PumpMessagesUntil([&] { return ResultOf(d) != -1; }, 5000));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], c.expected);
    if (d.GetSafeHwnd()) d.DestroyWindow();
  }
}

TEST_F(SyncDlgTest, StopDuringAnImportKeepsTheOptionsLockedAndReportsTheStoredCount) {
  ASSERT_TRUE(OpenDialog());
  script.untilStop = true;
  script.release = false;
  Press(dlg, D::IDC_START);
  ASSERT_TRUE(Until([&] { return script.moved >= 3; }));
  Press(dlg, D::IDC_STOP);
  ASSERT_TRUE(Until([&] { return script.sawStop.load(); }));
  // The run is still winding down: nothing may be changed under it.
  Until([] { return false; }, 50);
  EXPECT_FALSE(Enabled(D::IDC_STOP));
  EXPECT_EQ(EnabledRadios(), 0);
  EXPECT_FALSE(Enabled(D::IDC_START) || Enabled(D::IDC_SETTINGS));
  EXPECT_EQ(ResultOf(dlg), -1);
  script.release = true;
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(ResultOf(dlg), 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Formatted(639, 607, script.moved));
}

TEST_F(SyncDlgTest, WithoutAFolderTheDialogReturnsToIdleAndANewStartRunsNormally) {
  ASSERT_TRUE(OpenDialog());
  ClickRadio(dlg, D::IDC_RADIO_PC_OL);
  script.result = 2;
  Press(dlg, D::IDC_START);
  ASSERT_TRUE(Until([&] { return Enabled(D::IDC_START); }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(616));
  EXPECT_TRUE(Enabled(D::IDC_SETTINGS));
  EXPECT_FALSE(Enabled(D::IDC_STOP));
  // Every option of the chosen direction is back (its type radios stay off).
  EXPECT_TRUE(Enabled(D::IDC_RADIO_OL_PC) && Enabled(D::IDC_RADIO_TWO_WAY) && Enabled(D::IDC_RADIO_USER));
  EXPECT_FALSE(Enabled(D::IDC_RADIO_ADD));
  EXPECT_TRUE(parent.Of(WM_OUTLOOK_PB_INSERTED).empty());
  // It stays open, also past the second after which a run's end closes it.
  Until([] { return false; }, 1300);
  EXPECT_EQ(ResultOf(dlg), -1);

  script.result = 1;
  script.contacts = 2;
  Press(dlg, D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(script.calls, 2);
  EXPECT_EQ(ResultOf(dlg), 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Formatted(640, 609, 2));
  EXPECT_EQ(parent.Of(WM_OUTLOOK_PB_INSERTED).size(), 1u);
}

TEST_F(SyncDlgTest, ARefusedAccessBeforeAnyContactClosesWithoutASummary) {
  ASSERT_TRUE(OpenDialog());
  script.accessDenied = true;
  script.contacts = 0;
  Press(dlg, D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(ResultOf(dlg), 1);
  ASSERT_EQ(boxes.size(), 1u) << "only the group notice";
  EXPECT_EQ(parent.Of(WM_OUTLOOK_PB_INSERTED).size(), 1u);
}

TEST_F(SyncDlgTest, AFailedRunSaysSoOnce) {
  struct Case {
    int result;
    bool engineSays;
    bool reload;
  } cases[] = {{0, false, true}, {-3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "result " << c.result);
    boxes.clear();
    parent.Clear();
    script.result = c.result;
    script.showsFailure = c.engineSays;
    D d(&parent);
    ASSERT_TRUE(Open(d, D::IDD, &parent));
    ClickRadio(d, D::IDC_RADIO_PC_OL);
    Press(d, D::IDC_START);
    ASSERT_TRUE(tav::PumpMessagesUntil([&] { return ResultOf(d) != -1; }, 5000));
    EXPECT_EQ(ResultOf(d), c.result);
    EXPECT_EQ(CountBoxes(Str(608)), 1);
    EXPECT_EQ(parent.Of(WM_OUTLOOK_PB_INSERTED).size(), c.reload ? 1u : 0u);
    if (d.GetSafeHwnd()) d.DestroyWindow();
  }
}

TEST_F(SyncDlgTest, ConflictsOfATwoWayRunAreDecidedInTheConflictDialogWhileTheRunWaits) {
  CPhoneBookItemList olToDelete, pcToOutlook, pcToRemove, olToPc, olConflicts, pcConflicts;
  CPhoneBookItem ol, pc;
  ol.SetName(u"Γιώργος");
  ol.SetCellPhoneNumber(u"+306912345678");
  pc.SetName(u"Γιώργος");
  pc.SetCellPhoneNumber(u"+306900000000");
  olConflicts.AddTail(ol);
  pcConflicts.AddTail(pc);
  _CUSTOM_SYNC_PARAM param{&olToDelete, &pcToOutlook, &pcToRemove, &olToPc, &olConflicts, &pcConflicts};
  int conflictDialogs = 0;
  tav::SetModalDialogHook([&](HWND h) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (auto* box = dynamic_cast<CMessageBoxDialog*>(w)) boxes.push_back(box->GetMessageW());
    if (dynamic_cast<CConflictItemDialog*>(w)) ++conflictDialogs;
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  });
  LRESULT answer = -1;
  bool decidedWhenAnswered = false;
  script.during = [&] {
    answer = COLUtil::m_pTarget->SendMessage(WM_CONFLICT_PB_ITEM_DIALOG, (WPARAM)&param, 0);
    decidedWhenAnswered = olToPc.GetCount() == 1;
    // A record that is not there is answered without a dialog.
    COLUtil::m_pTarget->SendMessage(WM_CONFLICT_PB_ITEM_DIALOG, 0, 0);
  };
  ASSERT_TRUE(OpenDialog());
  ClickRadio(dlg, D::IDC_RADIO_TWO_WAY);
  ClickRadio(dlg, D::IDC_RADIO_USER);
  Press(dlg, D::IDC_START);
  ASSERT_TRUE(UntilEnded());
  EXPECT_EQ(script.priority, 0);
  EXPECT_EQ(conflictDialogs, 1);
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(decidedWhenAnswered) << "the run went on before the user decided";
  ASSERT_EQ(pcToRemove.GetCount(), 1);
  EXPECT_EQ(pcToRemove.GetHead().GetCellPhoneNumber(), CString(u"+306900000000"));
  EXPECT_EQ(olToDelete.GetCount(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(693));
}

// Closing the dialog while its worker runs: the worker is asked to stop and
// joined before the dialog goes, and reports nothing afterwards. Run under
// ASan, a worker that outlived the dialog would read freed memory.
TEST_F(SyncDlgTest, ClosingDuringARunStopsAndJoinsTheWorkerFirst) {
  struct Case {
    const char* how;
    std::function<void(D&)> close;
  } cases[] = {
      {"close message", [](D& d) { d.SendMessage(WM_CLOSE); }},
      {"escape", [](D& d) { d.SendMessage(WM_COMMAND, IDCANCEL, 0); }},
      {"window destroyed", [](D& d) { d.DestroyWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    boxes.clear();
    script.untilStop = true;
    script.moved = 0;
    script.sawStop = false;
    script.ended = false;
    auto d = std::make_unique<D>(&parent);
    ASSERT_TRUE(Open(*d, D::IDD, &parent));
    ClickRadio(*d, D::IDC_RADIO_TWO_WAY);
    Press(*d, D::IDC_START);
    ASSERT_TRUE(Until([&] { return script.moved >= 2; }));
    c.close(*d);
    EXPECT_TRUE(script.sawStop);
    EXPECT_TRUE(script.ended) << "the worker ended before the dialog went";
    EXPECT_FALSE(d->IsRunning());
    EXPECT_EQ(D::m_pDlg, nullptr);
    EXPECT_EQ(COLUtil::m_pTarget, nullptr);
    EXPECT_TRUE(boxes.empty()) << "no summary after a close";
    EXPECT_EQ(Registry(_T("SyncDirection")), 3);
    if (d->GetSafeHwnd()) d->DestroyWindow();
    d.reset();
    Until([] { return false; }, 1200);  // nothing may come after it went
  }
}

// The worker talks to the dialog only by messages: no control receives its
// enabling or disabling from another thread. A radio enabled from the worker
// gets WM_ENABLE sent across threads while the dialog is not handling one of
// the worker's own messages; enabled by the dialog in such a handler, it is
// inside that handler.
std::mutex g_procsLock;
std::map<HWND, WNDPROC> g_procs;
std::atomic<int> g_foreignEnables{0};
int g_workerMessageDepth = 0;

WNDPROC OldProc(HWND h) {
  std::lock_guard<std::mutex> lock(g_procsLock);
  return g_procs[h];
}

LRESULT CALLBACK WatchEnable(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_ENABLE && InSendMessage() && g_workerMessageDepth == 0) ++g_foreignEnables;
  return CallWindowProcW(OldProc(h), h, msg, w, l);
}

LRESULT CALLBACK WatchDialog(HWND h, UINT msg, WPARAM w, LPARAM l) {
  const bool fromWorker =
      msg == WM_OUTLOOK_SYNC_LOG || msg == WM_OUTLOOK_SYNC_OK_SEND || msg == WM_OUTLOOK_FOLDER_SETTING_ERROR;
  g_workerMessageDepth += fromWorker;
  LRESULT r = CallWindowProcW(OldProc(h), h, msg, w, l);
  g_workerMessageDepth -= fromWorker;
  return r;
}

TEST_F(SyncDlgTest, TheWorkerNeverTouchesTheControls) {
  for (int result : {0, 2, 1}) {
    SCOPED_TRACE(testing::Message() << "result " << result);
    g_foreignEnables = 0;
    script.result = result;
    script.contacts = 2;
    D d(&parent);
    ASSERT_TRUE(Open(d, D::IDD, &parent));
    for (UINT id : D::kRadios) {
      HWND h = d.GetDlgItem(id)->GetSafeHwnd();
      std::lock_guard<std::mutex> lock(g_procsLock);
      g_procs[h] = (WNDPROC)::SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)&WatchEnable);
    }
    {
      std::lock_guard<std::mutex> lock(g_procsLock);
      g_procs[d.m_hWnd] = (WNDPROC)::SetWindowLongPtrW(d.m_hWnd, GWLP_WNDPROC, (LONG_PTR)&WatchDialog);
    }
    ClickRadio(d, D::IDC_RADIO_PC_OL);
    Press(d, D::IDC_START);
    if (result == 2) {
      ASSERT_TRUE(tav::PumpMessagesUntil([&] { return d.GetDlgItem(D::IDC_START)->IsWindowEnabled(); }, 5000));
    } else {
      ASSERT_TRUE(tav::PumpMessagesUntil([&] { return ResultOf(d) != -1; }, 5000));
    }
    EXPECT_EQ(g_foreignEnables, 0);
    if (d.GetSafeHwnd()) d.DestroyWindow();
    std::lock_guard<std::mutex> lock(g_procsLock);
    g_procs.clear();
  }
}

TEST_F(SyncDlgTest, PaintsAWhitePanelOnThePageAndWhiteBehindTheRadios) {
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(PixelAt(dlg, 2, 200), RGB(0xEB, 0xEB, 0xEB));
  EXPECT_EQ(PixelAt(dlg, 10, 100), RGB(255, 255, 255));
  CRect rc;
  dlg.GetClientRect(&rc);
  EXPECT_EQ(PixelAt(dlg, rc.right - 3, rc.bottom - 5), RGB(0xEB, 0xEB, 0xEB)) << "below the panel";
  // The animation and the bar sit where the layout says.
  CRect ani = PlaceOf(*dlg.GetAnimation());
  EXPECT_EQ(ani.top, 63);
  EXPECT_EQ(ani.left, (313 - ani.Width()) / 2);
  EXPECT_GT(ani.Width(), 0);
  EXPECT_EQ(PlaceOf(*dlg.GetProgressBar()), CRect(20, 113, 295, 129));
  CRect start = PlaceOf(*dlg.GetDlgItem(D::IDC_START));
  EXPECT_EQ(start.right, rc.right - 10);
  EXPECT_EQ(start.top, 15);
  EXPECT_EQ(PlaceOf(*dlg.GetDlgItem(D::IDC_STOP)).top, start.Height() + 23);
}

}  // namespace
