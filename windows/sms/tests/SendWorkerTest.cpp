// The send job on its worker thread (AT mode) through the connection facade
// against the modem simulator, with a recording main view: the messages of a
// run in their order, what is stored, the resend dialog's lists and the
// summaries, for complete, refused, cancelled and resent runs.
#include <gtest/gtest.h>

#include "SendSMSThread.h"
#include "support/SendFixture.h"
#include "../../../common/tests/support/TestLanguage.h"

namespace {

using smstest::ResendAnswer;
using smstest::SendTest;

// Adds a single, timed refusal to the send fixture. The refusal is tied to a progress text, so a
// test chooses the receiver that fails by naming what the worker announces for it.
class Worker : public SendTest {
 protected:
  void SetUp() override {
    SendTest::SetUp();
    if (HasFatalFailure()) return;
    std::string why;
    if (!StartModem(&why)) GTEST_SKIP() << why;
  }
  // The simulator refuses the next message when the worker announces this text.
  void RefuseAt(const CString& progress) {
    // The text is captured by value because the callback runs long after RefuseAt has returned.
    onProgress = [this, progress](const CString& text) {
      if (text == progress && !refused) {
        refused = true;
        Sim("fault error on=AT+CMGS count=1");
      }
    };
  }
  // Set once the fault has been armed. A progress text can come up again, as when a resend covers
  // the same number of receivers, and without the flag the resend would be refused as well.
  bool refused = false;
};

// A complete run from start to end; the other tests differ from this sequence of messages.
TEST_F(Worker, ThreeReceiversAllSentAreStoredOnceWithTheSummary) {
  int priority = 0;
  // Read from inside the callback, while the worker is certain to be running.
  onProgress = [&](const CString&) { priority = ::GetThreadPriority(SmsSendStateOfLibrary().pThread->m_hThread); };
  SendJob(u"111;222;333;", u"hello");
  EXPECT_EQ(priority, THREAD_PRIORITY_IDLE);
  EXPECT_EQ(PdusSent(), 3);
  // The first receiver's text appears twice: once when the run opens and once with that receiver's
  // own step.
  EXPECT_EQ(progressTexts, (std::vector<CString>{Progress(1, 3, 1, 1), Progress(1, 3, 1, 1), Progress(2, 3, 1, 1),
                                                  Progress(3, 3, 1, 1)}));
  EXPECT_EQ(ViewMessages(), (std::vector<UINT>{WM_SMS_SENDING_STATE, WM_SMS_SEND_PROGRESS, WM_SMS_SEND_PROGRESS,
                                               WM_SMS_SEND_PROGRESS, WM_SMS_SEND_PROGRESS, WM_SMS_SEND_PROGRESS,
                                               WM_SMS_SENDING_STATE, WM_SMS_SEND_COMPLETED}));
  // 0 opens the run, 2 comes once for each of the three receivers and 1 closes it as complete; a
  // stopped run closes with 3 instead.
  EXPECT_EQ(ProgressKinds(), (std::vector<WPARAM>{0, 2, 2, 2, 1}));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"111;222;333;"));
  EXPECT_EQ(saved[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SENT);
  EXPECT_TRUE(resendShown.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(260, 3, 3));
  EXPECT_NE(SmsSendStateOfLibrary().pThread, nullptr) << "the run had a thread of its own";
  // The worker hands the completion over as a window message, so it is handled on the thread that
  // owns the frame although the sending ran elsewhere.
  EXPECT_EQ(frame->completionThread, ::GetCurrentThreadId()) << "answered on the window's thread";
  for (CWnd* w : progressWindows) EXPECT_EQ(w, frame.get()) << "the worker's records name the sending window";
  EXPECT_EQ(SmsSendStateOfLibrary().nSentCount.load(), 3);
  EXPECT_EQ(CommonFlagAdapter().IsMessageToBeSendingNow(), 0);
}

