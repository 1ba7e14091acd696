#include "ATState.h"

#include <mutex>

namespace atstate {

namespace {
// Made at library load, as the port window's buffers are.
CPortConnection g_PortConnection;

HANDLE g_hCommandLock = nullptr;
int g_nLockUsers = 0;
std::mutex g_lockGuard;

std::mutex g_commandsGuard;
std::vector<CString> g_Commands;
std::atomic<int> g_nInFlight{0};
}  // namespace

CWnd* g_pTargetWnd = nullptr;
DWORD g_dwPortThread = 0;
CString g_strPortPath;
CString g_strNetworkDeviceClassGUID;
std::atomic<int> g_nLockMode{1};
BYTE g_Response[kResponseSize];
DWORD g_dwResponseLength = 0;
std::atomic<ULONGLONG> g_ullLastExchangeEnd{0};
DWORD g_dwATCommandTimeout = 50000;
DWORD g_dwMandatoryRetryPause = 2000;

CPortConnection& PortWindow() { return g_PortConnection; }

void CreateCommandLock() {
  std::lock_guard<std::mutex> guard(g_lockGuard);
  if (g_nLockUsers++ == 0) g_hCommandLock = ::CreateMutexW(nullptr, FALSE, nullptr);
}

void DeleteCommandLock() {
  std::lock_guard<std::mutex> guard(g_lockGuard);
  if (g_nLockUsers > 0 && --g_nLockUsers == 0 && g_hCommandLock) {
    ::CloseHandle(g_hCommandLock);
    g_hCommandLock = nullptr;
  }
}

void EnterCommandLock() {
  HANDLE hLock = g_hCommandLock;
  if (!hLock) return;
  HWND hwndPort = g_PortConnection.GetSafeHwnd();
  if (!hwndPort || ::GetCurrentThreadId() != g_dwPortThread) {
    ::WaitForSingleObject(hLock, INFINITE);
    return;
  }
  // Only the port's own messages are taken here, so nothing else of the
  // program runs in the middle of this call.
  for (;;) {
    DWORD r = ::MsgWaitForMultipleObjects(1, &hLock, FALSE, INFINITE, QS_POSTMESSAGE | QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0) return;
    if (r != WAIT_OBJECT_0 + 1) return;
    MSG msg;
    if (::PeekMessageW(&msg, hwndPort, CSerialEx::mg_nDefaultComMsg, CSerialEx::mg_nDefaultComMsg, PM_REMOVE))
      ::DispatchMessageW(&msg);
    else if (::WaitForSingleObject(hLock, 5) == WAIT_OBJECT_0)  // other messages wait for later
      return;
  }
}

void LeaveCommandLock() {
  if (g_hCommandLock) ::ReleaseMutex(g_hCommandLock);
}

std::atomic<int>& InFlight() { return g_nInFlight; }

void PushCommand(const CString& strCommand) {
  std::lock_guard<std::mutex> guard(g_commandsGuard);
  g_Commands.push_back(strCommand);
  ++g_nInFlight;
}

void PopCommand() {
  std::lock_guard<std::mutex> guard(g_commandsGuard);
  if (!g_Commands.empty()) g_Commands.pop_back();
  --g_nInFlight;
}

CString CurrentCommand() {
  std::lock_guard<std::mutex> guard(g_commandsGuard);
  return g_Commands.empty() ? CString() : g_Commands.back();
}

CString AnsiToText(const std::string& bytes) {
  CString text;
  if (bytes.empty()) return text;
  int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
  if (n <= 0) return text;
  LPTSTR p = text.GetBuffer(n);
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)bytes.size(), p, n);
  text.ReleaseBuffer(n);
  return text;
}

}  // namespace atstate
