#include "PinDialogFixture.h"

#include <tav/kernel.h>

#include "GlobalFunction.h"

namespace dlgtest {

void PinDialogTest::SetUp() {
  DialogTest::SetUp();
  app.m_pMainWnd = &owner;
  TavSetDebugOutputHook([this](const char16_t* text) { log.push_back(CString(text)); });
}

void PinDialogTest::TearDown() {
  TavSetDebugOutputHook(nullptr);
  if (sim) at.DisconnectATPort(1);
  sim.reset();
  app.m_pMainWnd = nullptr;
  DialogTest::TearDown();
}

bool PinDialogTest::StartModem(std::string* why) {
  sim = std::make_unique<tavtest::ModemSimHarness>(tavtest::ModemSimHarness::Options{});
  if (!sim->Started()) {
    *why = "the modem simulator did not start: " + sim->error();
    return false;
  }
  ATConnectionAdapter::SetTargetWndForAT(&owner);
  std::u16string path(sim->DevicePath().begin(), sim->DevicePath().end());
  if (at.ConnectATPort(path.c_str()) != 1) {
    *why = "the simulator's port did not open";
    return false;
  }
  CString response;
  at.SendATCommand(_T("E0"), response, AT_PREFIX_AT);
  sim->Ok("history clear");
  return true;
}

std::vector<std::string> PinDialogTest::SimSent() {
  std::vector<std::string> lines;
  if (sim)
    for (std::string& line : sim->History())
      if (!line.empty()) lines.push_back(line);
  return lines;
}

CString PinDialogTest::Label(CWnd& dlg, int id) {
  CString s;
  if (auto* st = dynamic_cast<CStaticEx*>(dlg.GetDlgItem(id))) st->GetString(s);
  return s;
}

CString PinDialogTest::Caption(CWnd& dlg, int id) {
  CString s;
  if (auto* b = dynamic_cast<CHoverButtonString*>(dlg.GetDlgItem(id))) b->GetMainTitle(s);
  return s;
}

CString PinDialogTest::Fmt(UINT id, int n) {
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(id), n);
  return s;
}

CString PinDialogTest::Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

int PinDialogTest::Height(CWnd& wnd) {
  CRect r;
  wnd.GetWindowRect(&r);
  return r.Height();
}

int PinDialogTest::PinUseStatus() {
  return (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), -1);
}

void PinDialogTest::SetPinUseStatus(int n) {
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), n);
}

bool PinDialogTest::LogHolds(const CString& text) const {
  for (const CString& line : log)
    if (line.Find(text) >= 0) return true;
  return false;
}

}  // namespace dlgtest
