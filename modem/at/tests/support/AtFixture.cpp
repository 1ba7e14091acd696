#include "AtFixture.h"

#include <tav/kernel.h>

#include "ATMessages.h"

namespace attest {

namespace {

constexpr UINT kRunLater = WM_USER + 4000;

std::mutex g_lock;
std::vector<Notice> g_notices;
std::vector<CString> g_log;
CWnd g_target;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_AT_SMS_NOTIFICATION:
    case WM_AT_CREG_NOTIFICATION:
    case WM_AT_NWSTATE_NOTIFICATION: {
      CString* p = reinterpret_cast<CString*>(wParam);
      std::lock_guard<std::mutex> lock(g_lock);
      g_notices.push_back({message, 0, lParam, p ? *p : CString()});
      delete p;
      return 0;
    }
    case WM_AT_TENGMODE_REPORT: {
      std::lock_guard<std::mutex> lock(g_lock);
      g_notices.push_back({message, 0, lParam, *reinterpret_cast<CString*>(wParam)});
      return 1;
    }
    case WM_INTERNET_CONNECTION_RESULT:
    case WM_INTERNET_REQUEST_SENT:
    case WM_AT_TGCOUNT_NOTIFICATION: {
      std::lock_guard<std::mutex> lock(g_lock);
      g_notices.push_back({message, wParam, lParam, CString()});
      return 0;
    }
    case kRunLater: {
      auto* fn = reinterpret_cast<std::function<void()>*>(wParam);
      (*fn)();
      delete fn;
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void AtFixture::SetUpTestSuite() {
  if (g_target.GetSafeHwnd()) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.lpszClassName = u"AtTestTarget";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, u"AtTestTarget", u"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
  g_target.Attach(hwnd);
  TavSetDebugOutputHook([](const char16_t* text) {
    CString line(text);
    const CString prefix = _T("VX_K5702: ");
    if (line.Left(prefix.GetLength()) == prefix) line = line.Mid(prefix.GetLength());
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.push_back(line);
  });
}

HWND AtFixture::Target() { return g_target.GetSafeHwnd(); }

void AtFixture::SetUp() {
  if (m_channel) {  // a test that starts over
    m_at.DisconnectATPort(1);
    m_modem.reset();
    AtChannel::Install(nullptr);
    m_channel.reset();
  }
  m_channel = std::make_unique<AtChannel>();
  AtChannel::Install(m_channel.get());
  ATConnectionAdapter::SetTargetWndForAT(&g_target);
  std::lock_guard<std::mutex> lock(g_lock);
  g_notices.clear();
  g_log.clear();
}

void AtFixture::TearDown() {
  m_at.DisconnectATPort(1);
  m_modem.reset();
  m_pty.reset();
  PumpUntil([] { return false; }, 0);
  AtChannel::Install(nullptr);
  m_channel.reset();
}

void AtFixture::Connect(Script script) {
  m_modem.reset();  // it reads the old terminal
  m_pty = std::make_unique<Pty>();
  m_modem = std::make_unique<ScriptedModem>(*m_pty, std::move(script));
  ASSERT_EQ(m_at.ConnectATPort(m_pty->Path().c_str()), 1);
}

bool AtFixture::PumpUntil(const std::function<bool()>& done, DWORD ms) {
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
    MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)(end - now), QS_ALLINPUT);
  }
}

void AtFixture::DuringNextWait(std::function<void()> fn) {
  PostMessageW(Target(), kRunLater, reinterpret_cast<WPARAM>(new std::function<void()>(std::move(fn))), 0);
}

std::vector<Notice> AtFixture::Notices() {
  PumpUntil([] { return true; }, 0);
  std::lock_guard<std::mutex> lock(g_lock);
  return g_notices;
}

std::vector<Notice> AtFixture::NoticesOf(UINT message) {
  std::vector<Notice> out;
  for (const Notice& n : Notices())
    if (n.message == message) out.push_back(n);
  return out;
}

std::vector<CString> AtFixture::Log() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_log;
}

}  // namespace attest
