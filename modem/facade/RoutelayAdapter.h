// RoutelayAdapter: the one object through which every window and worker
// reaches the modem. It joins the AT command layer, the shared flags and the
// singleton pointer into one class; the state of each layer lives in that
// layer's own library, so the facade holds no data of its own.
//
// The members are grouped by concern, each group in its own source file:
//   RoutelayAdapter.cpp        construction, target window, message pump and boxes
//
// Threads: the message boxes and the pump belong to the user-interface thread.
#pragma once

#include <afxwin.h>

#include <ATConnectionAdapter.h>
#include <CommonFlagAdapter.h>

#include "RoutelaySingleTone.h"

// Friendly names of the modem's AT port and of its network adapter, compared
// exactly (case-sensitive).
#define TAVRINO_MODEM_DEVICE_NAME _T("Tavrino Pelta5 Wireless Modem")
#define TAVRINO_ADAPTER_DEVICE_NAME _T("Tavrino Pelta5 Wireless Ethernet Adapter")

class AFX_EXT_CLASS RoutelayAdapter : public ATConnectionAdapter,
                                      public CommonFlagAdapter,
                                      public RoutelaySingleTone<RoutelayAdapter> {
 public:
  // Sets the singleton pointer and reads the long-message reference from
  // EnvironmentSettings\SendLongMsgRef (default 1).
  RoutelayAdapter();
  // Clears the singleton pointer before the layers' own teardown.
  ~RoutelayAdapter();

  // ---- target window, pump and message boxes (RoutelayAdapter.cpp) ----

  // Every notification of both layers goes to this window. Null is ignored.
  void SetTargetWnd(CWnd* pTargetWnd);
  CWnd* GetTargetWndPtr();

  // Dispatches the waiting messages of this thread, then the application's
  // idle work. 0 when the quit message came (it is posted again), else 1.
  int PeekAndPump();

  // The program-wide box: ends by itself with its default button after 4
  // seconds. A null caption takes string 151.
  static int MessageBoxWithTimer(CWnd* pParent, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
  // OK and Cancel with the question icon, no count-down.
  static int QuestionMessageBox(CWnd* pParent, LPCTSTR lpszText, LPCTSTR lpszCaption);

  // The reference number of the next concatenated SMS.
  static int GetLongMessageReference();
};

template <>
RoutelayAdapter* RoutelaySingleTone<RoutelayAdapter>::m_pSingleTone;
