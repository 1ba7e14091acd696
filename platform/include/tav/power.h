// The platform's side of the power and session notices (win/power.h).
//
// logind is reached on the system bus, or on the bus whose address the
// environment variable TAV_LOGIND_BUS_ADDRESS gives (tests run a private
// bus with a stand-in logind). Without logind the notices can still be
// injected, and SetThreadExecutionState only records its state.
#pragma once

#include "../win/types.h"

namespace tav::power {

// How long the sleep waits at most for the windows' suspend work once they
// got PBT_APMSUSPEND (logind's own limit is usually 5 s).
inline constexpr DWORD kSleepDelayCapMs = 4000;

// Delivers a notice to the registered windows as if logind had sent it:
// WM_POWERBROADCAST with the event, or WM_WTSSESSION_CHANGE with the code.
TAVAPI void InjectPowerEvent(UINT event);
TAVAPI void InjectSessionEvent(UINT code);

// Whether the watcher is connected to logind and has found this session.
TAVAPI bool IsWatchingLogind();
// Whether the sleep delay lock (taken while awake, given back once the
// windows handled the suspend) and the idle inhibitor are held.
TAVAPI bool HoldsSleepDelay();
TAVAPI bool HoldsIdleInhibitor();

}  // namespace tav::power
