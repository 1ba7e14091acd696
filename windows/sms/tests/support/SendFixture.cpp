/*
 * Drives whole send jobs from the frame to a modem simulator, with the recording owner as the
 * application's main window. SendJob hands a message to the frame and pumps until the job has
 * ended; meanwhile the handlers in owner.answers and onModal collect what the sending code reports
 * and answer its questions. Tests set the answers beforehand and read the collected lists
 * afterwards. StartModem relies on the facade and owner from SetUp, so it has to come after that
 * and before a job meant to reach the simulator.
 */
#include "SendFixture.h"

#include "RetransferMessageDlg.h"
#include "SendSMSThread.h"

#include <tav/user.h>

namespace smstest {

void SendTest::SetUp() {
  DialogTest::SetUp();
  // A fatal failure in the base SetUp only returns from that function, so it has to be checked for
  // here.
  if (HasFatalFailure()) return;
  app.m_pMainWnd = &owner;
  facade = std::make_unique<RoutelayAdapter>();
  CommonFlagAdapter().SetModemIsConnectedOrNot(1);
  frame = std::make_unique<RecordingFrame>(&owner);
  ASSERT_TRUE(frame->CreateFrame());

  // For kinds 0 and 2 the LPARAM is a heap record that the receiver has to delete; for others it
  // is left alone. The text is copied out first, and onProgress runs last, when the record is gone
  // and the text is already listed.
  owner.answers[WM_SMS_SEND_PROGRESS] = [this](WPARAM w, LPARAM l) -> LRESULT {
    if (w == 0 || w == 2) {
      auto* record = reinterpret_cast<SMS_SEND_PROGRESS_RECORD*>(l);
      progressWindows.push_back(record->pWnd);
      const CString text = record->strText;
      delete record;
      progressTexts.push_back(text);
      if (onProgress) onProgress(text);
    }
    return 0;
  };
  owner.answers[WM_SENDING_SMS_CANCELED] = [this](WPARAM, LPARAM) -> LRESULT {
    frame->CancelSendingSMS();
    return 0;
  };
  // Answers 1 only if the test allows it and a long message is being sent; otherwise the cancel
  // flag stays untouched.
  owner.answers[WM_CANCEL_LONG_SMS] = [this](WPARAM, LPARAM) -> LRESULT {
    if (!longCancel || !facade->GetIsSendingLongMessage()) return 0;
    facade->SetIsCancelSendingLongMessage(1);
    return 1;
  };
  owner.answers[WM_SAVE_ITEM] = [this](WPARAM w, LPARAM) -> LRESULT {
    saved.push_back(*reinterpret_cast<CMessageItem*>(w));
    return 0;
  };
  owner.answers[WM_DELETE_ITEMS] = [this](WPARAM w, LPARAM) -> LRESULT {
    auto* list = reinterpret_cast<CList<CMessageItem, CMessageItem&>*>(w);
    for (POSITION pos = list->GetHeadPosition(); pos;) deleted.push_back(list->GetNext(pos));
    return 0;
  };
  onModal = [this](HWND h) {
    auto* dlg = dynamic_cast<CRetransferMessageDlg*>(CWnd::FromHandlePermanent(h));
    if (!dlg) return;
    ResendShown shown;
    for (int i = 0; i < dlg->GetFailedList().GetItemCount(); ++i) shown.failed.push_back(dlg->GetFailedList().GetItemText(i, 0));
    for (int i = 0; i < dlg->GetWaitingList().GetItemCount(); ++i)
      shown.waiting.push_back(dlg->GetWaitingList().GetItemText(i, 0));
    shown.question = dlg->GetQuestionText();
    resendShown.push_back(shown);
    const size_t k = resendShown.size() - 1;
    // Each dialog takes the answer at its own position. With one answer given, a second dialog has
    // k = 1 and falls back to Cancel, so an unexpected one closes instead of holding up the test.
    const ResendAnswer a = k < resendAnswers.size() ? resendAnswers[k] : ResendAnswer::Cancel;
    if (a == ResendAnswer::Cancel) {
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    // Unticks all rows and then goes on to OK, which confirms an empty choice. Any other answer
    // leaves the ticks as the dialog set them.
    if (a == ResendAnswer::ConfirmNone) {
      for (int i = 0; i < dlg->GetFailedList().GetItemCount(); ++i) dlg->GetFailedList().SetCheck(i, FALSE);
      for (int i = 0; i < dlg->GetWaitingList().GetItemCount(); ++i) dlg->GetWaitingList().SetCheck(i, FALSE);
    }
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  };
}

// A job still running uses the frame and the port, so it is waited for first. The port is closed
// while both facade and simulator exist, and only then do these go.
void SendTest::TearDown() {
  WaitForEnd(15000, true);
  frame.reset();
  if (sim && facade) facade->DisconnectATPort(1);
  sim.reset();
  facade.reset();
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  app.m_pMainWnd = nullptr;
  DialogTest::TearDown();
}

bool SendTest::StartModem(std::string* why) {
  sim = std::make_unique<tavtest::ModemSimHarness>(tavtest::ModemSimHarness::Options{});
  if (!sim->Started()) {
    *why = "the modem simulator did not start: " + sim->error();
    return false;
  }
  ATConnectionAdapter::SetTargetWndForAT(&owner);
  // Widens the path byte by byte, which is right for plain ASCII only.
  std::u16string path(sim->DevicePath().begin(), sim->DevicePath().end());
  if (facade->ConnectATPort(path.c_str()) != 1) {
    *why = "the simulator's port did not open";
    return false;
  }
  CString response;
  // ATE0 turns the echo off. The sent lines are cleared after it, so PdusSent counts only what the
  // test sends.
  facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT);
  sim->Ok("sent clear");
  return true;
}

int SendTest::PdusSent() {
  int n = 0;
  for (auto& line : sim->Lines("sent"))
    if (!line.empty()) ++n;
  return n;
}

void SendTest::SendJob(const CString& receivers, const CString& text, int kind) {
  CMessageItem item;
  item.SetMessageType(MESSAGE_TYPE_SENT);
  item.SetMessageStoredPosition(kind == 1 ? MESSAGE_STORED_POSITION_DRAFTS : MESSAGE_STORED_POSITION_SENT);
  item.SetStoragePosition(STORAGE_POSITION_PC);
  item.SetSendOrReceivedPhoneNumber(receivers);
  item.SetMainMessage(text);
  item.SetIndex(7);
  // SendMessage returns only after the frame has handled the message, so the local item can be
  // passed by address.
  frame->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&item, kind);
  WaitForEnd();
}

