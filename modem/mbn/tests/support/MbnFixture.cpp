/*
 * Gives each test its own Mobile Broadband layer state, a simulator to talk to and a record of
 * what the layer reported. Two hidden windows share one procedure, which copies the layer's
 * messages into a list, while a debug-output hook collects the log lines. Tests read both lists as
 * copies taken under one lock. Posted messages reach the list when the test thread pumps, so the
 * waiting methods are built on PumpUntil. The windows and the application are made once per
 * process; SetUp and TearDown reset the rest.
 */
#include "MbnFixture.h"

#include <CommonFlagAdapter.h>
#include <objbase.h>
#include <tav/kernel.h>

#include <mutex>

namespace mbntest {

namespace {

// The layer's mode is fixed from the Windows version at its first question.
const bool kWindows7 = (TavSetWindowsVersion(6, 1), true);

// Guards g_notices and g_log, which the window procedure and the debug hook fill.
std::mutex g_lock;
std::vector<Notice> g_notices;
std::vector<CString> g_log;
int g_uiState = 0;
int g_filed = 1;
CWnd g_target;
CWnd g_main;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MBN_NOTIFICATION:
    case WM_INTERNET_CONNECTION_RESULT:
    case WM_MBN_HOME_PROVIDER_FOUND:
    case WM_UPDATE_DATA_CLASS:
    case WM_UPDATE_RSSI:
    case WM_SMS_PDU_RECEIVED: {
      Notice n{message, wParam, lParam, CString(), {}};
      // wParam points at the sender's CString, so the text is copied during the call; the raw
      // pointer kept in the notice is not to be followed later.
      if (message == WM_SMS_PDU_RECEIVED) n.text = *reinterpret_cast<CString*>(wParam);
      if (message == WM_MBN_NOTIFICATION && wParam == MBN_NOTIFY_GET_PIN_STATE_COMPLETE && lParam)
        n.pin = *reinterpret_cast<MBN_PIN_INFO*>(lParam);
      std::lock_guard<std::mutex> lock(g_lock);
      g_notices.push_back(n);
      return message == WM_SMS_PDU_RECEIVED ? g_filed : 0;
    }
    case WM_GET_UI_STATE:
      return g_uiState;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(u"MbnTest") { SetRegistryKey(_T("Tavrino")); }
};

TestApp* g_app = nullptr;

}  // namespace

void MbnFixture::SetUpTestSuite() {
  // Suites built on this fixture share one window class and one pair of windows, so a later suite
  // finds the handle and leaves.
  if (g_target.GetSafeHwnd()) return;
  ASSERT_TRUE(kWindows7);
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.lpszClassName = u"MbnTestTarget";
  RegisterClassW(&wc);
  g_target.Attach(CreateWindowExW(0, u"MbnTestTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr));
  // The main window uses the same procedure because that is what answers WM_GET_UI_STATE.
  g_main.Attach(CreateWindowExW(0, u"MbnTestTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr));
  g_app = new TestApp;
  g_app->m_pMainWnd = &g_main;
  ATConnectionAdapter::SetTargetWndForAT(&g_target);
  TavSetDebugOutputHook([](const char16_t* text) {
    CString line(text);
    const CString prefix = _T("VX_K5702: ");
    if (line.Left(prefix.GetLength()) == prefix) line = line.Mid(prefix.GetLength());
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.push_back(line);
  });
}

CWnd* MbnFixture::Target() { return &g_target; }
void MbnFixture::SetUiState(int n) { g_uiState = n; }
void MbnFixture::SetFiled(int n) { g_filed = n; }

void MbnFixture::SetUp() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  g_uiState = 0;
  g_filed = 1;
  // What is set through this local object is seen by the layer too, so a close mode left by an
  // earlier test would cancel the next start-up.
  CommonFlagAdapter flags;
  flags.SetProgramIsClosingNow(0);
  flags.SetCloseMode(0);
  ClearNotices();
}

void MbnFixture::TearDown() {
  // The layer lets go first, while the simulators behind it still run. The last pump, which does
  // not wait, delivers what is still queued before COM is left.
  m_mbn.ReleaseAllInterface();
  m_at.DisconnectATPort(1);
  m_sims.clear();
  PumpUntil([] { return false; }, 0);
  CoUninitialize();
}

tavtest::ModemSimHarness& MbnFixture::StartSim(const std::vector<std::string>& extraArgs) {
  tavtest::ModemSimHarness::Options o;
  o.extraArgs = extraArgs;
  m_sims.push_back(std::make_unique<tavtest::ModemSimHarness>(o));
  return *m_sims.back();
}

void MbnFixture::OpenAtPort() {
  ASSERT_FALSE(m_sims.empty());
  std::u16string path(m_sims[0]->DevicePath().begin(), m_sims[0]->DevicePath().end());
  ASSERT_EQ(m_at.ConnectATPort(path.c_str()), 1);
  CString response;
  m_at.SendATCommand(_T("E0"), response, AT_PREFIX_AT);
}

CString MbnFixture::StartUp() {
  MBNConnectionAdapter::SetTargetWndForMBN(&g_target);
  CString id = m_mbn.MB_InitModem();
  if (id.IsEmpty()) return id;
  m_mbn.MB_RegisterForNotification();
  m_mbn.MB_GetPinTypeAndState();
  return id;
}

bool MbnFixture::PumpUntil(const std::function<bool()>& done, DWORD ms) {
  // The end may wrap past zero, so the loop takes a signed difference: started at 0xFFFFFFF0 with
  // 5000 ms, end is 4984 and the first difference is -5000, still before the end.
  DWORD end = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Asked after the queue is drained and before the time is checked, so with ms 0 a message
    // already queued still counts.
    if (done()) return true;
    if ((LONG)(GetTickCount() - end) >= 0) return false;
    Sleep(5);
  }
}

std::vector<Notice> MbnFixture::Notices() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_notices;
}

void MbnFixture::ClearNotices() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_notices.clear();
  g_log.clear();
}

std::vector<std::string> MbnFixture::Codes(bool withParams) {
  std::vector<std::string> out;
  // The parameter of the PIN state answer is a pointer, which can differ from run to run, so that
  // code is written without it.
  for (const Notice& n : Notices())
    if (n.message == WM_MBN_NOTIFICATION)
      out.push_back(withParams && n.wParam != MBN_NOTIFY_GET_PIN_STATE_COMPLETE
                        ? std::to_string(n.wParam) + ":" + std::to_string((long long)n.lParam)
                        : std::to_string(n.wParam));
  return out;
}

bool MbnFixture::HasCode(UINT code) {
  for (const Notice& n : Notices())
    if (n.message == WM_MBN_NOTIFICATION && n.wParam == code) return true;
  return false;
}

bool MbnFixture::WaitForCode(UINT code, DWORD ms) {
  return PumpUntil([&] { return HasCode(code); }, ms);
}

bool MbnFixture::WaitForMessage(UINT message, DWORD ms) {
  return PumpUntil(
      [&] {
        for (const Notice& n : Notices())
          if (n.message == message) return true;
        return false;
      },
      ms);
}

std::vector<CString> MbnFixture::Log() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_log;
}

bool MbnFixture::LogHas(LPCTSTR text) {
  for (const CString& l : Log())
    if (l.Find(text) >= 0) return true;
  return false;
}

}  // namespace mbntest