// The refusal at 222 ends the run, so 333 is never tried. That splits the receivers into 111 sent,
// 222 failed and 333 waiting, and the draft takes the last two.
TEST_F(Worker, ARefusedReceiverEndsTheRunAndADeclinedResendKeepsTheRestAsDraft) {
  RefuseAt(Progress(2, 3, 1, 1));
  SendJob(u"111;222;333;", u"hello");
  EXPECT_EQ(PdusSent(), 1);
  EXPECT_EQ(ProgressKinds().back(), 3u) << "the box closes as stopped";
  const SmsSendState& state = SmsSendStateOfLibrary();
  EXPECT_EQ(state.strSent, CString(u"111;"));
  EXPECT_EQ(state.strFailed, CString(u"222;"));
  EXPECT_EQ(state.strWaiting, CString(u"333;"));
  ASSERT_EQ(resendShown.size(), 1u);
  EXPECT_EQ(resendShown[0].failed, std::vector<CString>{u"222"});
  EXPECT_EQ(resendShown[0].waiting, std::vector<CString>{u"333"});
  // The question counts failed and waiting receivers together, hence 2.
  EXPECT_EQ(resendShown[0].question, Fmt(264, 2, 0).Left(Fmt(264, 2, 0).GetLength()));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"111;"));
  EXPECT_EQ(saved[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SENT);
  EXPECT_EQ(CString(saved[1].GetSendOrReceivedPhoneNumber()), CString(u"222;333;"));
  EXPECT_EQ(saved[1].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
  ASSERT_EQ(boxes.size(), 1u);
  // One sent, three in total, two unsent.
  EXPECT_EQ(boxes[0], Fmt(268, 1, 3, 2));
  EXPECT_EQ(frame->completionAnswers, std::vector<LRESULT>{-1});
  EXPECT_TRUE(owner.Of(WM_SMS_SEND_COMPLETED).empty()) << "a declined resend ends with the window's box";
}

// With the Korean interface the summaries take the total first.
TEST_F(Worker, KoreanSummariesPutTheTotalFirst) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_KOREAN));
  ASSERT_EQ(CGlobalFunction::GetLanguageResouceID(), LANGUAGE_ID_KOREAN);
  RefuseAt(Progress(2, 3, 1, 1));
  SendJob(u"111;222;333;", u"hello");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(268, 3, 1, 2));
  // Sent straight to the window with a total of 5 and 2 sent, so the third number must be worked
  // out as 3.
  frame->SendMessage(WM_SMS_RETRANSFER_CANCELED, 5, 2);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Fmt(268, 5, 2, 3));
  // The language outlasts the test, and the summaries of the tests that follow expect the other
  // order.
  tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
}

// The cancel comes while 222 is being announced and takes effect before it goes out, so one PDU is
// sent. The receiver at which the run stopped is listed as failed and the later one as waiting.
TEST_F(Worker, ACancelFoundAtTheNextReceiverGivesTheCancelledQuestion) {
  onProgress = [this](const CString& text) {
    if (text == Progress(2, 3, 1, 1)) frame->SendMessage(WM_SENDING_SMS_CANCELED, 0, 0);
  };
  SendJob(u"111;222;333;", u"hi");
  EXPECT_EQ(PdusSent(), 1);
  ASSERT_EQ(frame->got.size() > 0, true);
  bool outcomeCancelled = false;
  for (auto& s : frame->got)
    if (s.msg == WM_SMS_SEND_COMPLETED && s.lParam == SMS_RUN_CANCELLED) outcomeCancelled = true;
  EXPECT_TRUE(outcomeCancelled);
  ASSERT_EQ(resendShown.size(), 1u);
  EXPECT_EQ(resendShown[0].failed, std::vector<CString>{u"222"});
  EXPECT_EQ(resendShown[0].waiting, std::vector<CString>{u"333"});
  CString q;
  // A cancelled run asks with text 265 where a failed one uses 264; the number is again the unsent
  // receivers.
  q.Format(Str(265), 2);
  EXPECT_EQ(resendShown[0].question, q);
}

