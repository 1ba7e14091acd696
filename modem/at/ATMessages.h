// The window messages that the AT layer sends or posts to its target window
// (the main frame) come from the program's one message table:
// WM_AT_SMS_NOTIFICATION, WM_AT_CREG_NOTIFICATION and
// WM_AT_NWSTATE_NOTIFICATION (posted, heap CString in wParam),
// WM_INTERNET_CONNECTION_RESULT, WM_AT_TENGMODE_REPORT,
// WM_AT_TGCOUNT_NOTIFICATION, WM_INTERNET_REQUEST_SENT and WM_AT_READING_SMS.
#pragma once

#include "MessageTable.h"
