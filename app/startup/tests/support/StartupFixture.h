// Shared by the start-up tests: an application object with settings, the
// facade with a target window of this thread that records the end reports
// of the readers, a database engine on a fresh folder of the test root, the
// modem simulator and the log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <RoutelayAdapter.h>
#include <SQLEngine.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModemSimHarness.h"
#include "SimReaders.h"

namespace startuptest {

class StartupApp : public CWinApp {
 public:
  StartupApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

// A message that reached the target window.
struct Report {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  CString text;  // of WM_SMS_PDU_RECEIVED
};

class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the simulator and opens the port, echo off, as after the start.
  void StartModem(const tavtest::ModemSimHarness::Options& options = {});
  bool Ctl(const std::string& command);
  // A reader context over this fixture, with short pauses.
  SimReaderContext Context();
  static bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000);
  std::vector<CString> Log();
  bool LogHas(const CString& text);
  // A log line that holds the text: none, for texts that must not be logged.
  bool LogHoldsAnywhere(const CString& text);
  std::vector<Report> Reports();
  std::vector<Report> ReportsOf(UINT message);
  static HWND Target();
  // What the target answers to WM_SMS_PDU_RECEIVED (1: filed) from now on.
  static void SetPduAnswer(LRESULT answer);
  // The command lines the simulator received.
  std::vector<std::string> Sent();

  // Database rows on the SIM side.
  std::vector<CPhoneBookItem> SimContacts();
  std::vector<CMessageItem> SimMessages();

  StartupApp m_app;
  std::unique_ptr<RoutelayAdapter> m_facade;
  std::unique_ptr<CSQLEngine> m_engine;
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  std::atomic<int> m_stop{0};
};

// A delivered SMS-DELIVER PDU in hex (service centre first), 7-bit or UCS2,
// as part `seq` of `total` of reference `ref` (total 0: a single message).
std::string DeliverPdu(const std::string& from, const std::u16string& text, int ref = 0, int total = 0,
                       int seq = 0, const std::string& stamp = "62102110000000");
std::string SubmitPdu(const std::string& to, const std::u16string& text);
std::string StatusReportPdu(int reference, const std::string& recipient, int status);

}  // namespace startuptest
