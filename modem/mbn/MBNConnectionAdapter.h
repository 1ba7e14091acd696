// MBNConnectionAdapter: the Mobile Broadband half of the connection layer.
// It finds the modem's Mobile Broadband interface, advises the nine event
// sinks and turns their events into notifications for the target window
// (MBNEventSinks.h), and starts the operations whose outcome comes back as
// events: PIN requests, connect and disconnect, SMS send and read.
//
// The class holds nothing itself: every interface pointer, sink and cached
// state is a variable of this library, one copy per process, whichever object
// calls. Every member runs on the user-interface thread, the apartment that
// created the managers; in AT mode (CommonFlagAdapter::EnableMBNMode 0) the
// members do nothing unless their comment says otherwise.
#pragma once

#include <afxmt.h>
#include <afxwin.h>
#include <mbnapi.h>

#include "MBNMessages.h"

class CNetworkInfoTableXML;

// The function every sink calls with (code, parameter): refreshes the state
// the code concerns and sends the code on to the target window. The
// parameter is pointer-sized: code 701 carries an MBN_PIN_INFO*.
AFX_EXT_API void MB_NotificationDispatcher(UINT nCode, ULONG_PTR nParam);

class AFX_EXT_CLASS MBNConnectionAdapter {
 public:
  MBNConnectionAdapter();
  // ReleaseAllInterface.
  ~MBNConnectionAdapter();

  // ---- start-up and shut-down ----

  // Stores the target of every notification; in MBN mode builds the nine
  // sinks afresh and resets the cached state. Null is ignored.
  static void SetTargetWndForMBN(CWnd* pTargetWnd);
  static CWnd* GetTargetWndForMBN();
  // Creates the managers, chooses the modem's interface and reads its state;
  // the interface id, or empty on any failure (the caller retries).
  CString MB_InitModem();
  // Chooses the interface from the list (or checks the held one when the
  // list is null or nFull is 0) by manufacturer and reads its state.
  CString MB_FindConnectionInterfaceForModem(SAFEARRAY* psaInterfaces, int nFull);
  // Advises the nine sinks; AdviseDone tells whether all succeeded.
  void MB_RegisterForNotification();
  // Unadvises and releases everything; also run by the destructor.
  void ReleaseAllInterface();
  static void MB_DeInitInterfaceMgr();
  // 1 when the nine sinks are advised.
  static int IsAdviseDone();

  // The manufacturer name the modem's interface reports; default "Tavrino".
  static void SetExpectedManufacturer(LPCTSTR lpszName);
  static CString GetExpectedManufacturer();

  // ---- cached state (no mode test) ----
  CString GetCurrentMBNInterfaceGUI();
  MBN_READY_STATE GetCurrentMBNReadyState();
  void SetCurrentMBNReadyState(MBN_READY_STATE eState);
  MBN_REGISTER_STATE GetCurrentMBNRegisterState();
  MBN_ACTIVATION_STATE GetCurrentMBNActivationState();
  // Asks the interface now; 0 on failure.
  MBN_READY_STATE GetMBNReadyState();
  IMbnSmsPtr GetMbnSms();
  void SetMbnSms(IMbnSmsPtr pSms);
  int IsNowCheckingPinOrNot();

  // ---- direct refreshes (no mode test) ----
  // Sends WM_UPDATE_RSSI to the main window; 1 when a level was sent.
  int MB_UpdateRSSI();
  // Reads the connection state and sends notification 720; 1 on success.
  int MB_UpdateConnectionState();
  // Sends WM_UPDATE_DATA_CLASS with the current data class.
  void MB_UpdateDataClassIcon();

  // ---- operations ----
  // Reads the PIN list and asks the PIN state (answer: notification 701).
  int MB_GetPinTypeAndState();
  // The request codes MBN_REQUEST_...; the argument is a wide-text pointer
  // for 800 to 804 and a number for 807.
  void RequestToMBN(int nCode, long lArgument);
  void MB_GetSubscriberInfo();
  void MB_GetPhoneNumber();
  void MB_GetServiceCenterAddress();
  int MB_SetServiceCenterAddress(LPCTSTR lpszAddress);
  // Connect (nConnect 1) with the profile's APN and credentials, or disconnect.
  int MB_ConnectToInternet(int nConnect, CNetworkInfoTableXML* pProfile);
  // One PDU as hexadecimal text; nSize its octets as the API counts them.
  int RequestSendSMS(LPCWSTR lpszPdu, int nSize, CEvent* pEvent);
  int RequestReadSMS(MBN_SMS_FLAG eFlag, ULONG ulIndex, CEvent* pEvent);
  // No mode test.
  int MB_SelectNetwork(MBN_REGISTER_MODE eMode, LPCTSTR lpszProviderID, MBN_DATA_CLASS eDataClass,
                       ULONG* pulRequestID);
  // The text of an API or COM result; empty in AT mode.
  CString MB_CheckError(long lResult);

  // The connection profile handed to the API for a connect (one line of XML).
  static CString BuildConnectionProfile(LPCTSTR lpszSubscriberID, LPCTSTR lpszSimIccID, LPCTSTR lpszAPN,
                                        LPCTSTR lpszUserName, LPCTSTR lpszPassword);
  // The SIM ICC id with its characters swapped in pairs (an odd last one dropped).
  static CString SwapIccIdPairs(LPCTSTR lpszIccID);

 private:
  void MB_DeInitModem();
  long MB_InitApp();
  void MB_DeInitApp();
  long MB_InitInterfaceMgr();
  CString MB_GetProfileData(IMbnInterface* pInterface);
};
