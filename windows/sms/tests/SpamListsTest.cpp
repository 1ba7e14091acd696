// The spam settings dialog and its two list editors, run modally with the
// dialog tests' recording owner as the target window.
#include <gtest/gtest.h>

#include "GlobalFunction.h"
#include "MessageItem.h"
#include "MessageTable.h"
#include "SpamRegistrySettingDlg.h"
#include "support/DialogFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The base fixture supplies owner, which records the messages sent to it, boxes, which holds the
// texts of the message boxes shown, and onModal, which is called with the window of a dialog once
// it runs modally. DoModal blocks, so whatever a test does to an open dialog has to happen inside
// onModal.
class SpamListsTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override {
    dlgtest::DialogTest::SetUp();
    // The profile value outlives a single test, so it is put back to 0 before each one.
    CGlobalFunction::MyWriteProfileInt(u"EnvironmentSettings", u"SpamFiltering", 0);
  }
  // Runs the editor of kind with the test's actions in its modal loop, then
  // the given end (IDOK or IDCANCEL).
  INT_PTR RunEditor(CSpamListEditorDlg& dlg, std::function<void(CSpamListEditorDlg&)> act, int end = IDOK) {
    onModal = [&, act, end](HWND h) {
      // onModal may be called for other windows too. The lookup yields only windows that already
      // have a C++ object, and the cast drops those that are not list editors. The end is posted
      // rather than sent, so it is handled after the actions have returned.
      auto* d = dynamic_cast<CSpamListEditorDlg*>(CWnd::FromHandlePermanent(h));
      if (!d) return;
      if (act) act(*d);
      ::PostMessageW(h, WM_COMMAND, end, 0);
    };
    return dlg.DoModal();
  }
  static void Type(CSpamListEditorDlg& d, LPCTSTR text) {
    d.Entry().SetWindowText(text);
    d.AddEntry();
  }
  // Gives distinct numbers of equal length: n = 150 runs from 03010001 to 03010150, so the last
  // entry tells whether the list was cut short.
  static void Numbers(CSpamList& list, int n) {
    for (int i = 1; i <= n; ++i) {
      CString s;
      s.Format(u"0301%04d", i);
      list.AddTail(s);
    }
  }
};

}  // namespace

TEST_F(SpamListsTest, EditorsKeepEveryEntryBeyondTheNinetyNinthRow) {
  for (int kind = 0; kind < 2; ++kind) {
    CSpamList list;
    Numbers(list, 150);
    std::unique_ptr<CSpamListEditorDlg> dlg;
    if (kind == 0) dlg = std::make_unique<CRegisterSpamNumberDlg>(&owner);
    else dlg = std::make_unique<CRegisterSpamSentenceDlg>(&owner);
    dlg->SetSpamList(&list);
    dlg->SetTargetWindow(&owner);
    int rows = 0;
    CString last;
    ASSERT_EQ(RunEditor(*dlg, [&](CSpamListEditorDlg& d) {
                // The rows are read while the dialog is open, as its list control is gone after
                // DoModal. Rows count from 0, so row 149 is the 150th entry.
                rows = d.RowCount();
                last = d.RowText(149);
              }),
              IDOK);
    EXPECT_EQ(rows, 150) << kind;
    EXPECT_EQ(last, CString(u"03010150")) << kind;
    ASSERT_EQ(list.GetCount(), 150) << kind;
    EXPECT_EQ(list.GetTail(), CString(u"03010150")) << kind;
    EXPECT_EQ(list.GetHead(), CString(u"03010001")) << kind;
  }
}

// The five entries give three boxes in this order: 287 for the length, then 288 twice for the
// duplicates. "+49301234567" is the international form of 0301234567, so comparing plain texts
// would not catch it.
TEST_F(SpamListsTest, NumberEntriesAreCleanedCheckedForLengthAndDuplicates) {
  CSpamList list;
  CRegisterSpamNumberDlg dlg(&owner);
  dlg.SetSpamList(&list);
  std::vector<CString> rows;
  ASSERT_EQ(RunEditor(dlg, [&](CSpamListEditorDlg& d) {
              Type(d, u"12-3");           // three characters left: refused
              Type(d, u" 030-1234567 ");  // kept without the dash and the blanks
              Type(d, u"0301234567");     // the same number: refused
              Type(d, u"+49301234567");   // the same subscriber: refused
              Type(d, u"0401234567");
              // Reads one row more than expected; the empty text for row 2 shows that the refused
              // entries left no row behind.
              for (int r = 0; r < 3; ++r) rows.push_back(d.RowText(r));
            }),
            IDOK);
  EXPECT_EQ(boxes, (std::vector<CString>{Str(287), Str(288), Str(288)}));
  EXPECT_EQ(rows, (std::vector<CString>{u"0301234567", u"0401234567", u""}));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHead(), CString(u"0301234567"));
}

