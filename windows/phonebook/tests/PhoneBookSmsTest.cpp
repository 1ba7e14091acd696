// SMS to the selected contacts of the phone-book window, sent through the
// connection facade to the modem simulator in Mobile Broadband mode (the
// run, the resend dialog and a resend run all happen inside the window's
// call): what is stored, the texts shown, the resend, the cancel that
// reaches this window's job, and a state kept apart from the SMS window's.
#include <CommonFlagAdapter.h>
#include <ModemSimHarness.h>
#include <tav/kernel.h>
#include <tav/user.h>

#include "ATConnectionAdapter.h"
#include "GlobalFunction.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "PhoneBookFixture.h"
#include "RetransferMessageDlg.h"
#include "RoutelayAdapter.h"
#include "SendMessageDialog.h"
#include "SendSMSThread.h"

#include <memory>

namespace {

// Windows 7: the Mobile Broadband path, fixed at the first mode query.
const bool kWindows7 = (TavSetWindowsVersion(6, 1), true);

using pbtest::PhoneBookTest;

// Fixture for sending from the phone-book window. Send hands a message to the frame, whose run
// reports progress and hands over messages to store through the fake view; the dialogs it opens on
// the way are answered by the modal hook. Tests then read what was collected in saved, boxes and
// resends. The modem is started by the tests that send, not by SetUp, so the other tests run
// without the simulator.
class SmsTest : public PhoneBookTest {
 protected:
  void SetUp() override {
    PhoneBookTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(kWindows7);
    ASSERT_EQ(CommonFlagAdapter().EnableMBNMode(), 1);
    AddContact(STORAGE_POSITION_PC, -2, u"Anna", u"+4917011111");
    AddContact(STORAGE_POSITION_PC, -2, u"Bernd", u"030555");
    facade = std::make_unique<RoutelayAdapter>();
    // The answers are posted, not sent, so that the dialog handles them in its own message loop
    // after the hook has returned.
    tav::SetModalDialogHook([this](HWND d) {
      CWnd* w = CWnd::FromHandlePermanent(d);
      if (auto* box = dynamic_cast<CMessageBoxDialog*>(w)) {
        boxes.push_back(box->GetMessageW());
        ::PostMessageW(d, WM_COMMAND, IDOK, 0);
      } else if (auto* compose = dynamic_cast<CSendMessageDialog*>(w)) {
        composeMode = compose->GetMode();
        PumpFor(300);  // the dialog fills its receivers 100 ms after it opens
        compose->GetReceiverPanel().GetReceiverList().GetAllReceiverNumbers(composeReceivers);
        ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
      } else if (auto* resend = dynamic_cast<CRetransferMessageDlg*>(w)) {
        ++resends;
        ::PostMessageW(d, WM_COMMAND, resendAnswers.empty() ? IDCANCEL : resendAnswers.front(), 0);
        // An answer serves one dialog. With {IDOK} the first resend is accepted and a further one
        // would be cancelled, so a run that keeps failing still ends.
        if (!resendAnswers.empty()) resendAnswers.erase(resendAnswers.begin());
      }
    });
    // The earlier handler is copied before it is replaced; calling view.answer from inside the new
    // one would call itself without end.
    auto base = view.answer;
    view.answer = [this, base](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // For these two values l carries a heap record that the receiver owns. The text is copied
      // out first, then the record is deleted.
      if (m == WM_SMS_SEND_PROGRESS && (w == 0 || w == 2)) {
        auto* record = reinterpret_cast<SMS_SEND_PROGRESS_RECORD*>(l);
        const CString text = record->strText;
        delete record;
        if (onProgress) onProgress(text);
        return 0;
      }
      if (m == WM_SAVE_ITEM && l == 0) {
        // A copy, because the tests look at the item after the run that owns it has ended.
        saved.push_back(*reinterpret_cast<CMessageItem*>(w));
        return 0;
      }
      if (m == WM_CANCEL_LONG_SMS) return 0;
      return base(m, w, l);
    };
  }
  void TearDown() override {
    // The port is closed while the simulator behind it still runs. A test that didn't start the
    // modem has no sim and skips this.
    if (sim && facade) facade->DisconnectATPort(1);
    sim.reset();
    facade.reset();
    PhoneBookTest::TearDown();
  }
  // Returns false with a reason instead of failing, so that a machine without a working simulator
  // skips the test.
  bool StartModem(std::string* why) {
    sim = std::make_unique<tavtest::ModemSimHarness>(tavtest::ModemSimHarness::Options{});
    if (!sim->Started()) {
      *why = "the modem simulator did not start: " + sim->error();
      return false;
    }
    ATConnectionAdapter::SetTargetWndForAT(&view);
    std::u16string path(sim->DevicePath().begin(), sim->DevicePath().end());
    if (facade->ConnectATPort(path.c_str()) != 1) {
      *why = "the simulator's port did not open";
      return false;
    }
    CString response;
    // Switches off the modem's command echo, so that answers come back without the command in
    // front.
    facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT);
    sim->Ok("sent clear");
    return true;
  }
  // Receivers are a list with a semicolon after each number, the last one included. The item may
  // live on the stack because SendMessage returns after the run is over.
  void Send(LPCTSTR receivers) {
    CMessageItem item;
    item.SetMessageType(MESSAGE_TYPE_SENT);
    item.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
    item.SetStoragePosition(STORAGE_POSITION_PC);
    item.SetSendOrReceivedPhoneNumber(receivers);
    item.SetMainMessage(u"Hello");
    frame->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&item, 0);
  }
  // A negative c stands for "no third number" and picks the two-number call; the string behind id
  // must take as many numbers as are passed.
  CString Fmt(UINT id, int a, int b, int c = -1) {
    CString s;
    if (c < 0) s.Format(Str(id), a, b);
    else s.Format(Str(id), a, b, c);
    return s;
  }
  // Builds the progress text from the same string resource as the window, so that FailReceiver can
  // recognise a receiver by plain comparison.
  CString Progress(int i, int n) {
    CString s;
    s.Format(Str(767), i, n, 1, 1);
    return s;
  }
  // Fails the send to the i-th of n receivers once.
  void FailReceiver(int i, int n) {
    // The fault is armed when the progress text for receiver i appears, and done keeps a repeated
    // text from arming it again. It hits one AT+CMGS command, so a later resend to the same number
    // goes through.
    onProgress = [this, i, n, done = false](const CString& text) mutable {
      if (!done && text == Progress(i, n)) {
        done = true;
        sim->Ok("fault error on=AT+CMGS count=1");
      }
    };
  }

  std::unique_ptr<tavtest::ModemSimHarness> sim;
  std::unique_ptr<RoutelayAdapter> facade;
  std::function<void(const CString&)> onProgress;
  std::vector<CMessageItem> saved;
  std::vector<WPARAM> resendAnswers;
  int resends = 0;
  // -1 means that no compose dialog has opened, which the refusal without a selection relies on.
  int composeMode = -1;
  CString composeReceivers;
};

