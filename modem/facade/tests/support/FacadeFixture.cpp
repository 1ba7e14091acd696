/*
 * Runs each facade test against a fresh adapter whose debug output is captured. SetUp installs a
 * hook that strips a fixed prefix and appends each line to a process-wide log; the test pumps
 * messages and searches that log; TearDown ends with the hook's removal. The log is guarded by a
 * mutex, and readers get a copy, so lines can arrive while a test walks through them.
 */
#include "FacadeFixture.h"

#include <tav/kernel.h>

#include <mutex>

namespace facadetest {

namespace {
std::mutex g_lock;
std::vector<CString> g_log;
}  // namespace

CWnd& FacadeFixture::Target() {
  static CWnd target;
  if (!target.GetSafeHwnd())
    target.CreateEx(0, AfxRegisterWndClass(0), _T("main"), WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0);
  return target;
}

void FacadeFixture::SetUp() {
  TavSetDebugOutputHook([](const char16_t* text) {
    CString line(text);
    const CString prefix = _T("VX_K5702: ");
    if (line.Left(prefix.GetLength()) == prefix) line = line.Mid(prefix.GetLength());
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.push_back(line);
  });
  m_facade = std::make_unique<RoutelayAdapter>();
  m_facade->SetTargetWnd(&Target());
  std::lock_guard<std::mutex> lock(g_lock);
  g_log.clear();
}

void FacadeFixture::TearDown() {
  m_facade->DisconnectATPort(1);
  m_sim.reset();
  // With 0 ms the pump empties the queue once and returns, so messages already posted are
  // dispatched while the facade still exists.
  PumpUntil([] { return false; }, 0);
  m_facade.reset();
  TavSetDebugOutputHook(nullptr);
}

void FacadeFixture::StartSimulator(const tavtest::ModemSimHarness::Options& options) {
  m_sim = std::make_unique<tavtest::ModemSimHarness>(options);
  ASSERT_TRUE(m_sim->Started()) << m_sim->error();
}

bool FacadeFixture::PumpUntil(const std::function<bool()>& done, DWORD ms) {
  ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    // Waits at most 50 ms at a time, so done() is tested again even when no message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)std::min<ULONGLONG>(end - now, 50), QS_ALLINPUT);
  }
}

std::vector<CString> FacadeFixture::Log() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_log;
}

bool FacadeFixture::LogHas(const CString& text) {
  for (const CString& line : Log())
    if (line.Find(text) >= 0) return true;
  return false;
}

}  // namespace facadetest
