// RoutelayAdapter: the one object through which every window and worker
// reaches the modem. It joins the AT command layer, the Mobile Broadband
// layer, the shared flags and the singleton pointer into one class; the state of each layer lives in that
// layer's own library, so the facade holds no data of its own.
//
// The members are grouped by concern, each group in its own source file:
//   RoutelayAdapter.cpp        construction, target window, message pump and boxes
//   RoutelayAdapterDevice.cpp  finding the modem's port and adapter among the devices
//   RoutelayAdapterSms.cpp     outgoing SMS: coding, split, SMS-SUBMIT PDUs, sending
//
// Threads: the message boxes and the pump belong to the user-interface thread.
#pragma once

#include <afxwin.h>
#include <dbt.h>

#include <ATConnectionAdapter.h>
#include <CommonFlagAdapter.h>
#include <MBNConnectionAdapter.h>
#include <MessageItem.h>

#include "RoutelaySingleTone.h"

// Friendly names of the modem's AT port and of its network adapter, compared
// exactly (case-sensitive).
#define TAVRINO_MODEM_DEVICE_NAME _T("Tavrino Pelta5 Wireless Modem")
#define TAVRINO_ADAPTER_DEVICE_NAME _T("Tavrino Pelta5 Wireless Ethernet Adapter")

// The record of WM_SMS_SEND_PROGRESS (wParam 2, new text): allocated by the
// sender, owned and deleted by the receiver.
struct SMS_SEND_PROGRESS_RECORD {
  CWnd* pWnd = nullptr;  // the window the sender names
  CString strText;
};

class AFX_EXT_CLASS RoutelayAdapter : public ATConnectionAdapter,
                                      public MBNConnectionAdapter,
                                      public CommonFlagAdapter,
                                      public RoutelaySingleTone<RoutelayAdapter> {
 public:
  // Sets the singleton pointer and reads the long-message reference from
  // EnvironmentSettings\SendLongMsgRef (default 1). A facade built before the
  // application has its settings key (the program's static one) reads it
  // when it builds its first long message.
  RoutelayAdapter();
  // Clears the singleton pointer before the layers' own teardown.
  ~RoutelayAdapter();

  // ---- target window, pump and message boxes (RoutelayAdapter.cpp) ----

  // Every notification of both layers goes to this window (the Mobile
  // Broadband layer's only in MBN mode). Null is ignored.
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

  // ---- device discovery (RoutelayAdapterDevice.cpp) ----

  // Looks for a present device with an interface of the class whose
  // description is exactly the text. For the modem's name its interface path
  // becomes the AT port's path, for the adapter's name its setup class the
  // network class; a port that another program holds is reported with the
  // fix. 1 when found.
  int CheckTargetDeviceAttachedAtWindow(GUID guidInterfaceClass, LPCTSTR lpszDescription);
  // 1 when a WM_DEVICECHANGE broadcast names the modem: among the present
  // devices for an arrival, among all the process has seen for a removal.
  int FindTargetDevice(PDEV_BROADCAST_DEVICEINTERFACE pBroadcast, UINT nEvent);

  // ---- outgoing SMS (RoutelayAdapterSms.cpp) ----

  // Sends the item's text to its number, in up to 15 parts of a long
  // message, each over the AT port. With nProgress 1 the progress window is
  // sent WM_SMS_SEND_PROGRESS before each part of a long message, with string
  // 767 filled with the two counts, the part and the parts. 1 when every part
  // was accepted; 0 when one failed (later ones are not sent), the cancel flag
  // was set between parts, or the text needs more than 15 parts (refused
  // whole, nothing sent).
  int SendMessageToAir(CMessageItem* pItem, int nFirstCount, int nSecondCount, CWnd* pProgressWnd, int nProgress);
  // One PDU over the AT port; 1 when the modem accepted it. The coding kind
  // and the 7-bit flag do not change the PDU.
  int SendSMSToTheDeviceAT(CMessageItem item, int nTotal, int nCodingKind, BYTE nPart, int bLongMsg, int b7Bit);
  int SendSMSToTheDeviceMBN(CMessageItem item, int nTotal, int nCodingKind, BYTE nPart, int bLongMsg, int b7Bit);
  // The SMS-SUBMIT PDU of the item (upper-case hex, no service centre) and
  // its TPDU length; a part of a long message carries the concatenation
  // header with the long-message reference, which moves on (and is stored)
  // once the last part is built. Empty, length 0, for a number that cannot
  // be sent to or a text that does not fit.
  CString MakeSendSMSPDU(CMessageItem item, int& nTpduLength, int bLongMsg, int nTotal, int nPart);

  // The reference number of the next concatenated SMS.
  static int GetLongMessageReference();
};

template <>
RoutelayAdapter* RoutelaySingleTone<RoutelayAdapter>::m_pSingleTone;
