/*
 * Runs COLUtil::OutlookSync against a fresh database, with two recording windows in the roles of
 * main window and progress dialog. Messages to the main window are counted and change the PC side
 * through the engine, while conflict messages to the target are settled by decision.winner. The
 * log and stop callbacks are plain functions without a test pointer, so the state they share with
 * a test is static and SetUp resets it. The base SetUp runs first and the base TearDown last.
 */
#include "SyncFixture.h"

#include <tav/path.h>
#include <tav/user.h>

#include "MessageTable.h"
#include "TestRoot.h"

#include <filesystem>

namespace synctest {

std::vector<CString> SyncTest::log;
int SyncTest::stopAfter = -1;
int SyncTest::stopCalls = 0;
std::function<void()> SyncTest::midRun;
int SyncTest::midRunAt = 0;

namespace {
void Log(LPCTSTR text, int) { SyncTest::log.push_back(text); }
int Stop() {
  // Counting comes first, so midRunAt is 1-based and midRun runs before this call's answer is
  // formed. With stopAfter at 2, calls 1 and 2 return 0 and call 3 returns 1; at 0 the first call
  // returns 1, and a negative value keeps the answer at 0.
  ++SyncTest::stopCalls;
  if (SyncTest::midRun && SyncTest::stopCalls == SyncTest::midRunAt) SyncTest::midRun();
  return SyncTest::stopAfter >= 0 && SyncTest::stopCalls > SyncTest::stopAfter ? 1 : 0;
}
}  // namespace

void SyncTest::SetUp() {
  DialogTest::SetUp();
  // Plain message boxes go into the same list as the dialogs caught by the base hook, so Boxed
  // searches both kinds.
  tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) -> int {
    boxes.push_back(CString(text));
    return IDOK;
  });
  log.clear();
  stopAfter = -1;
  stopCalls = 0;
  midRun = nullptr;
  midRunAt = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = tavtest::FreshDir(std::string(info->test_suite_name()) + "_" + info->name());
  engine = std::make_unique<CSQLEngine>();
  ASSERT_TRUE(engine->OpenDataBase(CString(tav::SystemPath(dir + "/CoreData.db").c_str())));

  mainWnd.answer = [this](UINT msg, WPARAM w, LPARAM) -> LRESULT {
    auto* list = reinterpret_cast<CPhoneBookItemList*>(w);
    switch (msg) {
      case WM_REMOVE_PC_PHONEBOOK:
        ++wipes;
        engine->RemoveAllPCSidePBItems();
        engine->RemoveAllPCSidePBGroupItems();
        return 0;
      case WM_SAVE_OUTLOOK_CONTACTS:
        ++saves;
        if (list) engine->SavePhoneBookItemListFromOutlook(*list);
        engine->RefreshCurrentItemList(1);
        return 0;
      case WM_REMOVE_PB_ITEMS:
        ++removals;
        if (list) engine->RemovePhoneBookItemList(*list);
        engine->RefreshCurrentItemList(1);
        return 0;
      default: return 0;
    }
  };
  ASSERT_TRUE(mainWnd.Make(0, 0, 200, 100, u"main window"));
  app.m_pMainWnd = &mainWnd;

  target.answer = [this](UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg != WM_CONFLICT_PB_ITEM_DIALOG) return 0;
    ++decision.calls;
    auto* p = reinterpret_cast<_CUSTOM_SYNC_PARAM*>(w);
    POSITION q = p->pPCConflictItems->GetHeadPosition();
    // Both lists are walked in step, so items at the same position form a conflict pair, and the
    // walk ends with the shorter list.
    for (POSITION o = p->pOLConflictItems->GetHeadPosition(); o && q;) {
      CPhoneBookItem& ol = p->pOLConflictItems->GetNext(o);
      CPhoneBookItem& pc = p->pPCConflictItems->GetNext(q);
      decision.olNames.push_back(ol.GetName());
      decision.pcNames.push_back(pc.GetName());
      // Winner 1 keeps the PC item and queues the Outlook one for deletion; winner 2 is the mirror
      // image. Any other value queues nothing, so the pair is recorded but left undecided.
      if (decision.winner == 1) {
        p->pOLItemsToDelete->AddTail(ol);
        p->pPCItemsToOutlook->AddTail(pc);
      } else if (decision.winner == 2) {
        p->pPCItemsToRemove->AddTail(pc);
        p->pOLItemsToPC->AddTail(ol);
      }
    }
    return 0;
  };
  ASSERT_TRUE(target.Make(0, 0, 200, 100, u"progress dialog"));
  COLUtil::m_pTarget = &target;
}

