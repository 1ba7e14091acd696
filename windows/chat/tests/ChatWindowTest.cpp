// The chat window headless, driven by messages, with the dialog tests'
// recording owner as the main view: the refusals before a send, a send that
// completes or fails, the worker's order of messages, incoming messages of
// the partner and of others, the partner change, closing with and without
// unsaved entries, and a save that asks before replacing a file.
#include <gtest/gtest.h>

#include <CommonFlagAdapter.h>

#include "ConvoviewFrame.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "SendSMSThread.h"
#include "support/DialogFixture.h"

#include <cstdio>
#include <memory>

namespace {

// Replaces the two steps that a headless test can't let run freely: starting the worker and asking
// for a file name. The job is only stored, so a test plays the worker by sending the window its
// messages one by one.
class TestFrame : public CConvoviewFrame {
 public:
  using CConvoviewFrame::CConvoviewFrame;
  // Owned by the frame, which deletes it when a new job arrives or the frame ends. A test that
  // hands the job to someone else must set this to null first.
  _SEND_SMS_THREAD_PARAM* job = nullptr;
  // Points to a flag in the fixture, which outlives the frame. The destructor sets it, and that is
  // how a test learns that the window has closed and its object is gone.
  bool* gone = nullptr;
  CString chosen;  // the save dialog's answer; empty: cancelled
  CString proposed;
  ~TestFrame() override {
    delete job;
    if (gone) *gone = true;
  }

 protected:
  void StartSendJob(_SEND_SMS_THREAD_PARAM* j) override {
    delete job;
    job = j;
  }
  // An empty chosen path returns FALSE and so plays a cancelled dialog; the name the window
  // suggested is kept in proposed.
  BOOL ChooseSavePath(const CString& p, CString& path) override {
    proposed = p;
    path = chosen;
    return !chosen.IsEmpty();
  }
};

class ChatWindowTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(loaded);
    facade = std::make_unique<RoutelayAdapter>();
    facade->SetModemIsConnectedOrNot(1);
    facade->SetMessageIsToBeSendingNow(0);
    // Message boxes are answered with No until a test changes boxAnswer, and their texts are
    // collected in boxes.
    AnswerBoxes(IDNO);
    contact.SetName(u"Anna");
    contact.SetCellPhoneNumber(u"01701234567");
    contacts.AddTail(contact);
    frame = new TestFrame(&owner);
    frame->gone = &gone;
    ASSERT_TRUE(frame->Create(CConvoviewFrame::IDD, CWnd::FromHandle(::GetDesktopWindow())));
    // The frame is given a pointer to the fixture's own list, so the list has to live as long as
    // the frame does.
    frame->SetAllXMLPhoneBookListPointer(&contacts);
    frame->SetReceiverNameAndNumber(u"", u"0170-1234567");
    frame->ShowWindow(SW_SHOW);
    Pump();
  }
  void TearDown() override {
    // The flag is tested first because the frame deletes itself on closing, and the pointer must
    // not be used after that.
    if (!gone && frame->GetSafeHwnd()) frame->DestroyWindow();
    facade.reset();
    DialogTest::TearDown();
  }
  static CString S(UINT id) { return CGlobalFunction::GetStringFromResource(id); }
  static CString State(UINT id) {
    CString s;
    s.Format(S(518), (LPCTSTR)S(id));
    return s;
  }
  bool Enabled(int id) { return frame->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  CXTPTaskPanelGroup* Bubble(int id) { return frame->GetPanel().FindGroup(id); }
  void Receive(LPCTSTR number, LPCTSTR text) {
    CMessageItem item;
    item.SetSendOrReceivedPhoneNumber(number);
    item.SetMainMessage(text);
    // SendMessage returns after the window has handled the message, which is why the item can live
    // on the stack.
    frame->SendMessage(WM_CHAT_MESSAGE_RECEIVED, (WPARAM)&item, 0);
  }
  void Write(LPCTSTR text) { SetText(*frame, CConvoviewFrame::IDC_MESSAGE, text); }

  std::unique_ptr<RoutelayAdapter> facade;
  CPhoneBookItem contact;
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  TestFrame* frame = nullptr;
  bool gone = false;
};

// The partner is set as 0170-1234567, and both the box and the partner number show it without the
// dash. The contact list knows this number as Anna, yet opening the window does not fill in the
// name.
TEST_F(ChatWindowTest, OpensAtItsSizeWithTheNumberShown) {
  CRect rc;
  frame->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(252, 487));
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_NUMBER), CString(u"01701234567")) << "no name: the number";
  EXPECT_EQ(frame->GetPartnerNumber(), CString(u"01701234567"));
  EXPECT_EQ(frame->GetPanel().FindGroup(0)->GetAt(0)->GetCaption(), S(512));
  // A named partner: the box shows the name and the number stays the number.
  frame->SetReceiverNameAndNumber(u"Anna", u"0170-1234567");
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_NUMBER), CString(u"Anna"));
  EXPECT_EQ(frame->GetPartnerNumber(), CString(u"01701234567"));
  // A number typed into the box becomes the partner number without its dashes.
  SetText(*frame, CConvoviewFrame::IDC_NUMBER, u"0171-55");
  EXPECT_EQ(frame->GetPartnerNumber(), CString(u"017155"));
}

