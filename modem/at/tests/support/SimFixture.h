// The command-set tests: the layer against the modem simulator, with an
// application object whose settings live under a registry key, so that the
// stored PIN state can be read back.
#pragma once

#include <GlobalFunction.h>

#include <memory>
#include <string>

#include "ModemSimHarness.h"
#include "AtFixture.h"

namespace attest {

class SettingsApp : public CWinApp {
 public:
  SettingsApp() : CWinApp(u"AtSets") { SetRegistryKey(u"Tavrino Test"); }
};

class SimFixture : public AtFixture {
 protected:
  void Start(const tavtest::ModemSimHarness::Options& options = {}) {
    m_sim = std::make_unique<tavtest::ModemSimHarness>(options);
    ASSERT_TRUE(m_sim->Started()) << m_sim->error();
    std::u16string path(m_sim->DevicePath().begin(), m_sim->DevicePath().end());
    ASSERT_EQ(m_at.ConnectATPort(path.c_str()), 1);
    CString response;
    // Echo off, as after the start-up, so answers start with the result.
    ASSERT_EQ(m_at.SendATCommand(_T("E0"), response, AT_PREFIX_AT), error_S_OK);
    ASSERT_TRUE(m_sim->Ok("history clear"));
  }
  void StartSample() {
    tavtest::ModemSimHarness::Options options;
    options.sample = true;
    Start(options);
  }
  void TearDown() override {
    m_at.DisconnectATPort(1);
    m_sim.reset();
    AtFixture::TearDown();
  }
  bool Ctl(const std::string& command) { return m_sim->Ok(command); }
  // The command lines the simulator received since the last clear.
  std::vector<std::string> Sent() {
    std::vector<std::string> lines;
    for (std::string& line : m_sim->History())
      if (!line.empty()) lines.push_back(line);
    return lines;
  }
  bool LogHas(const CString& text) {
    for (const CString& line : Log())
      if (line.Find(text) >= 0) return true;
    return false;
  }
  static int PinUseStatus() {
    return (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), -1);
  }
  static void SetPinUseStatus(int n) {
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), n);
  }

  SettingsApp m_app;
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
};

}  // namespace attest
