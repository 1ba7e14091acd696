// The fixture of the phone-book window tests: the shipped Resource.dll, a
// database engine on a fresh "CoreData.db", a fake main view that stores,
// replaces and deletes contacts through that engine as the main program
// does (and answers the SIM's room), message boxes answered at once and
// recorded, and the window opened on the engine's lists.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include "ContactrixFrame.h"
#include "RecordingParent.h"
#include "SQLEngine.h"
#include "ShippedResources.h"

#include <memory>
#include <vector>

namespace pbtest {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(_T("Dashpoint")) {}
};

// Answers the window's data requests with the engine, as the main view does.
class FakeView : public tavtest::RecordingParent {
 public:
  CSQLEngine* engine = nullptr;
  CContactrixFrame* frame = nullptr;
  LRESULT saveAnswer = 0;     // -1 refuses every store
  LRESULT replaceAnswer = 0;  // -1 refuses, -2 stores without the e-mail
  LRESULT storageInfo = MAKELONG(250, 200);  // capacity, free entries
  LRESULT simGroups = 10;
  int deleteCalls = 0;
  LRESULT Answer(UINT msg, WPARAM w, LPARAM l);
};

class PhoneBookTest : public ::testing::Test {
 protected:
  PhoneBookTest();
  void SetUp() override;
  void TearDown() override;

  // Stores contacts and groups straight into the database.
  void AddContact(_STORAGE_POSITION storage, int group, LPCTSTR name, LPCTSTR cell, LPCTSTR mail = u"");
  void AddGroup(_STORAGE_POSITION storage, int number, LPCTSTR name);
  // Opens the window and runs its first half second (the all-contacts
  // folder is selected then).
  void Open();
  // Runs the thread's messages for about ms milliseconds.
  static void PumpFor(DWORD ms);
  static void Pump();
  static CString Str(UINT id);
  // Answers every skinned message box at once and records its text.
  void AnswerBoxes();
  // Selects these rows of the contact list (and only these).
  void SelectRows(std::initializer_list<int> rows);
  // The names the contact list shows, in order.
  std::vector<CString> ListedNames();
  // Selects a folder in the tree, as a click does.
  void SelectFolder(int id);
  // Types into a field of the preview pane.
  void Type(UINT id, LPCTSTR text);
  CWnd* Pane(UINT id) { return frame->PreviewPane().GetDlgItem(id); }
  bool Shown(UINT id) {
    CWnd* w = Pane(id);
    return w && (w->GetStyle() & WS_VISIBLE);
  }
  CString FirstTitle();
  CString SecondTitle();
  int DbContacts() { return (int)engine->GetCurrentPhoneBookItemList()->GetCount(); }
  const CPhoneBookItem* DbContact(LPCTSTR name);

  tavtest::ShippedResources resources;
  bool loaded = false;
  TestApp app;
  std::unique_ptr<CSQLEngine> engine;
  FakeView view;
  CContactrixFrame* frame = nullptr;
  // Texts of the boxes shown, in order; the answer AfxMessageBox questions get.
  std::vector<CString> boxes;
  int questionAnswer = IDYES;
};

}  // namespace pbtest
