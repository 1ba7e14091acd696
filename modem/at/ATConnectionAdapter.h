// ATConnectionAdapter: the AT command set of the modem. The class holds no
// data: every member forwards to the process's AT channel (AtChannel.h),
// which owns the port window, the command lock and the commands in flight,
// whichever object calls.
//
// The members are grouped by concern, each group in its own source file:
//   ATConnectionAdapterPort.cpp      target window, port path, open and close
//   ATConnectionAdapterCommand.cpp   sending a command and waiting for its answer
//   ATConnectionAdapterDispatch.cpp  unsolicited results to the target window
//   ATConnectionAdapterPin.cpp       PIN, PUK, locks, device data, own number
//   ATConnectionAdapterSms.cpp       message storage, read, write, send
//   ATConnectionAdapterPhoneBook.cpp SIM phone book and its groups
//   ATConnectionAdapterNetwork.cpp   packet data, operators, band, IMSI
// The answers of the command families are read by the pure functions of
// AtAnswers.h, through the field reader of AtFields.h; commands that carry
// caller text are built by its command builder.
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
  // Nothing to make: the channel owns the command lock.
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

  // ---- PIN, PUK, locks, device data, own number (ATConnectionAdapterPin.cpp) ----
  // Codes and passwords holding a quote, CR, LF or Ctrl-Z are refused
  // (error_S_FAIL, nothing sent); no code reaches the log.

  DS_ERROR NamPukUnlock(LPCTSTR lpszPuk, LPCTSTR lpszNewPin, CString& strResponse);
  DS_ERROR QueryLockStatus(LPCTSTR lpszFacility, CString& strResponse);
  DS_ERROR NamGetPinStatus(CString& strResponse);
  DS_ERROR IMEI(CString& strResponse);
  // 1 for success, 0 for failure.
  int PinCheckOnBoot(LPCTSTR lpszPin);
  int IsPinReady();
  int VerifyPinLockNum(LPCTSTR lpszPin);
  int VerfyPinUnlockNum(LPCTSTR lpszPin);
  int VeriyPinChangeNum(LPCTSTR lpszOldPin, LPCTSTR lpszNewPin);
  int VerifyPukChangePin(LPCTSTR lpszPuk, LPCTSTR lpszNewPin);
  // 0 off, 1 on, 2 blocked; an unanswered query leaves the stored value.
  int GetPinUsageStatus();
  // nKind 1: PUK attempts left, else PIN; -1 when the modem gave no count.
  int GetPinPukRetryCount(int nKind);
  int VerifyNtwLock(LPCTSTR lpszCode, int nLockType);
  // 1 when no attempt is left.
  int GetLockRetryCount(int& nCount, int nLockType);
  // "PS", "PN", "PU", "PP", "PC" for the types 8 to 12, else empty.
  static CString LockFacility(int nLockType);
  DS_ERROR GetSWVersion(CString& strVersion);
  DS_ERROR GetHWVersion(CString& strVersion);
  void GetDeviceAndNetworkInfo(int nFlag);
  void GetDebugInfo(int nCode, CString& strText);
  void SetDebugInfo(int nUnused, CString& strText);
  int ModifyOwnNumber(LPCTSTR lpszNumber);

  // ---- SMS (ATConnectionAdapterSms.cpp) ----

  DS_ERROR ReadSMSCAddress(CString& strResponse);
  DS_ERROR WriteSMSCAddress(LPCTSTR lpszAddressHex);
  // Storage flag 0: the SIM ("SM","SM","ME"), else the modem ("ME" x3).
  DS_ERROR GetMemoryInfo(CString& strResponse, int nStorage);
  DS_ERROR GetMessageList(CString& strResponse);
  DS_ERROR DelItem(int nIndex, int nStorage);
  // 0 when the modem deleted them, else the failure.
  DS_ERROR DeleteAllMsgInUICC(int nUnused);
  int ModifyCenterAddress(LPCTSTR lpszAddress);
  void EnableNotifySMS(int nFlag);
  // The PDU is written only after the modem's prompt.
  DS_ERROR SendSMS(int nTpduLength, LPCTSTR lpszPdu, CString& strResponse);
  DS_ERROR SetRcvItem(int nTpduLength, LPCTSTR lpszPdu, int& nIndex, int nFlag);
  DS_ERROR GetMessageW(int nIndex, CString& strResponse, int bQuiet);

  // ---- SIM phone book (ATConnectionAdapterPhoneBook.cpp) ----

  DS_ERROR GetPBMemoryInfo(CString& strResponse);
  DS_ERROR GetPBItemRange(CString& strResponse);
  DS_ERROR GetPBItem(LPCTSTR lpszRange, CString& strResponse);
  DS_ERROR SetPBItem(LPCTSTR lpszEntry, CString& strResponse);
  DS_ERROR DelPBItem(WORD wIndex);
  DS_ERROR GetPBGRPMemoryInfo(CString& strResponse, int nFlag);
  DS_ERROR GetPBGRPItem(int nGroup, CString& strResponse);
  DS_ERROR SetPBGRPItem(int nGroup, LPCTSTR lpszName);
  DS_ERROR DelPBGRPItem(int nGroup);
  // 0 when every group went, else the first failure.
  DS_ERROR DeleteAllPBGRPInUICC(int nCount);
  DS_ERROR DeleteAllPBInUICC(int nUnused, int nGroupCount);

  // ---- packet data, operators, band (ATConnectionAdapterNetwork.cpp) ----

  // Timer of the target window that watches a connect or disconnect request.
  static constexpr UINT_PTR kInternetWatchdogTimer = 37;
  void ConnectInternet();
  void DisconnectInternet();
  int CheckInternetConnectedOrNot();
  void SetContextConfiguration(LPCTSTR lpszApn, LPCTSTR lpszUser, LPCTSTR lpszPassword);
  DS_ERROR PdpSetApn(LPCTSTR lpszApn);
  DS_ERROR PdpSetContext(LPCTSTR lpszUser, LPCTSTR lpszPassword);
  DS_ERROR PdpSetQosReq(LPCTSTR lpszQos);
  DS_ERROR PdpSetQosMin(LPCTSTR lpszQos);
  DS_ERROR RequestPDPContext(CString& strResponse);
  DS_ERROR GetRegistrationCause(CString& strResponse);
  DS_ERROR GetNetworkState(CString& strResponse);
  DS_ERROR GetNetworkName(CString& strResponse);
  DS_ERROR GetNetworkBand(CString& strResponse);
  DS_ERROR SendCloseCmd();
  DS_ERROR GetNetworkNameFromAir(CString& strName);
  // 0 complete list, 1 failed, 2 list without its range groups.
  DS_ERROR GetNetworkInfo(CString& strResponse);
  DS_ERROR SetNetworkMode(LPCTSTR lpszOperator, int nAct, CString& strResponse, int bAuto);
  DS_ERROR SetAutoNetworkMode(int bFlag);
  int SetEnvNtwSelectionMode();
  int AskRoamingStatusToModem();
  void GetMccMncFromSim(CString& strMccMnc);
  DS_ERROR SetNetworkBand(int nBand, int bMode);

 protected:
  int GetDeviceHWVersion(CString& strVersion);
  int GetPlatformConfig(CString& strVersion);

 private:
  DS_ERROR NamPinVerify(LPCTSTR lpszPin, CString& strResponse);
  DS_ERROR NamPinChange(LPCTSTR lpszOldPin, LPCTSTR lpszNewPin, CString& strResponse);
  DS_ERROR NamPinLock(LPCTSTR lpszCode, LPCTSTR lpszFacility, CString& strResponse);
  DS_ERROR NamPinUnblock(LPCTSTR lpszCode, LPCTSTR lpszFacility, CString& strResponse);
  DS_ERROR NamGetPinRetryCount(CString& strResponse);
  DS_ERROR GetNetLockRetryCount(CString& strResponse, LPCTSTR lpszFacility);
  DS_ERROR GetCaliDate(CString& strResponse);
  DS_ERROR PC_Control(CString& strResponse, int nMode);
  DS_ERROR NWSTATE(CString& strResponse);
  DS_ERROR TENGMODE(CString& strResponse, int nFlag);
  DS_ERROR GetOwnNumber(CString& strResponse);
  DS_ERROR SetOwnNumber(LPCTSTR lpszNumber);

  WCHAR* MultiByteToUnicode(const char* pszText);
};
