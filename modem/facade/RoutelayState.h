// The state of the Routelay library: one copy per process, whichever facade
// object calls.
#pragma once

#include <afxwin.h>

#include <atomic>

namespace routelay {

// The window that receives every notification (the main frame).
extern CWnd* g_pTargetWnd;
// Reference number of the next concatenated SMS; survives restarts through
// EnvironmentSettings\SendLongMsgRef.
extern std::atomic<int> g_nLongMsgRef;

}  // namespace routelay