// Each row breaks one condition and keeps the others, so the box that appears belongs to that
// condition. A refusal must leave no job behind and the Send button enabled, so that the user can
// correct the input and try again.
TEST_F(ChatWindowTest, RefusalsBeforeASend) {
  struct Case {
    const char* what;
    int modem, sending;
    LPCTSTR number, text;
    UINT box;
  } cases[] = {
      {"no modem", 0, 0, u"0170", u"hi", 133},
      {"another send", 1, 1, u"0170", u"hi", 517},
      {"no partner", 1, 0, u"", u"hi", 258},
      {"only spaces", 1, 0, u"0170", u"   ", 256},
  };
  for (const Case& c : cases) {
    facade->SetModemIsConnectedOrNot(c.modem);
    facade->SetMessageIsToBeSendingNow(c.sending);
    frame->SetReceiverNameAndNumber(u"", c.number);
    Write(c.text);
    // Cleared for each row, so that the count of one below covers this click alone.
    boxes.clear();
    Click(*frame, CConvoviewFrame::IDC_SEND);
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0], S(c.box)) << c.what;
    EXPECT_EQ(frame->job, nullptr) << c.what;
    EXPECT_TRUE(Enabled(CConvoviewFrame::IDC_SEND)) << c.what;
  }
}

// Follows a message by hand through the states the worker would report: the click creates the job
// and locks the boxes, WM_CHAT_SENDING creates the bubble, and WM_CHAT_SENT or WM_CHAT_SEND_FAILED
// settles it and unlocks the boxes.
TEST_F(ChatWindowTest, ACompletedSendBecomesAnEntryAndAFailedOneDoesNot) {
  Write(u"Hello Anna");
  Click(*frame, CConvoviewFrame::IDC_SEND);
  ASSERT_NE(frame->job, nullptr);
  EXPECT_EQ(frame->job->pTargetWnd, &owner);
  EXPECT_EQ(frame->job->pSendingWnd, frame);
  EXPECT_EQ(frame->job->nKind, 0);
  EXPECT_EQ(CString(frame->job->pMessage->GetSendOrReceivedPhoneNumber()), CString(u"01701234567"));
  EXPECT_EQ(CString(frame->job->pMessage->GetMainMessage()), CString(u"Hello Anna"));
  EXPECT_EQ(frame->job->pMessage->GetMessageType(), MESSAGE_TYPE_SENT);
  // The controls are locked by the click itself, before any report from the worker, so a second
  // click can't start another send.
  for (int id : {CConvoviewFrame::IDC_SEND, CConvoviewFrame::IDC_MESSAGE, CConvoviewFrame::IDC_NUMBER})
    EXPECT_FALSE(Enabled(id)) << id;

  frame->SendMessage(WM_CHAT_SENDING, 0, 0);
  EXPECT_EQ(frame->GetSendingId(), 1);
  ASSERT_NE(Bubble(1), nullptr);
  EXPECT_EQ(Bubble(1)->GetCaption(), CString(u"Anna")) << "named from the contact list";
  EXPECT_EQ(frame->GetPartnerName(), CString(u"Anna"));
  EXPECT_EQ(Bubble(1)->GetAt(0)->GetCaption(), State(520));
  boxes.clear();
  // IDCANCEL is the close command. With a send under way it brings up box 527 and the window
  // stays, because the worker still has to report to it.
  frame->SendMessage(WM_COMMAND, IDCANCEL, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], S(527));
  EXPECT_TRUE(frame->GetSafeHwnd()) << "closing is refused while sending";

  frame->SendMessage(WM_CHAT_SENT, 0, 0);
  EXPECT_EQ(frame->GetSendingId(), 0);
  EXPECT_EQ(Bubble(1)->GetAt(0)->GetCaption(), State(521));
  EXPECT_TRUE(Enabled(CConvoviewFrame::IDC_SEND));
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE), CString(u""));
  ASSERT_EQ(frame->GetEntries().GetCount(), 1);
  const CMessengerContentsForXML& e = frame->GetEntries().GetHead();
  // For a sent message the title is string 677 and the number field holds the partner. A received
  // one has the two the other way round, as the test of incoming messages shows.
  EXPECT_EQ(CString(e.GetTitle()), S(677));
  EXPECT_EQ(CString(e.GetNumber()), CString(u"Anna"));
  EXPECT_EQ(CString(e.GetMessageW()), CString(u"Hello Anna"));

  Write(u"second");
  Click(*frame, CConvoviewFrame::IDC_SEND);
  frame->SendMessage(WM_CHAT_SENDING, 0, 0);
  frame->SendMessage(WM_CHAT_SEND_FAILED, 0, 0);
  // The failed message keeps its bubble with the next id, 2, while the entries stay at one. Bubble
  // ids therefore can't be used as positions in the entry list.
  ASSERT_NE(Bubble(2), nullptr);
  EXPECT_EQ(Bubble(2)->GetAt(0)->GetCaption(), State(526));
  EXPECT_TRUE(Bubble(2)->GetAt(0)->IsBold());
  EXPECT_EQ(frame->GetEntries().GetCount(), 1) << "a failed message is not kept";
  EXPECT_TRUE(Enabled(CConvoviewFrame::IDC_MESSAGE));
  EXPECT_TRUE(Enabled(CConvoviewFrame::IDC_NUMBER));
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE), CString(u""));
}