void SyncTest::TearDown() {
  // The shared pointers are cleared before the windows they point to are destroyed, so none is
  // left dangling for the next test.
  COLUtil::m_pTarget = nullptr;
  COLUtil::m_CBLogFunc = nullptr;
  COLUtil::m_CBIsStopFunc = nullptr;
  app.m_pMainWnd = nullptr;
  if (target.GetSafeHwnd()) target.DestroyWindow();
  if (mainWnd.GetSafeHwnd()) mainWnd.DestroyWindow();
  if (engine) engine->CloseDataBase();
  engine.reset();
  // The database is closed by now, since Windows can refuse to delete an open file. Errors land in
  // ec and are ignored, so a state file that was never written does no harm.
  std::error_code ec;
  std::filesystem::remove(tav::NativePath(COLUtil::GetStateFilePath().str()), ec);
  std::filesystem::remove_all(dir, ec);
  tav::SetMessageBoxHook(nullptr);
  DialogTest::TearDown();
}

void SyncTest::AddPC(LPCTSTR name, LPCTSTR cell, LPCTSTR home, LPCTSTR email, LPCTSTR memo, _STORAGE_POSITION where) {
  CPhoneBookItem c;
  c.SetStoragePosition(where);
  c.SetGroupIndex(where == STORAGE_POSITION_USIM ? 0 : -1);
  c.SetName(name);
  c.SetCellPhoneNumber(cell);
  c.SetHomeNumber(home);
  c.SetEmail(email);
  c.SetMemo(memo);
  c.SetBirthDay(0, 0);
  ASSERT_TRUE(engine->InsertNewPhonebookItem(c));
  engine->RefreshCurrentItemList(1);
}

std::vector<CPhoneBookItem> SyncTest::PC() {
  CPhoneBookItemList all;
  engine->GetAllPhoneBookItemList(all);
  std::vector<CPhoneBookItem> out;
  for (POSITION p = all.GetHeadPosition(); p;) out.push_back(all.GetNext(p));
  return out;
}

// The result points into the caller's vector and holds only while that vector is unchanged. Of
// duplicate names the first is returned, and null when none matches.
const CPhoneBookItem* SyncTest::PCNamed(LPCTSTR name, std::vector<CPhoneBookItem>& all) {
  for (const CPhoneBookItem& c : all)
    if (CString(c.GetName()) == name) return &c;
  return nullptr;
}

void SyncTest::ListFolders(const std::vector<CString>& paths) {
  CString ini = COLUtil::GetStateFilePath();
  std::error_code ec;
  std::filesystem::remove(tav::NativePath(ini.str()), ec);
  ASSERT_TRUE(COLUtil::WriteSyncFolders(ini, paths));
}

int SyncTest::Run(int direction, int type, int priority, LPCWSTR folder) {
  return COLUtil::OutlookSync(direction, type, priority, folder, &Log, &Stop);
}

namespace {
// The fixed part of a text: before its first conversion, or after it when
// the text starts with one.
CString FixedPart(CString text) {
  // For "Saved %d items" the cut is 6 and "Saved " remains; for "%d items" the cut is 0 and
  // dropping two characters leaves " items".
  int cut = text.Find('%');
  if (cut == 0) return text.Mid(2);
  return cut > 0 ? text.Left(cut) : text;
}
}  // namespace

bool SyncTest::Logged(UINT id) const {
  CString text = FixedPart(Str(id));
  for (const CString& l : log)
    if (l.Find(text) >= 0) return true;
  return false;
}

bool SyncTest::Boxed(UINT id) const {
  CString text = FixedPart(Str(id));
  for (const CString& b : boxes)
    if (b.Find(text) >= 0) return true;
  return false;
}

}  // namespace synctest