// The reports arrive as window messages on this thread, so waiting has to pump them. With
// onlyIfBegun it returns at once if no sending state was seen, which spares tests without a job
// the timeout.
void SendTest::WaitForEnd(int timeoutMs, bool onlyIfBegun) {
  // A job has ended when a run told the view the job is finished or the
  // window heard that the user declined, and no run is sending any more.
  auto ended = [this] {
    bool told = !owner.Of(WM_SMS_SEND_COMPLETED).empty();
    if (frame)
      for (auto& s : frame->got)
        if (s.msg == WM_SMS_RETRANSFER_CANCELED) told = true;
    return told && !CommonFlagAdapter().IsMessageToBeSendingNow();
  };
  if (onlyIfBegun && owner.Of(WM_SMS_SENDING_STATE).empty()) return;
  tav::PumpMessagesUntil(ended, (DWORD)timeoutMs);
  PumpFor(50);  // a run answered with the resend's start ends without a word
}

CString SendTest::Progress(int i, int n, int p, int m) {
  CString s;
  s.Format(Str(767), i, n, p, m);
  return s;
}

// The text behind the id must hold as many integer placeholders as the overload passes; Format
// does not check this.
CString SendTest::Fmt(UINT id, int a, int b) {
  CString s;
  s.Format(Str(id), a, b);
  return s;
}

CString SendTest::Fmt(UINT id, int a, int b, int c) {
  CString s;
  s.Format(Str(id), a, b, c);
  return s;
}

// Keeps the order of arrival across the three messages, so a test can check that state, progress
// and completion follow each other properly.
std::vector<UINT> SendTest::ViewMessages() const {
  std::vector<UINT> out;
  for (auto& s : owner.sent)
    if (s.msg == WM_SMS_SENDING_STATE || s.msg == WM_SMS_SEND_PROGRESS || s.msg == WM_SMS_SEND_COMPLETED)
      out.push_back(s.msg);
  return out;
}

std::vector<WPARAM> SendTest::ProgressKinds() const {
  std::vector<WPARAM> out;
  for (auto& s : owner.Of(WM_SMS_SEND_PROGRESS)) out.push_back(s.wParam);
  return out;
}

}  // namespace smstest
