// The main frame's SIM codes in Mobile Broadband mode (a Windows 7 system):
// the check at start still asks the AT port, while the dialog's requests go
// to the simulated Mobile Broadband service and its results come back
// through the frame's event handling to the one PIN dialog.
#include <tav/kernel.h>

#include "MbnEvents.h"
#include "PinFrameSupport.h"
#include "QVStatusLog.h"

CQVStatusLog g_StatusLog;

namespace {

using namespace pinframetest;

const bool kWindows7 = (TavSetWindowsVersion(6, 1), true);

// The frame's side of the events as far as the PIN results need it.
class EventHost : public IMbnEventHost {
 public:
  RoutelayAdapter* facade = nullptr;
  CFramePin* pin = nullptr;
  int ReadyState() override { return (int)facade->GetCurrentMBNReadyState(); }
  int RegisterState() override { return (int)facade->GetCurrentMBNRegisterState(); }
  int ActivationState() override { return 0; }
  void RequestToMbn(int nCode, long lArgument) override { facade->RequestToMBN(nCode, lArgument); }
  bool PostToPinDialog(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    return pin && pin->PostToPinDialog(nMessage, wParam, lParam);
  }
  void UpdateRssi(int) override {}
  void PostDeviceRemoved() override {}
  void SetState(int, int) override {}
  void StartTimer(UINT, UINT) override {}
  void StopTimer(UINT) override {}
  void ToEngineeringDialog(UINT, LPARAM) override {}
  void ReadSimMessagesDirectly() override {}
  void ViewConnectionResult(WPARAM, LPARAM) override {}
  int ContextActive() override { return 0; }
  bool QueryContext(CString&) override { return false; }
};

class PinFrameMbn : public PinFrame {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kWindows7);
    PinFrame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(facade->EnableMBNMode(), 1);
    com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    eventHost.facade = facade.get();
    eventHost.pin = pin.get();
    MBNConnectionAdapter::SetTargetWndForMBN(&frame);
    frame.answers[WM_MBN_NOTIFICATION] = [this](WPARAM code, LPARAM param) {
      return events.OnNotification(code, param);
    };
    if (facade->MB_InitModem().IsEmpty()) GTEST_SKIP() << "the simulated Mobile Broadband service did not answer";
    started = true;
    facade->MB_RegisterForNotification();
    facade->SetModemIsConnectedOrNot(1);
  }
  void TearDown() override {
    eventHost.pin = nullptr;
    if (started) facade->ReleaseAllInterface();
    PinFrame::TearDown();
    if (com) CoUninitialize();
  }
  // The SIM's state, and the service's PIN state read again as at the start.
  void SimState(const char* state) {
    ASSERT_TRUE(Sim(state));
    facade->MB_GetPinTypeAndState();
    PumpFor(300);
  }
  // Pumps until the dialog has ended or the time is up.
  static bool WaitEnd(CDialog& d, DWORD ms = 5000) {
    const DWORD start = ::GetTickCount();
    while (d.ContinueModal() && ::GetTickCount() - start < ms) PumpFor(20);
    return !d.ContinueModal();
  }
  bool WaitBoxes(size_t n, DWORD ms = 5000) {
    const DWORD start = ::GetTickCount();
    while (boxes.size() < n && ::GetTickCount() - start < ms) PumpFor(20);
    return boxes.size() >= n;
  }
  bool WaitMode(PinDlg& d, _PIN_PUK_MODE mode, DWORD ms = 5000) {
    const DWORD start = ::GetTickCount();
    while (d.GetPinMode() != mode && ::GetTickCount() - start < ms) PumpFor(20);
    return d.GetPinMode() == mode;
  }

  EventHost eventHost;
  CMbnEvents events{eventHost};
  bool com = false, started = false;
};

TEST_F(PinFrameMbn, WrongThenRightPinAtStartThroughTheService) {
  ASSERT_TRUE(Sim("sim pin 2580"));
  SimState("sim state pin");
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_ENTER_PIN);
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(594, 3));
    EnterCode(d, u"0000");
    EXPECT_TRUE(d.ContinueModal()) << "the dialog waits for the result";
    ASSERT_TRUE(WaitBoxes(1));
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(545, 2));
    EnterCode(d, u"2580");
    EXPECT_TRUE(WaitEnd(d));
  });
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(boxes, std::vector<CString>{Str(547)});
  EXPECT_EQ(facade->GetPinStatus(), 0) << "nothing to enter any more";
  EXPECT_EQ(SimGet("get sim"), "OK READY");
  EXPECT_TRUE(pin->PinCheck(asked));
  EXPECT_EQ(host.forcedClose + host.closes, 0);
  NoCodeLogged({u"0000", u"2580"});
}

TEST_F(PinFrameMbn, ThreeWrongPinsBlockTheDeviceAndThePukUnblocksIt) {
  SimState("sim state pin");
  OnDialog<PinDlg>([&](PinDlg& d) {
    for (size_t i = 1; i <= 2; ++i) {
      EnterCode(d, u"0000");
      ASSERT_TRUE(WaitBoxes(i));
    }
    EnterCode(d, u"0000");
    // The third failure comes with the device blocked.
    ASSERT_TRUE(WaitMode(d, PIN_PUK_MODE_PUK));
    EXPECT_EQ(Label(d, PinDlg::kText), Str(679));
    EXPECT_EQ(facade->GetPinStatus(), 2);
    EXPECT_EQ(PinUseStatus(), 2);
    EnterThree(d, u"12345678", u"8642");
    EXPECT_TRUE(WaitEnd(d));
  });
  EXPECT_FALSE(pin->PinCheck(asked));
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(facade->GetPinRetries(), 3);
  EXPECT_EQ(facade->GetPinStatus(), 0);
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(SimGet("get pin"), "OK 8642");
  NoCodeLogged({u"12345678", u"8642"});
}

TEST_F(PinFrameMbn, PinUseOnAndOffAndPinChangeFromTheSettings) {
  SimState("sim state unlocked");
  SetPinUseStatus(0);
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(542, 3));
    EnterCode(d, u"1234");
    EXPECT_TRUE(WaitEnd(d));
  });
  pin->OnShowPinUseDialog();
  EXPECT_EQ(boxes, std::vector<CString>{Str(546)});
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(SimGet("get pin-lock"), "OK 1");

  boxes.clear();
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_CHANGE_PIN);
    // The attempts the last result left.
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(572, 3));
    EnterThree(d, u"1234", u"1357");
    EXPECT_TRUE(WaitEnd(d));
  });
  pin->OnShowPinChangeDialog();
  EXPECT_EQ(boxes, std::vector<CString>{Str(574)});
  EXPECT_EQ(SimGet("get pin"), "OK 1357");

  boxes.clear();
  OnDialog<PinDlg>([&](PinDlg& d) {
    EXPECT_EQ(Label(d, PinDlg::kText), Fmt(567, 3));
    EnterCode(d, u"1357");
    EXPECT_TRUE(WaitEnd(d));
  });
  pin->OnShowPinUseDialog();
  EXPECT_EQ(boxes, std::vector<CString>{Str(568)});
  EXPECT_EQ(PinUseStatus(), 0);
  EXPECT_EQ(SimGet("get pin-lock"), "OK 0");
}

}  // namespace
