// CommonFlagAdapter: the flags and status texts that every module of the
// process sees alike. The class holds nothing itself; each flag is one
// variable of this library.
//
// Threads: the integer flags are atomic. A text getter returns a pointer that
// stays valid and unchanged for the life of the process, even while another
// thread stores a new value: each distinct text is kept once and never freed,
// and a write only switches the flag to another kept text.
#pragma once

#include <afx.h>

enum enRequest {
  EN_REQUEST_CONNECT = 0,
  EN_REQUEST_DISCONNECT = 1,
  EN_REQUEST_NONE = 2,
};

class AFX_EXT_CLASS CommonFlagAdapter {
 public:
  CommonFlagAdapter() {}
  ~CommonFlagAdapter() {}

  // 1 when the process runs on the Mobile Broadband path: fixed at the first
  // call from the Windows version.
  int EnableMBNMode();

  LPCTSTR GetCurrentNetworkName();
  // Stores the name without quotes and logs it; a name holding "00000" is
  // logged and then cleared. A null pointer is ignored.
  void SetCurrentNetworkName(LPCTSTR lpszName);

  int GetStartProcessingState();
  void SetStartProcessingState(int nState);
  int DoesItNeedToInitializeCM();
  void SetDoesItNeedToInitializeCM(int bNeed);
  int IsTheModemConnectedOrNot();
  void SetModemIsConnectedOrNot(int bConnected);
  int IsTheNetworkDeviceConnectedOrNot();
  void SetNetworkDeviceConnectedOrNot(int bConnected);
  int GetCurrentRoamingStatus();
  void SetCurrentRoamingStatus(int bRoaming);
  int GetRSSIValue();
  void SetRSSIValue(int nRSSI);
  LPCTSTR GetCurrentModemNumber();
  void SetCurrentModemNumber(LPCTSTR lpszNumber);
  int IsTheWirelessInternetConnectedOrNot();
  void SetWirelessInternetConnectedOrNot(int bConnected);
  int IsTheInternetConnectingOrDisconnectingStatus();
  void SetInternetConnectingOrDisconnectingStatus(int bStatus);
  int IsTheInternetConnecting();
  void SetInternetConnecting(int bConnecting);
  LPCTSTR GetCurrentHWVersion();
  void SetCurrentHWVersion(LPCTSTR lpszVersion);
  LPCTSTR GetCurrentSWVersion();
  void SetCurrentSWVersion(LPCTSTR lpszVersion);
  LPCTSTR GetMccMnc();
  void SetMccMnc(LPCTSTR lpszMccMnc);
  LPCTSTR GetMccMncFromAir();
  void SetMccMncFromAir(LPCTSTR lpszMccMnc);
  LPCTSTR GetOldMccMnc();
  void SetOldMccMnc(LPCTSTR lpszMccMnc);
  LPCTSTR GetSMSCAddress();
  void SetSMSCAddress(LPCTSTR lpszAddress);
  BYTE GetPinStatus();
  void SetPinStatus(BYTE nStatus);
  BYTE GetPinRetries();
  // 255 (unknown) is taken as 3.
  void SetPinRetries(BYTE nRetries);
  int IsTheUSIMInserted();
  void SetUSIMIsInsertedOrNot(int bInserted);
  int IsMessageToBeSendingNow();
  void SetMessageIsToBeSendingNow(int bSending);
  int CanWeConnectAnotherAPN();
  void SetCanWeConnectAnotherAPN(int bCan);
  int HasTheUSIMReadingBeenCompleted();
  void SetUsimReadingHasBeenCompleted(int bCompleted);
  int IsBandChanging();
  void SetBandChanging(int bChanging);
  int GetLockCheckRF();
  void SetLockCheckRF(int bLock);
  int GetUSIMPBMaxCount();
  void SetUSIMPBMaxCount(int nCount);
  int GetUSIMMSGMaxCount();
  void SetUSIMMSGMaxCount(int nCount);
  int GetUSIMPBGroupMaxCount();
  void SetUSIMPBGroupMaxCount(int nCount);
  int GetUSIMPBGroupUsedCount();
  void SetUSIMPBGroupUsedCount(int nCount);
  int GetUSIMMSGUsedCount();
  void SetUSIMMSGUsedCount(int nCount);
  int InternetHasAlreadyBeenConnectedOrDisconnected();
  void SetInternetHasAlreadyBeenConnectedOrDisconnected(int bDone);
  int IsProgramIsClosingNow();
  void SetProgramIsClosingNow(int bClosing);
  enRequest GetEnRequest();
  void SetEnRequest(enRequest eRequest);
  int GetIsSendingLongMessage();
  void SetIsSendingLongMessage(int bSending);
  int GetIsCancelSendingLongMessage();
  void SetIsCancelSendingLongMessage(int bCancel);
  int GetRFMode();
  void SetRFMode(int nMode);
  int GetCloseMode();
  void SetCloseMode(int nMode);

  // Signal value of the modem (0..31, 99 unknown) to a bar level 1..5, or -1.
  int ConvertSignalStrengthToRSSILevel(ULONG ulSignal);
};