// The dash is dropped here as well, but inner and closing blanks stay, so "Win a-prize " is kept
// as "Win aprize ". The third entry differs from that only in letter case and is refused with 292.
TEST_F(SpamListsTest, SentenceEntriesKeepBlanksAndCompareWithoutCase) {
  CSpamList list;
  CRegisterSpamSentenceDlg dlg(&owner);
  dlg.SetSpamList(&list);
  ASSERT_EQ(RunEditor(dlg, [&](CSpamListEditorDlg& d) {
              Type(d, u"a");
              Type(d, u"Win a-prize ");
              Type(d, u"WIN APRIZE ");
            }),
            IDOK);
  EXPECT_EQ(boxes, (std::vector<CString>{Str(291), Str(292)}));
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetHead(), CString(u"Win aprize "));
}

// Initialise may clear only the editor's own rows; the caller's list is written on OK. Cancel must
// therefore leave all three numbers and send the target no WM_SAVE_ITEM.
TEST_F(SpamListsTest, CancelLeavesTheListAlsoAfterInitialise) {
  CSpamList list;
  Numbers(list, 3);
  CRegisterSpamNumberDlg dlg(&owner);
  dlg.SetSpamList(&list);
  dlg.SetTargetWindow(&owner);
  ASSERT_EQ(RunEditor(dlg, [](CSpamListEditorDlg& d) { d.Initialise(); }, IDCANCEL), IDCANCEL);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_TRUE(owner.Of(WM_SAVE_ITEM).empty());
}

// onModal runs twice here. The first call comes from the settings dialog and clicks its button,
// which opens the editor inside it; the second comes from that editor. The list stays empty
// although the settings dialog itself ends with Cancel.
TEST_F(SpamListsTest, InitialiseAndOkEmptyTheListAndTheTargetIsToldTwice) {
  CSpamList numbers, sentences;
  Numbers(numbers, 5);
  CSpamRegistrySettingDlg settings(&owner);
  settings.SetAllSpamItemList(&numbers, &sentences);
  settings.SetTargetWindow(&owner);
  HWND settingsWnd = nullptr;
  onModal = [&](HWND h) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (dynamic_cast<CSpamRegistrySettingDlg*>(w)) {
      // Kept for the second call, which has to close this outer dialog as well as the editor.
      settingsWnd = h;
      ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(CSpamRegistrySettingDlg::IDC_ADD_NUMBER, BN_CLICKED),
                     (LPARAM)::GetDlgItem(h, CSpamRegistrySettingDlg::IDC_ADD_NUMBER));
    } else if (auto* editor = dynamic_cast<CSpamListEditorDlg*>(w)) {
      editor->Initialise();
      ::PostMessageW(h, WM_COMMAND, IDOK, 0);
      ::PostMessageW(settingsWnd, WM_COMMAND, IDCANCEL, 0);
    }
  };
  settings.DoModal();
  const auto saves = owner.Of(WM_SAVE_ITEM);
  ASSERT_EQ(saves.size(), 2u);
  for (const auto& s : saves) EXPECT_EQ(s.lParam, ITEM_TYPE_SPAM_NUMBER);
  EXPECT_EQ(numbers.GetCount(), 0);
}

TEST_F(SpamListsTest, TheFilterSettingIsAppliedByTheBoxOnly) {
  CSpamRegistrySettingDlg settings(&owner);
  // Both flags start with the opposite of what is expected, so the test also fails if onModal
  // never reaches the dialog.
  bool applyAtStart = true, applyAfterClick = false;
  onModal = [&](HWND h) {
    auto* d = dynamic_cast<CSpamRegistrySettingDlg*>(CWnd::FromHandlePermanent(h));
    if (!d) return;
    applyAtStart = d->ApplyButton().IsWindowEnabled() != FALSE;
    // SetCheck changes the mark without sending a click notification, so the handler is called by
    // hand on the next line.
    d->FilterBox().SetCheck(BST_CHECKED);
    d->OnSpamMessageImmediately();
    applyAfterClick = d->ApplyButton().IsWindowEnabled() != FALSE;
    d->OnAdapt();
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  };
  settings.DoModal();
  EXPECT_FALSE(applyAtStart);
  EXPECT_TRUE(applyAfterClick);
  EXPECT_EQ(CGlobalFunction::MyGetProfileInt(u"EnvironmentSettings", u"SpamFiltering", 0), 1u);
  // Exactly one box, from OnAdapt: the OK that follows must not apply the setting again.
  EXPECT_EQ(boxes, std::vector<CString>{Str(670)});
}
