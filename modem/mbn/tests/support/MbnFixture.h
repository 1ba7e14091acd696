// The fixture of the Mobile Broadband layer's tests: this program runs as
// Windows 7 (the layer's mode), with an application whose main window
// answers the UI-state question, a target window that records what the
// layer sends, the log lines, and a modem simulator per test whose AT port
// is open and whose Mobile Broadband side the layer finds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <ATConnectionAdapter.h>
#include <MBNConnectionAdapter.h>
#include <ModemSimHarness.h>

namespace mbntest {

struct Notice {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  CString text;             // the PDU of WM_SMS_PDU_RECEIVED
  MBN_PIN_INFO pin{};       // of notification 701
};

class MbnFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a simulator (the layer looks for every simulator of the root).
  tavtest::ModemSimHarness& StartSim(const std::vector<std::string>& extraArgs = {});
  // Opens the AT port to the first simulator.
  void OpenAtPort();
  // SetTargetWndForMBN, MB_InitModem, MB_RegisterForNotification and
  // MB_GetPinTypeAndState, as the main program starts the layer.
  CString StartUp();
  static bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000);
  std::vector<Notice> Notices();
  // Codes of WM_MBN_NOTIFICATION, "code" or "code:param" each.
  std::vector<std::string> Codes(bool withParams = true);
  bool HasCode(UINT code);
  bool WaitForCode(UINT code, DWORD ms = 5000);
  bool WaitForMessage(UINT message, DWORD ms = 5000);
  void ClearNotices();
  std::vector<CString> Log();
  bool LogHas(LPCTSTR text);
  // What the main window answers to WM_GET_UI_STATE; what the target
  // answers to WM_SMS_PDU_RECEIVED (non-zero: filed).
  static void SetUiState(int n);
  static void SetFiled(int n);
  static CWnd* Target();

  MBNConnectionAdapter m_mbn;
  ATConnectionAdapter m_at;
  std::vector<std::unique_ptr<tavtest::ModemSimHarness>> m_sims;
};

}  // namespace mbntest