TEST_F(ChatWindowTest, TheWorkerTellsTheWindowAndTheMainViewInOrder) {
  // No port is open: the facade refuses the message.
  Write(u"refused");
  Click(*frame, CConvoviewFrame::IDC_SEND);
  ASSERT_NE(frame->job, nullptr);
  _SEND_SMS_THREAD_PARAM* job = frame->job;
  // The worker procedure takes over the job, so the pointer is cleared here to keep the frame's
  // destructor from deleting it a second time.
  frame->job = nullptr;
  owner.Clear();
  // Called directly on the test's thread, so the whole send has run by the time it returns and no
  // pumping is needed.
  ChatSendThreadProc(job);  // as in Mobile Broadband mode, on this thread
  std::vector<UINT> toView;
  for (const dlgtest::Sent& s : owner.sent)
    if (s.msg == WM_SMS_SENDING_STATE || s.msg == WM_SMS_SEND_COMPLETED) toView.push_back(s.msg);
  // The completed message comes between the two state messages even though this send was refused.
  // It tells the main view that the worker has ended with this window, not that the message went
  // out.
  EXPECT_EQ(toView, (std::vector<UINT>{WM_SMS_SENDING_STATE, WM_SMS_SEND_COMPLETED, WM_SMS_SENDING_STATE}));
  ASSERT_EQ(owner.Of(WM_SMS_SEND_COMPLETED).size(), 1u);
  EXPECT_EQ(owner.Of(WM_SMS_SEND_COMPLETED)[0].wParam, (WPARAM)frame);
  ASSERT_NE(Bubble(1), nullptr);
  EXPECT_EQ(Bubble(1)->GetAt(0)->GetCaption(), State(526));
  EXPECT_EQ(frame->GetSendingId(), 0);
  // The flag must be cleared after a failure too, or each later send would be refused as a second
  // one.
  EXPECT_EQ(CommonFlagAdapter().IsMessageToBeSendingNow(), 0);
}

// A message from another number leaves no bubble. The partner's own is recognised although it is
// written with a dash here, since numbers are compared without dashes.
TEST_F(ChatWindowTest, OnlyThePartnersMessagesArrive) {
  Receive(u"+491709999999", u"not for this chat");
  EXPECT_EQ(frame->GetBubbleCount(), 0);
  Receive(u"0170-1234567", u"Hi from Anna");
  ASSERT_NE(Bubble(1), nullptr);
  EXPECT_EQ(Bubble(1)->GetCaption(), S(677));
  EXPECT_EQ(Bubble(1)->GetAt(0)->GetCaption(), State(522));
  EXPECT_TRUE(Bubble(1)->IsSpecialGroup());
  ASSERT_EQ(frame->GetEntries().GetCount(), 1);
  const CMessengerContentsForXML& e = frame->GetEntries().GetHead();
  EXPECT_EQ(CString(e.GetTitle()), CString(u"01701234567")) << "no name: the number";
  EXPECT_EQ(CString(e.GetNumber()), S(677));
}

// Answering No leaves bubbles and entries alone. Yes removes both and empties the partner number,
// so that messages of two partners don't end up in one conversation.
TEST_F(ChatWindowTest, APartnerChangeAsksAndEmptiesTheConversation) {
  Receive(u"01701234567", u"one");
  boxes.clear();
  boxAnswer = IDNO;
  frame->SendMessage(WM_CHAT_CHECK_NUMBER_CHANGE, 0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], S(516));
  EXPECT_EQ(frame->GetBubbleCount(), 1);
  boxAnswer = IDYES;
  frame->SendMessage(WM_CHAT_CHECK_NUMBER_CHANGE, 0, 0);
  EXPECT_EQ(frame->GetBubbleCount(), 0);
  EXPECT_EQ(Bubble(1), nullptr);
  EXPECT_EQ(frame->GetEntries().GetCount(), 0);
  EXPECT_EQ(frame->GetPartnerNumber(), CString(u""));
  boxes.clear();
  // The number has already been released by the Yes above, so the same message now passes without
  // a box.
  frame->SendMessage(WM_CHAT_CHECK_NUMBER_CHANGE, 0, 0);
  EXPECT_TRUE(boxes.empty()) << "asked once while the number is being changed";
}

