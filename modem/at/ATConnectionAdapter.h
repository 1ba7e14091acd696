// ATConnectionAdapter: the AT command set of the modem. The class holds no
// data: the port, the command lock and the last answer are variables of this
// library, one copy per process, whichever object calls.
//
// The members are grouped by concern, each group in its own source file:
//   ATConnectionAdapterPort.cpp      target window, port path, open and close
//   ATConnectionAdapterCommand.cpp   sending a command and waiting for its answer
//   ATConnectionAdapterDispatch.cpp  unsolicited results to the target window
// The command families (network and packet data, SMS, phone book, PIN and
// device information) each add a group and a file of their own.
#pragma once

#include <afxwin.h>

// The result of the command functions.
typedef DWORD DS_ERROR;
// Answered without an error result.
constexpr DS_ERROR error_S_OK = 0;
// Answered with an error result, the write failed, or the command was refused.
constexpr DS_ERROR error_S_FAIL = 1;
// The port is not open, or it went away during the wait.
constexpr DS_ERROR error_S_CLOSE = 6;
// No final result within the time-out.
constexpr DS_ERROR error_S_TIMEOUT = 0x80048000u;

// Command prefixes of SendATCommand and SetMandatoryATCmdSetting.
enum {
  AT_PREFIX_PLUS = 0,     // "AT+"
  AT_PREFIX_PERCENT = 1,  // "AT%"
  AT_PREFIX_STAR = 2,     // "AT*"
  AT_PREFIX_AT = 3,       // "AT"
  AT_PREFIX_NONE = 4,     // the body as it stands
};

class AFX_EXT_CLASS ATConnectionAdapter {
 public:
  // The first object creates the command lock, the last one deletes it.
  ATConnectionAdapter();
  ~ATConnectionAdapter();

  // ---- target window and port (ATConnectionAdapterPort.cpp) ----

  // Creates the port window as a child of the target; every notification of
  // the layer goes to the target. Null is ignored.
  static void SetTargetWndForAT(CWnd* pTargetWnd);
  static CWnd* GetTargetWndForAT();
  static void SetTargetPortSymbolicLinkName(LPCTSTR lpszPath);
  static CString GetTargetPortSymbolicLinkName();
  static void SetNetworkDeviceClassGUID(LPCTSTR lpszGUID);
  static CString GetNetworDeviceClassGUID();
  // 1: a new command waits for the one in flight; 0: it is refused.
  static void SetLock(int nMode);

  // Opens the port at the path (or the stored one); returns the modem-connected flag.
  int ConnectATPort(LPCTSTR lpszPath = nullptr);
  // 1 when the port is closed after at most nAttempts tries.
  int DisconnectATPort(int nAttempts);
  int IsTheATPortConnected();

  // ---- commands (ATConnectionAdapterCommand.cpp) ----

  // Writes the command (CR appended, or Ctrl-Z for message text) and waits for
  // its final result, dispatching the thread's messages meanwhile.
  DS_ERROR SendCommand(LPCTSTR lpszCommand, DWORD dwTimeout, BOOL bCtrlZ = FALSE);
  DS_ERROR SendCommandPacketToPort(BYTE* pBytes, DWORD dwLength, BYTE* pResponse, DWORD* pdwResponseLength,
                                   DWORD dwTimeout, BOOL bCtrlZ);
  // The answer comes back in strResponse, also with an error result.
  DS_ERROR SendCommandAndReceive(LPCTSTR lpszCommand, CString& strResponse, DWORD dwTimeout, BOOL bCtrlZ = FALSE);
  // The body behind the prefix (AT_PREFIX_...), 50000 ms.
  DS_ERROR SendATCommand(LPCTSTR lpszBody, CString& strResponse, int nPrefix);
  // As SendATCommand with retries; 1 for success, 0 for failure.
  int SetMandatoryATCmdSetting(LPCTSTR lpszBody, CString& strResponse, int nPrefix);
  int PeekAndPump2();

  // ---- unsolicited results (ATConnectionAdapterDispatch.cpp) ----

  // The text without the "*TGCOUNT" report lines, unless it holds nothing else.
  static CString FilterTGCOUNT(CString strText);
  // The text without the "%NWSTATE" report lines but the last one.
  static CString FilterNWSTATE(CString strText);
  // Posts a WM_AT_SMS_NOTIFICATION for every "+CMTI" line and every "+CDS"
  // status report of the text; 1 when it holds "CMTI".
  static int CheckCMTI(CString strText);

 private:
  WCHAR* MultiByteToUnicode(const char* pszText);
};
