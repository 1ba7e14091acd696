// The send progress box (its text, cancel handshake and the two ways it
// ends) and the resend dialog (lists, question, checked numbers).
#include <gtest/gtest.h>

#include "ComposeFixture.h"
#include "MessageTable.h"
#include "RetransferMessageDlg.h"
#include "SendSMSProgressDialog.h"

namespace {

using dlgtest::ComposeTest;

// Adds up all waits of a test, so splitting one wait into several would give the same total.
DWORD g_slept = 0;
// Returns at once, so the cancel test does not really wait its full second.
void RecordSleep(DWORD ms) { g_slept += ms; }

class ProgressBox : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    g_slept = 0;
    // The hook is static and outlives a single box, so TearDown has to take it out again or later
    // tests would keep adding to g_slept.
    CSendSMSProgressDialog::SetCancelSleep(RecordSleep);
  }
  void TearDown() override {
    CSendSMSProgressDialog::SetCancelSleep(nullptr);
    ComposeTest::TearDown();
  }
  std::vector<UINT> Messages() {
    std::vector<UINT> out;
    for (auto& s : owner.sent) out.push_back(s.msg);
    return out;
  }
};

TEST_F(ProgressBox, TextUpdatesAndCancelAsksTheOwnerThenEndsByItself) {
  auto* box = new CSendSMSProgressDialog(&owner);
  box->SetDialogTitle(u"Sending");
  // Null keeps the earlier text, here as well as in SetMainMessage and UpdateMainMessage.
  box->SetDialogTitle(nullptr);
  box->SetMainMessage(u"1 of 3");
  box->SetMainMessage(nullptr);
  ASSERT_TRUE(box->Create(CSendSMSProgressDialog::IDD, &owner));
  box->ShowWindow(SW_SHOW);
  CRect rc;
  box->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(350, 170));
  EXPECT_EQ(Caption(*box), CString(u"Sending"));
  EXPECT_EQ(box->GetMainMessage(), CString(u"1 of 3"));
  // Changes the label of a box that is already open, while SetMainMessage above was called before
  // the window existed.
  box->UpdateMainMessage(u"2 of 3");
  box->UpdateMainMessage(nullptr);
  CString line;
  box->GetTextLine().GetString(line);
  EXPECT_EQ(line, CString(u"2 of 3"));
  EXPECT_EQ(Title(box->GetCancelButton()), Str(180));
  CRect client;
  box->GetClientRect(&client);
  const CRect pic = box->GetPictureRect();
  EXPECT_EQ(pic.left, (client.Width() - pic.Width()) / 2);
  EXPECT_GT(pic.Width(), 0);

  // The test disables the owner itself, so that the box's enabling it again can be seen.
  owner.EnableWindow(FALSE);
  // After this call the box pointer must not be used any more; everything below looks only at the
  // owner.
  Click(*box, IDCANCEL);  // the box deletes itself
  // The owner first hears of the cancel, then enables its views, and only then learns that the box
  // is gone.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SENDING_SMS_CANCELED, WM_ENABLE_VIEW_WINDOWS, WM_SMS_PROGRESS_DIALOG_DESTROYED}));
  EXPECT_EQ(owner.Of(WM_ENABLE_VIEW_WINDOWS)[0].wParam, 1u);
  EXPECT_EQ(g_slept, 1000u);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ProgressBox, EndedByTheOwnerItSendsNoDestroyedNotice) {
  auto* box = new CSendSMSProgressDialog(&owner);
  ASSERT_TRUE(box->Create(CSendSMSProgressDialog::IDD, &owner));
  owner.EnableWindow(FALSE);
  // Here the owner ends the box and deletes it itself, so it needs no notice that the box was
  // destroyed.
  box->OnEnd();
  EXPECT_TRUE(owner.IsWindowEnabled());
  delete box;
  EXPECT_TRUE(owner.Of(WM_SMS_PROGRESS_DIALOG_DESTROYED).empty());

  auto* forced = new CSendSMSProgressDialog(&owner);
  ASSERT_TRUE(forced->Create(CSendSMSProgressDialog::IDD, &owner));
  owner.EnableWindow(FALSE);
  // The forced close tells the owner that the box is gone but does not report a cancel. The test
  // does not delete this box.
  forced->SendMessage(WM_NO_SIM_ENFORCED_CLOSE, 0, 0);
  EXPECT_TRUE(owner.IsWindowEnabled());
  // The owner was not cleared in between, but the first box sent no such notice, so the one
  // counted is from the forced close.
  EXPECT_EQ(owner.Of(WM_SMS_PROGRESS_DIALOG_DESTROYED).size(), 1u);
  EXPECT_TRUE(owner.Of(WM_SENDING_SMS_CANCELED).empty());
}

using Resend = CRetransferMessageDlg;

TEST_F(ComposeTest, ResendListsBothKindsCheckedAndGivesTheTickedOnes) {
  Resend dlg(&owner);
  dlg.SetSendFailedSMSNumbers(u"0170-1;0170-2;");
  // The empty piece between the two semicolons makes no row, so the question counts 2 + 1 = 3
  // numbers.
  dlg.SetSendReadySMSNumbers(u"333;;");
  CString result;
  const int answer = Run<Resend>(dlg, [&](Resend& d) {
    CString q;
    q.Format(Str(264), 3);
    EXPECT_EQ(d.GetQuestionText(), q);
    EXPECT_EQ(Caption(d), Str(151));
    ASSERT_EQ(d.GetFailedList().GetItemCount(), 2);
    ASSERT_EQ(d.GetWaitingList().GetItemCount(), 1);
    EXPECT_TRUE(d.GetFailedList().GetCheck(0) && d.GetFailedList().GetCheck(1) && d.GetWaitingList().GetCheck(0));
    EXPECT_EQ(d.GetFailedList().GetItemState(0, LVIS_SELECTED), (UINT)LVIS_SELECTED);
    CRect rc;
    d.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(432, 259));
    d.GetWaitingList().SetCheck(0, FALSE);
    Click(d, IDOK);
  }, false);
  EXPECT_EQ(answer, IDOK);
  // The hyphens are dropped, so 0170-1 becomes 01701, and each number ends with a semicolon. 333
  // is missing because its tick was removed.
  EXPECT_EQ(CString(dlg.GetReTransferSMSNumbers()), CString(u"01701;01702;"));
}

TEST_F(ComposeTest, ResendAfterACancelAsksTheOtherQuestionAndNothingTickedGivesNothing) {
  Resend dlg(&owner);
  dlg.SetSendFailedSMSNumbers(u"1;");
  dlg.SetSendReadySMSNumbers(u"2;3;");
  // Switches the question from string 264 to 265; the count in it is again that of both lists, 1 +
  // 2 = 3.
  dlg.SetRetransferByCancel();
  Run<Resend>(dlg, [&](Resend& d) {
    CString q;
    q.Format(Str(265), 3);
    EXPECT_EQ(d.GetQuestionText(), q);
    d.GetFailedList().SetCheck(0, FALSE);
    d.GetWaitingList().SetCheck(0, FALSE);
    d.GetWaitingList().SetCheck(1, FALSE);
    Click(d, IDOK);
  }, false);
  // With every tick removed OK is still accepted, and the result is an empty string without a
  // stray semicolon.
  EXPECT_EQ(CString(dlg.GetReTransferSMSNumbers()), CString());
}

}  // namespace
