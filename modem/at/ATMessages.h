// The window messages that the AT layer sends or posts to its target window
// (the main frame); numbers of the program's shared message table.
#pragma once

#include <windows.h>

// First parameter: a heap CString the receiver deletes (a "+CMTI" line, or
// the PDU of a "+CDS" status report); second: 0 new message, 1 status report.
#define WM_AT_SMS_NOTIFICATION (WM_USER + 1506)
// First parameter: a heap CString with the registration result.
#define WM_AT_CREG_NOTIFICATION (WM_USER + 1509)
// First parameter: a heap CString with the network-state report.
#define WM_AT_NWSTATE_NOTIFICATION (WM_USER + 237)
// First parameter 1 (connected) or -1; second 0 after a connect, 1 after a
// disconnect.
#define WM_INTERNET_CONNECTION_RESULT (WM_USER + 244)
// Sent; first parameter: the layer's report text (a CString*), read during
// the call only.
#define WM_AT_TENGMODE_REPORT (WM_USER + 242)
// Sent; uplink and downlink byte counts.
#define WM_AT_TGCOUNT_NOTIFICATION (WM_USER + 249)
// Sent with 0, 0 after a connect or disconnect request went out (the main
// frame resets its watchdog count).
#define WM_INTERNET_REQUEST_SENT (WM_USER + 271)
// Sent to the main window: 1 while a message is read, 0 afterwards.
#define WM_AT_READING_SMS (WM_USER + 261)
