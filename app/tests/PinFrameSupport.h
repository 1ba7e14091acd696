// What the tests of the main frame's SIM codes share: a stand-in main
// window, the frame as the PIN part sees it, and a fixture over the dialog
// tests' modem simulator with the PIN part on it and dialog scripts.
#pragma once

#include <gtest/gtest.h>
#include <tav/user.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "GlobalFunction.h"
#include "MainFrmPin.h"
#include "MessageTable.h"
#include "NetworkLockDlg.h"
#include "UsimPinUseSettingDlg.h"
#include "support/PinDialogFixture.h"

namespace pinframetest {

using dlgtest::PinDialogTest;
using PinDlg = CUsimPinUseSettingDlg;
using LockDlg = CNetworkLockDlg;

// The main window: the dialogs post WM_CLOSE to it, which it counts.
class FrameStandIn : public dlgtest::RecordingOwner {
 public:
  int closeRequests = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      ++closeRequests;
      return 0;
    }
    return RecordingOwner::WindowProc(message, wParam, lParam);
  }
};

// The frame as the PIN part sees it: the stand-in main window of the dialog
// tests, a settings window the test may show, and what was asked of it.
class TestHost : public IPinFrameHost {
 public:
  CWnd* frame = nullptr;
  CWnd* settings = nullptr;
  RoutelayAdapter* facade = nullptr;
  CFramePin* pin = nullptr;
  int forcedClose = 0, closes = 0, noSim = 0;
  std::vector<UINT> stopped;
  std::vector<int> releaseFlagInPauses;  // the lock-release flag at each pause

  CWnd* FrameWnd() override { return frame; }
  CWnd* VisibleSettingsWindow() override {
    return settings && settings->GetSafeHwnd() && settings->IsWindowVisible() ? settings : nullptr;
  }
  void SetForcedClose() override { ++forcedClose; }
  void StopTimer(UINT nId) override { stopped.push_back(nId); }
  void PostClose() override { ++closes; }
  void ShowNoSim() override { ++noSim; }
  void Pause(DWORD dwMs) override {
    if (pin) releaseFlagInPauses.push_back(pin->IsLockReleaseActive());
    const DWORD start = ::GetTickCount();
    tav::PumpMessagesUntil([&] { return ::GetTickCount() - start >= dwMs; }, dwMs + 50);
  }
  bool AtPortPresent() override {
    return facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME) != 0;
  }
};

class PinFrame : public PinDialogTest {
 protected:
  void SetUp() override {
    PinDialogTest::SetUp();
    facade = std::make_unique<RoutelayAdapter>();
    ASSERT_TRUE(frame.Make());
    app.m_pMainWnd = &frame;
    host.frame = &frame;
    host.facade = facade.get();
    std::string why;
    if (!StartModem(&why)) GTEST_SKIP() << why;
    SetPinUseStatus(0);
    pin = std::make_unique<CFramePin>(*facade, host);
    pin->m_timing = {10, 400, 400};
    host.pin = pin.get();
    // The dialog hands the master key to the main window, as to the frame.
    frame.answers[WM_NETWORK_LOCK_RELEASE] = [this](WPARAM w, LPARAM) {
      return pin->OnNetworkLockRelease(reinterpret_cast<const CString*>(w));
    };
  }
  void TearDown() override {
    host.pin = nullptr;
    pin.reset();
    if (settingsWnd.GetSafeHwnd()) settingsWnd.DestroyWindow();
    // Not the main window when it goes: that would post WM_QUIT.
    app.m_pMainWnd = &owner;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    PinDialogTest::TearDown();
    facade.reset();
  }

  // The script runs on each showing of a dialog of that class; one left open
  // is cancelled.
  template <class D>
  void OnDialog(std::function<void(D&)> script) {
    onModal = [this, script](HWND h) {
      auto* d = dynamic_cast<D*>(CWnd::FromHandlePermanent(h));
      if (!d) return;
      ++shown;
      script(*d);
      if (::IsWindow(h) && d->ContinueModal()) ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    };
  }
  // Characters as the user types them: each passes the dialog's PreTranslateMessage.
  static void Type(LockDlg& d, const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
      MSG m{};
      m.hwnd = d.GetDlgItem(LockDlg::kCode)->GetSafeHwnd();
      m.message = WM_CHAR;
      m.wParam = text[i];
      d.PreTranslateMessage(&m);
    }
  }
  static void EnterCode(PinDlg& d, LPCTSTR code) {
    SetText(d, PinDlg::kCode, code);
    Click(d, IDOK);
  }
  static void EnterThree(PinDlg& d, LPCTSTR first, LPCTSTR fresh) {
    SetText(d, PinDlg::kFirst, first);
    SetText(d, PinDlg::kNew, fresh);
    SetText(d, PinDlg::kRepeat, fresh);
    Click(d, IDOK);
  }
  bool SentHolds(const std::string& part) {
    for (const std::string& line : SimSent())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  void ShowSettingsWindow() {
    ASSERT_TRUE(settingsWnd.CreateEx(0, AfxRegisterWndClass(0), u"settings", WS_POPUP | WS_VISIBLE, 60, 60, 200, 100,
                                     nullptr, nullptr));
    host.settings = &settingsWnd;
  }
  void NoCodeLogged(std::initializer_list<LPCTSTR> codes) {
    for (const CString& line : log)
      for (LPCTSTR c : codes) EXPECT_EQ(line.Find(c), -1) << CStringA(line).GetString();
  }

  FrameStandIn frame;
  std::unique_ptr<RoutelayAdapter> facade;
  std::unique_ptr<CFramePin> pin;
  TestHost host;
  CWnd settingsWnd;
  int shown = 0;
  int asked = 0;  // the PIN-asked-at-start flag
};

}  // namespace pinframetest
