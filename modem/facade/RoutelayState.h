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
// Whether the reference came from the settings: a facade built before the
// application has its settings key reads it again at first use.
extern std::atomic<bool> g_bLongMsgRefRead;

// Reads the reference from the settings when they are there and it was not
// read from them yet.
void LoadLongMessageReference();

}  // namespace routelay
