// The state of the AT layer: one copy per process, shared by every
// ATConnectionAdapter (the class itself holds nothing).
#pragma once

#include <afxwin.h>

#include <atomic>
#include <string>
#include <vector>

#include "ATConnectionAdapter.h"
#include "PortConnection.h"

namespace atstate {

CPortConnection& PortWindow();
// The window of every notification of the layer (the main frame).
extern CWnd* g_pTargetWnd;
// The thread that created the port window, which reads the port.
extern DWORD g_dwPortThread;
extern CString g_strPortPath;
extern CString g_strNetworkDeviceClassGUID;
extern std::atomic<int> g_nLockMode;

// The command lock: re-entrant for its owner. The port window's own thread
// keeps reading the port while it waits, so a command of another thread that
// holds the lock still gets its answer.
void CreateCommandLock();
void DeleteCommandLock();
void EnterCommandLock();
void LeaveCommandLock();

// Commands in flight, innermost last (the text of each, for the refusal log).
std::atomic<int>& InFlight();
void PushCommand(const CString& strCommand);
void PopCommand();
CString CurrentCommand();

// The raw answer of the last command.
constexpr DWORD kResponseSize = 8192;
extern BYTE g_Response[kResponseSize];
extern DWORD g_dwResponseLength;

// The time-out of SendATCommand and the pause between the tries of a
// mandatory command.
extern DWORD g_dwATCommandTimeout;
extern DWORD g_dwMandatoryRetryPause;

// When the last exchange ended (GetTickCount64), for the pause before a write.
extern std::atomic<ULONGLONG> g_ullLastExchangeEnd;

// The received bytes as text of the ANSI code page.
CString AnsiToText(const std::string& bytes);

}  // namespace atstate