TEST_F(SmsTest, TheComposeDialogOpensOnTheSelectedContacts) {
  Open();
  boxes.clear();
  frame->ListPane().List().SetAllItemsUnSelected();
  frame->SendMessage(WM_PB_SEND_MESSAGE, 0, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(398)});
  EXPECT_EQ(composeMode, -1);
  SelectRows({0, 1});
  frame->SendMessage(WM_PB_SEND_MESSAGE, 0, 0);
  EXPECT_EQ(composeMode, SEND_MESSAGE_DIALOG_TO_CONTACTS);
  EXPECT_EQ(composeReceivers, CString(u"+4917011111;030555;"));
  // The two rows are still selected, so the refusal that follows comes from the missing modem and
  // not from the selection.
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  boxes.clear();
  frame->SendMessage(WM_PB_SEND_MESSAGE, 0, 0);
  EXPECT_EQ(boxes, std::vector<CString>{Str(133)});
}

TEST_F(SmsTest, ARunThatSendsAllStoresTheMessageOnceAndKeepsItsOwnCounts) {
  std::string why;
  if (!StartModem(&why)) GTEST_SKIP() << why;
  Open();
  // The SMS window's own state gets marker values first. A run for two receivers that shared this
  // state would overwrite the 7 and the failed number.
  SmsSendState& smsWindow = SmsSendStateOfLibrary();
  smsWindow.nTotalReceivers = 7;
  smsWindow.strFailed = u"0700;";
  boxes.clear();
  Send(u"0101;0102;");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"0101;0102;"));
  EXPECT_EQ(boxes, std::vector<CString>{Fmt(260, 2, 2)});
  EXPECT_EQ(view.Of(WM_REFRESH_MESSAGE_WINDOW).size(), 1u);
  EXPECT_EQ(smsWindow.nTotalReceivers.load(), 7);
  EXPECT_EQ(smsWindow.strFailed, CString(u"0700;"));
  // The state belongs to the library and outlives the fixture, so it is put back by hand.
  smsWindow.nTotalReceivers = 0;
  smsWindow.strFailed.Empty();
}

