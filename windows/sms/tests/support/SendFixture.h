// What the send worker tests share: the dialog fixture's recording owner as
// the main view (it frees the progress records, passes a cancel back to the
// frame as the main view does, and keeps copies of the items it is asked to
// store or delete), the SMS window's send unit, the modem simulator on the
// AT port behind the connection facade, and scripted answers to the resend
// dialog.
#pragma once

#include <ModemSimHarness.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "SmsdeskFrame.h"
#include "support/DialogFixture.h"

namespace smstest {

// The SMS window's send unit with what it is sent recorded.
class RecordingFrame : public CSmsdeskFrame {
 public:
  using CSmsdeskFrame::CSmsdeskFrame;
  std::vector<dlgtest::Sent> got;
  std::vector<LRESULT> completionAnswers;
  DWORD completionThread = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER && message < 0x8000) got.push_back({message, wParam, lParam});
    const LRESULT r = CSmsdeskFrame::WindowProc(message, wParam, lParam);
    if (message == WM_SMS_SEND_COMPLETED) {
      completionAnswers.push_back(r);
      completionThread = ::GetCurrentThreadId();
    }
    return r;
  }
};

enum class ResendAnswer { Cancel, ConfirmAll, ConfirmNone };

struct ResendShown {
  std::vector<CString> failed, waiting;
  CString question;
};

class SendTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the simulator and opens its port; false (with the reason) when it cannot.
  bool StartModem(std::string* why);
  bool Sim(const std::string& command) { return sim && sim->Ok(command); }
  int PdusSent();

  // Hands a composed message to the frame as the compose dialog does and
  // waits until the job (with its resends) has ended.
  void SendJob(const CString& receivers, const CString& text, int kind = 0);
  void WaitForEnd(int timeoutMs = 30000, bool onlyIfBegun = false);

  static CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }
  static CString Progress(int i, int n, int p, int m);
  static CString Fmt(UINT id, int a, int b);
  static CString Fmt(UINT id, int a, int b, int c);
  std::vector<UINT> ViewMessages() const;  // the view's send messages, in order
  std::vector<WPARAM> ProgressKinds() const;

  std::unique_ptr<tavtest::ModemSimHarness> sim;
  std::unique_ptr<RoutelayAdapter> facade;
  std::unique_ptr<RecordingFrame> frame;
  std::vector<CString> progressTexts;           // wParam 0 and 2, in order
  std::vector<CWnd*> progressWindows;           // the window each record names
  std::function<void(const CString&)> onProgress;  // after each progress text
  std::vector<CMessageItem> saved;
  std::vector<CMessageItem> deleted;
  std::vector<ResendAnswer> resendAnswers;  // one per resend dialog, in order
  std::vector<ResendShown> resendShown;
  bool longCancel = false;  // the view stops a long message between its parts
};

}  // namespace smstest