TEST_F(ChatWindowTest, ClosingAsksOnlyForUnsavedEntries) {
  Receive(u"01701234567", u"one");
  boxes.clear();
  boxAnswer = IDNO;
  frame->SendMessage(WM_COMMAND, IDCANCEL, 0);
  // From here on the frame no longer exists. The checks that follow read the owner and the
  // collected boxes, and the ASSERT keeps them from running on a window that stayed open.
  ASSERT_TRUE(gone);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], S(528));
  EXPECT_EQ(owner.Of(WM_CHAT_WINDOW_CLOSED).size(), 1u);
}

TEST_F(ChatWindowTest, ASaveGoesThroughTheMainViewAndAsksBeforeReplacing) {
  Receive(u"01701234567", u"one");
  SYSTEMTIME one{2026, 12, 4, 31, 1, 5, 0, 0}, thirteen = one;
  // The two times differ by twelve hours, so on a 12-hour clock both would give 01H05M00S and the
  // later save would be offered the earlier file's name.
  thirteen.wHour = 13;
  EXPECT_NE(frame->ProposedFileName(one), frame->ProposedFileName(thirteen));
  EXPECT_EQ(frame->ProposedFileName(thirteen), CString(u"01701234567_2026Y12M31D_13H05M00S.xml"));

  ::CreateDirectoryW(CGlobalFunction::GetDataDir(0), nullptr);
  const CString path = CGlobalFunction::GetDataDir(1) + u"chat.xml";
  // Writing the file is the main view's task. This answer creates an empty file under the path in
  // the second parameter, which is what makes the second save find an existing file. The 0 it
  // returns is taken as success, as the saved count of 1 shows.
  owner.answers[WM_SAVE_CHAT_CONTENTS] = [&](WPARAM, LPARAM l) -> LRESULT {
    FILE* f = _wfopen(reinterpret_cast<LPCTSTR>(l), u"w");
    if (f) fclose(f);
    return 0;
  };
  frame->chosen = path;
  boxAnswer = IDOK;
  Click(*frame, CConvoviewFrame::IDC_SAVE);
  ASSERT_EQ(owner.Of(WM_SAVE_CHAT_CONTENTS).size(), 1u);
  EXPECT_EQ(owner.Of(WM_SAVE_CHAT_CONTENTS)[0].wParam, (WPARAM)&frame->GetEntries());
  EXPECT_EQ(frame->GetSavedEntryCount(), 1);

  boxes.clear();
  boxAnswer = IDNO;
  Click(*frame, CConvoviewFrame::IDC_SAVE);
  ASSERT_FALSE(boxes.empty());
  CString ask;
  ask.Format(S(533), (LPCTSTR)path);
  EXPECT_EQ(boxes[0], ask);
  // Still the one request from the first save: with the answer No the main view is not called
  // again.
  EXPECT_EQ(owner.Of(WM_SAVE_CHAT_CONTENTS).size(), 1u) << "not replaced";
  ::DeleteFileW(path);

  // Saved: closing does not ask.
  boxes.clear();
  // One entry exists and one is counted as saved, so nothing would be lost and the window closes
  // without asking. The declined second save has not changed that.
  frame->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ChatWindowTest, TheMessageBoxKeepsToOneMessageAndSymbolsFitTheLimit) {
  Write(CString(u'a', 161));
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE), CString(u'a', 160)) << "one more is cut off";
  EXPECT_EQ(frame->GetMessageLimit(), 160);
  // One non-GSM letter turns the whole text to the limit of 70, so these 81 characters are cut to
  // 70 even though 80 of them are GSM letters.
  Write(u"ж" + CString(u'a', 80));
  EXPECT_EQ(frame->GetMessageLimit(), 70);
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE).GetLength(), 70);
  // A symbol that does not fit is not inserted; one that fits is, "&&" as "&".
  frame->SendMessage(WM_ADD_SYMBOL, (WPARAM)u"\u263A", 0);
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE).GetLength(), 70);
  Write(u"x");
  // A doubled ampersand is how a caption writes a single one, so one character has to arrive in
  // the box.
  frame->SendMessage(WM_ADD_SYMBOL, (WPARAM)u"&&", 0);
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE).Find(u'&') >= 0, true);
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE).Find(u"&&"), -1);
}

}  // namespace
