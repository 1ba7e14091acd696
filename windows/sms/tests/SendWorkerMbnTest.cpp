// The send job in Mobile Broadband mode: the window calls the worker on its
// own thread, so the run, the resend dialog and a resend run all happen
// inside the window's handling of the composed message; after a nested
// resend the outer run sends nothing more.
#include <gtest/gtest.h>
#include <tav/kernel.h>

#include "SendSMSThread.h"
#include "support/SendFixture.h"

namespace {

// Windows 7: the Mobile Broadband path, fixed at the first mode query.
const bool kWindows7 = (TavSetWindowsVersion(6, 1), true);

using smstest::ResendAnswer;
using smstest::SendTest;

// Checks that Mobile Broadband mode is really on before a test runs; in AT mode the sends would
// return early and the checks on the calling thread would be meaningless.
class MbnWorker : public SendTest {
 protected:
  void SetUp() override {
    SendTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(kWindows7);
    ASSERT_EQ(CommonFlagAdapter().EnableMBNMode(), 1);
    std::string why;
    // Without a simulator there is nothing to send to, so the test is skipped with the reason
    // instead of failing.
    if (!StartModem(&why)) GTEST_SKIP() << why;
  }
};

// The first run sends 111 and is refused at 222. The confirmed resend then sends 222 and 333 from
// inside the completion handler, which makes three PDUs in all.
TEST_F(MbnWorker, TheWholeRunAndItsResendHappenInsideTheWindowsCall) {
  bool refused = false;
  std::vector<DWORD> threads;
  onProgress = [&](const CString& text) {
    threads.push_back(::GetCurrentThreadId());
    // The fault is armed when the second of three receivers is announced, so it hits that
    // receiver's message; the flag keeps it to one refusal.
    if (text == Progress(2, 3, 1, 1) && !refused) {
      refused = true;
      Sim("fault error on=AT+CMGS count=1");
    }
  };
  resendAnswers = {ResendAnswer::ConfirmAll};
  CMessageItem item;
  item.SetMessageType(MESSAGE_TYPE_SENT);
  item.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
  item.SetSendOrReceivedPhoneNumber(u"111;222;333;");
  item.SetMainMessage(u"hello");
  frame->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&item, 0);
  // Nothing left to wait for: it has all run.
  EXPECT_EQ(CommonFlagAdapter().IsMessageToBeSendingNow(), 0);
  EXPECT_EQ(PdusSent(), 3);
  for (DWORD t : threads) EXPECT_EQ(t, ::GetCurrentThreadId());
  EXPECT_EQ(frame->completionThread, ::GetCurrentThreadId());
  EXPECT_EQ(frame->completionAnswers, (std::vector<LRESULT>{0, SMS_RESEND_STARTED}))
      << "the nested run's answer comes first, the outer run is told to stop";
  EXPECT_EQ(owner.Of(WM_SMS_SEND_COMPLETED).size(), 1u) << "the outer run sends no further message";
  // Two for each run, and there were two runs: the first one and the nested resend.
  EXPECT_EQ(owner.Of(WM_SMS_SENDING_STATE).size(), 4u);
  ASSERT_EQ(boxes.size(), 1u);
  // The closing summary counts the resend alone, two of two.
  EXPECT_EQ(boxes[0], Fmt(260, 2, 2));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(CString(saved[1].GetSendOrReceivedPhoneNumber()), CString(u"222;333;"));
}

// No resend answer is queued, and the dialog then counts as declined. The first receiver is
// already refused, so nothing is stored as sent and the summary reads 0 sent, 2 in total, 2
// unsent.
TEST_F(MbnWorker, ADeclinedResendEndsWithTheDraftSummary) {
  bool refused = false;
  onProgress = [&](const CString& text) {
    if (text == Progress(1, 2, 1, 1) && !refused) {
      refused = true;
      Sim("fault error on=AT+CMGS count=1");
    }
  };
  CMessageItem item;
  item.SetSendOrReceivedPhoneNumber(u"111;222;");
  item.SetMainMessage(u"x");
  frame->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&item, 0);
  EXPECT_EQ(frame->completionAnswers, std::vector<LRESULT>{-1});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(268, 0, 2, 2));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
}

// Here 111 goes out and 222 is refused. The sent copy is stored before the dialog and the draft
// after it, which fixes the order of saved; the summary is 1 sent, 2 in total, 1 unsent.
TEST_F(MbnWorker, AnEmptyConfirmationKeepsTheUnsentAsDraftToo) {
  bool refused = false;
  onProgress = [&](const CString& text) {
    if (text == Progress(2, 2, 1, 1) && !refused) {
      refused = true;
      Sim("fault error on=AT+CMGS count=1");
    }
  };
  resendAnswers = {ResendAnswer::ConfirmNone};
  CMessageItem item;
  item.SetSendOrReceivedPhoneNumber(u"111;222;");
  item.SetMainMessage(u"x");
  frame->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&item, 0);
  // -2 sets a confirmation with nobody ticked apart from a declined dialog, which gives -1.
  EXPECT_EQ(frame->completionAnswers, std::vector<LRESULT>{-2});
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"111;"));
  EXPECT_EQ(CString(saved[1].GetSendOrReceivedPhoneNumber()), CString(u"222;"));
  EXPECT_EQ(saved[1].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(268, 1, 2, 1));
}

}  // namespace