TEST_F(SmsTest, AFailedReceiverLeadsToTheResendAndCancellingKeepsTheRestAsADraft) {
  std::string why;
  if (!StartModem(&why)) GTEST_SKIP() << why;
  Open();
  boxes.clear();
  // Receiver 1 of 3 gets the message, receiver 2 fails and receiver 3 is not tried. With no answer
  // queued the resend dialog is cancelled, so 0102 and 0103 become the draft and the summary reads
  // 1, 3 and 2.
  FailReceiver(2, 3);
  Send(u"0101;0102;0103;");
  EXPECT_EQ(resends, 1);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"0101;"));
  EXPECT_EQ(saved[1].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
  EXPECT_EQ(CString(saved[1].GetSendOrReceivedPhoneNumber()), CString(u"0102;0103;"));
  EXPECT_EQ(view.Of(WM_REFRESH_MESSAGE_WINDOW).size(), 1u);
  EXPECT_EQ(boxes, std::vector<CString>{Fmt(268, 1, 3, 2)});
}

TEST_F(SmsTest, ANestedResendEndsTheJobOnceWithOneSummary) {
  std::string why;
  if (!StartModem(&why)) GTEST_SKIP() << why;
  Open();
  boxes.clear();
  FailReceiver(2, 3);
  resendAnswers = {IDOK};
  Send(u"0101;0102;0103;");
  EXPECT_EQ(resends, 1);
  // The first receiver's sent copy, then the resend's message.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(CString(saved[1].GetSendOrReceivedPhoneNumber()), CString(u"0102;0103;"));
  // Two runs, the first and the resend nested in it, still report one end; a second notice would
  // close the same job twice.
  EXPECT_EQ(view.Of(WM_SMS_SEND_COMPLETED).size(), 1u);
  ASSERT_EQ(boxes.size(), 1u);
  // One message from the first run and two from the resend; the failed try leaves no line.
  EXPECT_EQ(sim->Lines("sent").size(), 3u);
}

// Needs no modem: the message sets the window's cancel flag whether or not a job is running.
TEST_F(SmsTest, TheProgressBoxsCancelStopsThisWindowsJob) {
  Open();
  EXPECT_FALSE(frame->IsSendCancelled());
  frame->SendMessage(WM_SENDING_SMS_CANCELED, 0, 0);
  EXPECT_TRUE(frame->IsSendCancelled());
  // Not passed on: the main view would stop the SMS window's job.
  EXPECT_TRUE(view.Of(WM_SENDING_SMS_CANCELED).empty());
}

}  // namespace