// The cancel arrives at part 2 of 5 for the first receiver. One part has gone out by then, but a
// receiver counts as a whole, so 111 is listed as failed.
TEST_F(Worker, ALongMessageStoppedBetweenItsPartsFailsThatReceiver) {
  // Makes the view answer that it has taken the cancel as one for a long message, so
  // CancelSendingSMS leaves the worker's event alone.
  longCancel = true;
  CString text;
  for (int i = 0; i < 700; ++i) text += (WCHAR)(u'a' + i % 26);
  ASSERT_EQ(CGlobalFunction::CalPageCount(text), 5);
  onProgress = [this](const CString& t) {
    if (t == Progress(1, 2, 2, 5)) frame->SendMessage(WM_SENDING_SMS_CANCELED, 0, 0);
  };
  SendJob(u"111;222;", text);
  EXPECT_EQ(PdusSent(), 1) << "only the first part went out";
  EXPECT_EQ(progressTexts.front(), Progress(1, 2, 1, 5));
  ASSERT_EQ(resendShown.size(), 1u);
  EXPECT_EQ(resendShown[0].failed, std::vector<CString>{u"111"});
  EXPECT_EQ(resendShown[0].waiting, std::vector<CString>{u"222"});
  CString q;
  q.Format(Str(264), 2);
  EXPECT_EQ(resendShown[0].question, q) << "stopped between parts: a failure, not a cancel";
  // A timeout of 0 only polls the event; FALSE means that it is not signalled.
  EXPECT_TRUE(frame->GetCancelEvent().Lock(0) == FALSE) << "the cancel event stays unsignalled";
}

// The first run sends 111 and hands over to a second worker, which sends 222 and 333. The first
// must then stay quiet, or the user would see two summaries for one job.
TEST_F(Worker, AConfirmedResendRunsTheTickedReceiversAndTheFirstRunSaysNothingMore) {
  RefuseAt(Progress(2, 3, 1, 1));
  resendAnswers = {ResendAnswer::ConfirmAll};
  SendJob(u"111;222;333;", u"hello");
  EXPECT_EQ(PdusSent(), 3);
  // The first answer belongs to the refused run: it tells that worker that a resend has replaced
  // it.
  EXPECT_EQ(frame->completionAnswers.front(), SMS_RESEND_STARTED);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"111;"));
  EXPECT_EQ(CString(saved[1].GetSendOrReceivedPhoneNumber()), CString(u"222;333;"));
  EXPECT_EQ(saved[1].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SENT);
  EXPECT_EQ(owner.Of(WM_SMS_SEND_COMPLETED).size(), 1u) << "only the resend run ends the job";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(260, 2, 2));
  // The box above speaks of the resend's two receivers, while the shared counters go on from the
  // first run and end at 3 of 3.
  EXPECT_EQ(SmsSendStateOfLibrary().nSentCount.load(), 3);
  EXPECT_EQ(SmsSendStateOfLibrary().nTotalReceivers.load(), 3);
}

