// Power and session notices and keeping the system awake, over
// systemd-logind (platform/power).
//
// WM_POWERBROADCAST and WM_WTSSESSION_CHANGE reach the windows registered
// with WTSRegisterSessionNotification, each on the thread that registered
// it: logind's sleep signal gives PBT_APMSUSPEND before the sleep and
// PBT_APMRESUMESUSPEND after it; the session's Lock and Unlock give
// WTS_SESSION_LOCK and WTS_SESSION_UNLOCK, its Active property
// WTS_CONSOLE_CONNECT and WTS_CONSOLE_DISCONNECT.
#pragma once

#include "types.h"

#define PBT_APMQUERYSUSPEND 0x0000
#define PBT_APMSUSPEND 0x0004
#define PBT_APMRESUMECRITICAL 0x0006
#define PBT_APMRESUMESUSPEND 0x0007
#define PBT_APMRESUMEAUTOMATIC 0x0012

#define WTS_CONSOLE_CONNECT 0x1
#define WTS_CONSOLE_DISCONNECT 0x2
#define WTS_REMOTE_CONNECT 0x3
#define WTS_REMOTE_DISCONNECT 0x4
#define WTS_SESSION_LOGON 0x5
#define WTS_SESSION_LOGOFF 0x6
#define WTS_SESSION_LOCK 0x7
#define WTS_SESSION_UNLOCK 0x8

#define NOTIFY_FOR_THIS_SESSION 0
#define NOTIFY_FOR_ALL_SESSIONS 1

typedef DWORD EXECUTION_STATE;
#define ES_SYSTEM_REQUIRED 0x00000001u
#define ES_DISPLAY_REQUIRED 0x00000002u
#define ES_USER_PRESENT 0x00000004u
#define ES_AWAYMODE_REQUIRED 0x00000040u
#define ES_CONTINUOUS 0x80000000u

#ifdef __cplusplus
extern "C" {
#endif

// Registers the window for session and power notices; the first
// registration of the process starts watching logind. FALSE for a window
// that is not one.
TAVAPI BOOL WTSRegisterSessionNotification(HWND hWnd, DWORD dwFlags);
TAVAPI BOOL WTSUnRegisterSessionNotification(HWND hWnd);

// ES_CONTINUOUS with ES_SYSTEM_REQUIRED or ES_DISPLAY_REQUIRED holds a
// logind idle inhibitor until a later call without them; a call without
// ES_CONTINUOUS only asks once and holds nothing. Returns the continuous
// state before the call (always with ES_CONTINUOUS), 0 for unknown flags.
// The state is the process's, whichever thread sets it.
TAVAPI EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE esFlags);

#ifdef __cplusplus
}
#endif
