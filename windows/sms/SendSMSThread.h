// The SMS send job: the record a window hands to the send worker, the
// worker itself and the state of the last run that the sending window reads
// during the completion handshake.
//
// Threads: in AT mode the worker runs on a thread of its own at idle
// priority and talks to the windows only by SendMessage, so the window reads
// the run's lists while the worker waits; in Mobile Broadband mode the
// window calls the worker on its own thread.
#pragma once

#include <afxmt.h>
#include <afxwin.h>

#include <atomic>

#include "MessageItem.h"

// Seven words, allocated by the window that starts the job and freed by the
// worker when its run ends.
struct _SEND_SMS_THREAD_PARAM {
  CWnd* pTargetWnd;        // the main view: progress, sending state, end of the job
  CWnd* pSendingWnd;       // the window that started the job: the completion handshake
  CMessageItem* pMessage;  // the window's job message (receivers each followed by ';')
  int nKind;               // 0 a new message, 1 an edited stored message
  CEvent* pCancelEvent;    // manual reset; signalled when the user cancels
  CEvent* pDoneEvent;      // manual reset; reset at the end of each run
  DWORD dwReserved;
};

// The answer of the sending window that tells a worker a resend has already
// started: it sends nothing more.
constexpr LRESULT SMS_RESEND_STARTED = -10;

// Outcomes of a run, the lParam of WM_SMS_SEND_COMPLETED.
enum { SMS_RUN_ALL_SENT = 0, SMS_RUN_CANCELLED = 1, SMS_RUN_FAILED = 2 };

// The state the SMS window library keeps for its send jobs.
struct SmsSendState {
  std::atomic<int> nTotalReceivers{0};  // of the job as first started
  std::atomic<int> nSentCount{0};       // over the job and all its resends
  CWinThread* pThread = nullptr;        // the worker of the last job started on a thread
  // Each a run of receivers with ';' after each one; emptied at the start of
  // every run. The unsent receivers are the failed list then the waiting list.
  CString strSent, strFailed, strWaiting;
};

AFX_EXT_CLASS SmsSendState& SmsSendStateOfLibrary();

// The receivers of a receivers text: its non-empty pieces between ';'.
AFX_EXT_CLASS int CountReceivers(LPCTSTR lpszReceivers);

// The worker: takes the record (untyped), returns 0.
AFX_EXT_CLASS UINT SendSMSMessageThreadProc(LPVOID pParam);
// The same worker on another window library's own send state.
AFX_EXT_CLASS UINT RunSendJob(_SEND_SMS_THREAD_PARAM* job, SmsSendState& state);