// The first run sends 111 and stops at 222; the resend sends 222 and stops at 333. After the
// second dialog is declined the summary is 2 sent, 3 in total, 1 unsent.
TEST_F(Worker, AResendThatFailsAgainAndIsDeclinedCountsTheWholeJob) {
  int refusals = 0;
  onProgress = [&](const CString& text) {
    // The counter ties each text to its run: the second of three in the first, the second of two
    // in the resend.
    if ((text == Progress(2, 3, 1, 1) && refusals == 0) || (text == Progress(2, 2, 1, 1) && refusals == 1)) {
      ++refusals;
      Sim("fault error on=AT+CMGS count=1");
    }
  };
  resendAnswers = {ResendAnswer::ConfirmAll, ResendAnswer::Cancel};
  SendJob(u"111;222;333;", u"hello");
  EXPECT_EQ(PdusSent(), 2);
  ASSERT_EQ(resendShown.size(), 2u);
  EXPECT_EQ(resendShown[1].failed, std::vector<CString>{u"333"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(268, 2, 3, 1)) << "every receiver sent so far, of the job as first started";
}

// Confirming with nothing ticked keeps the unsent receivers as a draft, as
// the summary that follows says; an edited draft is deleted on a send and
// must not be lost that way.
TEST_F(Worker, AnEmptyConfirmationStoresTheDraftThatItsSummaryPromises) {
  RefuseAt(Progress(1, 2, 1, 1));
  resendAnswers = {ResendAnswer::ConfirmNone};
  // The last argument is the job kind; 1 sends the message as an edited draft.
  SendJob(u"111;222;", u"draft", 1);
  ASSERT_EQ(deleted.size(), 1u);
  // The index shows that the deleted entry is the draft the job was started from.
  EXPECT_EQ(deleted[0].GetIndex(), 7);
  EXPECT_EQ(deleted[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
  // Nobody was reached, so no sent copy is stored and the single save is the new draft with both
  // receivers.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"111;222;"));
  EXPECT_EQ(saved[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
  EXPECT_EQ(frame->completionAnswers, std::vector<LRESULT>{-2});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(268, 0, 2, 2));
}

// The resend of an edited draft is stored as sent once it went out, not
// back into the drafts it was deleted from.
TEST_F(Worker, AResentDraftIsStoredAsSent) {
  RefuseAt(Progress(1, 2, 1, 1));
  resendAnswers = {ResendAnswer::ConfirmAll};
  SendJob(u"111;222;", u"draft", 1);
  // Deleted once although two runs took place, because the resend starts as an ordinary send and
  // does not touch the drafts.
  ASSERT_EQ(deleted.size(), 1u);
  // The refused run had reached nobody, so the one save comes from the resend.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(CString(saved[0].GetSendOrReceivedPhoneNumber()), CString(u"111;222;"));
  EXPECT_EQ(saved[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SENT);
  EXPECT_EQ(saved[0].GetMessageType(), MESSAGE_TYPE_SENT);
}

TEST_F(Worker, AnEditedDraftSentToAllMovesToTheSentFolder) {
  SendJob(u"111;", u"draft", 1);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_DRAFTS);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SENT);
  // The sent copy is made from the job's message and keeps its index; only the stored position
  // changes.
  EXPECT_EQ(saved[0].GetIndex(), 7);
}

// A last receiver without its ';' is still a receiver: it is sent, counted,
// stored and summed up; a receivers text with none at all is a failed run.
TEST_F(Worker, ReceiversAreCountedAsTakenNotBySeparators) {
  // One separator but two receivers: a count by ';' would give 1 and the progress would read 2 of
  // 1.
  SendJob(u"111;222", u"x");
  EXPECT_EQ(PdusSent(), 2);
  ASSERT_EQ(saved.size(), 1u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Fmt(260, 2, 2));
  EXPECT_EQ(progressTexts.back(), Progress(2, 2, 1, 1));
  EXPECT_EQ(SmsSendStateOfLibrary().nTotalReceivers.load(), 2);
}

// The run opens and closes as stopped without a step in between. The resend dialog still appears,
// with both lists empty.
TEST_F(Worker, NoReceiverAtAllEndsAsAFailedRun) {
  SendJob(u";;", u"x");
  EXPECT_EQ(PdusSent(), 0);
  EXPECT_EQ(ProgressKinds(), (std::vector<WPARAM>{0, 3}));
  bool failed = false;
  for (auto& s : frame->got)
    if (s.msg == WM_SMS_SEND_COMPLETED && s.lParam == SMS_RUN_FAILED) failed = true;
  EXPECT_TRUE(failed);
  ASSERT_EQ(resendShown.size(), 1u);
  EXPECT_TRUE(resendShown[0].failed.empty() && resendShown[0].waiting.empty());
}

TEST_F(Worker, WithoutTheModemNoJobStarts) {
  // The simulator stays up and only the flag is cleared, so it is the window's own check that
  // stops the job.
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  CMessageItem item;
  item.SetSendOrReceivedPhoneNumber(u"111;");
  frame->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&item, 0);
  // Gives a worker that was started after all the time to show itself; without the wait the empty
  // lists would prove nothing.
  PumpFor(300);
  // The window itself tells the main frame about unread messages; nothing of a send job.
  EXPECT_TRUE(ViewMessages().empty());
  EXPECT_TRUE(owner.Of(WM_SAVE_ITEM).empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(133));
  // A resend makes the same check for itself, so the notice appears a second time and still no job
  // starts.
  frame->ReTransferSendFailedMessages(u"111;");
  PumpFor(300);
  EXPECT_TRUE(ViewMessages().empty());
  EXPECT_TRUE(owner.Of(WM_SAVE_ITEM).empty());
  EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
