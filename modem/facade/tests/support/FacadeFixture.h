// Shared by the facade tests: an application object with settings, one
// facade per test, the log lines written meanwhile, and a message pump.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModemSimHarness.h"
#include "RoutelayAdapter.h"

namespace facadetest {

class FacadeApp : public CWinApp {
 public:
  FacadeApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

class FacadeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the modem simulator; its devices appear in the virtual folder.
  void StartSimulator(const tavtest::ModemSimHarness::Options& options = {});
  // Dispatches this thread's messages until done() or ms pass.
  static bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000);
  std::vector<CString> Log();
  bool LogHas(const CString& text);
  // A top-level window of this thread as the facade's target.
  static CWnd& Target();

  FacadeApp m_app;
  std::unique_ptr<RoutelayAdapter> m_facade;
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
};

}  // namespace facadetest
