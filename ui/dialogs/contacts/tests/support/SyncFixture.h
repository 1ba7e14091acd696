// The fixture of the sync-run tests: a database engine on a fresh
// "CoreData.db", a stand-in main window that answers the run's database
// messages with that engine as the main program does, a stand-in progress
// dialog that decides conflict pairs, message boxes answered at once and
// recorded, and the run's log and stop test.
#pragma once

#include "DialogFixture.h"
#include "OLUtil.h"
#include "SQLEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace synctest {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(_T("Dashpoint")) {}
};

// What the stand-in progress dialog was handed, and how it decides.
struct ConflictDecision {
  int calls = 0;
  std::vector<CString> olNames, pcNames;  // the pairs it was shown
  // 1 the PC version wins every pair, 2 the address-book version; 0 leaves
  // them undecided.
  int winner = 1;
};

class SyncTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One PC contact stored straight into the database.
  void AddPC(LPCTSTR name, LPCTSTR cell, LPCTSTR home = u"", LPCTSTR email = u"", LPCTSTR memo = u"",
             _STORAGE_POSITION where = STORAGE_POSITION_PC);
  // The database's contacts, as stored (re-read from the file).
  std::vector<CPhoneBookItem> PC();
  const CPhoneBookItem* PCNamed(LPCTSTR name, std::vector<CPhoneBookItem>& all);
  // The folder list of "data.ini".
  void ListFolders(const std::vector<CString>& paths);
  // One run with the fixture's log and stop test.
  int Run(int direction, int type = 1, int priority = 1, LPCWSTR folder = nullptr);
  // Whether a log line or box holds the text of the id.
  bool Logged(UINT id) const;
  bool Boxed(UINT id) const;

  TestApp app;
  std::string dir;
  std::unique_ptr<CSQLEngine> engine;
  tavtest::RecordingParent mainWnd;
  tavtest::RecordingParent target;
  ConflictDecision decision;
  int saves = 0, removals = 0, wipes = 0;  // database messages answered


 public:
  static std::vector<CString> log;
  // The stop test answers 1 after stopAfter calls (-1: never).
  static int stopAfter;
  static int stopCalls;
  // Called by the stop test at its midRunAt-th call (0: never), e.g. to end
  // the address-book service while a run goes on.
  static std::function<void()> midRun;
  static int midRunAt;
};

}  // namespace synctest
