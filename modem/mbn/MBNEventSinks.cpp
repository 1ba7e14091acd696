#include "MBNEventSinks.h"

#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

#define MBN_LOG CGlobalFunction::DebugAndLogPrint

std::atomic<int> MBEventSinkBase::s_nLive{0};

namespace {

LRESULT SendTo(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  return hwnd ? ::SendMessage(hwnd, message, wParam, lParam) : 0;
}

// The main window's state; 3 while it reads the SIM.
LRESULT MainWindowUiState() {
  CWnd* pMain = AfxGetMainWnd();
  return SendTo(pMain, WM_GET_UI_STATE, 0, 0);
}

}  // namespace

// ---- interface manager events ----

HRESULT MB_DeviceConnectionCheck::OnInterfaceArrival(IMbnInterface* p) {
  MBN_LOG(_T("\t(MBN)OnInterfaceArrival\n"));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_DEVICE_ARRIVAL, 0);
  return S_OK;
}

HRESULT MB_DeviceConnectionCheck::OnInterfaceRemoval(IMbnInterface* p) {
  MBN_LOG(_T("[MBN][STATE] OnInterfaceRemoval()"));
  CommonFlagAdapter flags;
  if (flags.IsProgramIsClosingNow() == 1) return S_OK;
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_DEVICE_REMOVAL, 0);
  return S_OK;
}

// ---- interface events ----

HRESULT MB_InterfaceEventsCheck::Only(IMbnInterface* p, LPCTSTR lpszLog) {
  MBN_LOG(_T("%s"), lpszLog);
  Cache(p);
  Updated();
  return S_OK;
}

HRESULT MB_InterfaceEventsCheck::OnInterfaceCapabilityAvailable(IMbnInterface* p) {
  return Only(p, _T("[MBN][STATE] OnInterfaceCapabilityAvailable"));
}
HRESULT MB_InterfaceEventsCheck::OnSubscriberInformationChange(IMbnInterface* p) {
  return Only(p, _T("[MBN][STATE] OnSubscriberInformationChange"));
}
HRESULT MB_InterfaceEventsCheck::OnEmergencyModeChange(IMbnInterface* p) {
  return Only(p, _T("[MBN][STATE] OnEmergencyModeChange."));
}
HRESULT MB_InterfaceEventsCheck::OnHomeProviderAvailable(IMbnInterface* p) {
  return Only(p, _T("[MBN][STATE] OnHomeProviderAvailable."));
}
HRESULT MB_InterfaceEventsCheck::OnPreferredProvidersChange(IMbnInterface* p) {
  return Only(p, _T("[MBN][STATE] OnPreferredProvidersChange."));
}
HRESULT MB_InterfaceEventsCheck::OnSetPreferredProvidersComplete(IMbnInterface* p, ULONG, HRESULT) {
  return Only(p, _T("[MBN][STATE] OnSetPreferredProvidersComplete"));
}
HRESULT MB_InterfaceEventsCheck::OnScanNetworkComplete(IMbnInterface* p, ULONG, HRESULT) {
  return Only(p, _T("[MBN][STATE] OnScanNetworkComplete"));
}

HRESULT MB_InterfaceEventsCheck::OnReadyStateChange(IMbnInterface* p) {
  Cache(p);
  Updated();
  IMbnInterface* pCached = GetCached();
  if (!pCached) return S_OK;
  MBN_READY_STATE eState = MBN_READY_STATE_OFF;
  if (FAILED(pCached->GetReadyState(&eState))) return S_OK;
  MBN_LOG(_T("[MBN][STATE] OnReadyStateChange: %d"), (int)eState);
  Notify(MBN_NOTIFY_READY_STATE_CHANGED, (ULONG_PTR)eState);
  return S_OK;
}

// ---- connection events ----

HRESULT MB_InternetConnectionCheck::OnConnectComplete(IMbnConnection* p, ULONG, HRESULT status) {
  if (status == S_OK)
    MBN_LOG(_T("[MBN][STATE] OnInternetConnectComplete"));
  else
    MBN_LOG(_T("[MBN][STATE] OnInternetConnectComplete - Failed: %s"), (LPCTSTR)MBNErrorText(status));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_CONNECTION_STATE_CHANGED, 0);
  SendTo(m_pTargetWnd, WM_INTERNET_CONNECTION_RESULT, status == S_OK ? (WPARAM)1 : (WPARAM)-1, 0);
  return S_OK;
}

HRESULT MB_InternetConnectionCheck::OnDisconnectComplete(IMbnConnection* p, ULONG, HRESULT status) {
  if (status == S_OK)
    MBN_LOG(_T("[MBN][STATE] OnInternetDisconnectComplete"));
  else
    MBN_LOG(_T("[MBN][STATE] OnInternetDisconnectComplete - Failed: %s"), (LPCTSTR)MBNErrorText(status));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_CONNECTION_STATE_CHANGED, 0);
  if (status == S_OK) SendTo(m_pTargetWnd, WM_INTERNET_CONNECTION_RESULT, (WPARAM)-1, 1);
  return S_OK;
}

HRESULT MB_InternetConnectionCheck::OnConnectStateChange(IMbnConnection* p) {
  MBN_LOG(_T("[MBN][STATE] OnConnectStateChange"));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_CONNECTION_STATE_CHANGED, 0);
  return S_OK;
}

HRESULT MB_InternetConnectionCheck::OnVoiceCallStateChange(IMbnConnection*) { return S_OK; }

// ---- connection manager events ----

HRESULT MB_NetworkConnectionCheck::OnConnectionArrival(IMbnConnection* p) {
  MBN_LOG(_T("[MBN][STATE] OnConnectionArrival"));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_CONNECTION_ARRIVAL, 0);
  return S_OK;
}

HRESULT MB_NetworkConnectionCheck::OnConnectionRemoval(IMbnConnection* p) {
  MBN_LOG(_T("[MBN][STATE] OnConnectionRemoval"));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_CONNECTION_REMOVAL, 0);
  return S_OK;
}

// ---- PIN events ----

HRESULT MB_PinEventCheck::Complete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, HRESULT status, LPCTSTR lpszName, UINT nCode) {
  int nState = pinInfo ? (int)pinInfo->pinState : 0;
  int nAttempts = pinInfo ? (int)pinInfo->attemptsRemaining : 0;
  MBN_LOG(_T("[MBN][PIN] %s: state(%d), attemptsRemaining(%d)\n"), lpszName, nState, nAttempts);
  Cache(pin);
  Updated();
  Notify(nCode + (status < 0 ? 1 : 0), (ULONG_PTR)(ULONG)nAttempts);
  return S_OK;
}

HRESULT MB_PinEventCheck::OnEnableComplete(IMbnPin* pin, MBN_PIN_INFO* info, ULONG, HRESULT status) {
  return Complete(pin, info, status, _T("OnEnableComplete"), MBN_NOTIFY_ENABLE_PIN_SUCCEEDED);
}
HRESULT MB_PinEventCheck::OnDisableComplete(IMbnPin* pin, MBN_PIN_INFO* info, ULONG, HRESULT status) {
  return Complete(pin, info, status, _T("OnDisableComplete"), MBN_NOTIFY_DISABLE_PIN_SUCCEEDED);
}
HRESULT MB_PinEventCheck::OnEnterComplete(IMbnPin* pin, MBN_PIN_INFO* info, ULONG, HRESULT status) {
  return Complete(pin, info, status, _T("OnEnterComplete"), MBN_NOTIFY_ENTER_PIN_SUCCEEDED);
}
HRESULT MB_PinEventCheck::OnChangeComplete(IMbnPin* pin, MBN_PIN_INFO* info, ULONG, HRESULT status) {
  return Complete(pin, info, status, _T("OnChangeComplete"), MBN_NOTIFY_CHANGE_PIN_SUCCEEDED);
}
HRESULT MB_PinEventCheck::OnUnblockComplete(IMbnPin* pin, MBN_PIN_INFO* info, ULONG, HRESULT status) {
  return Complete(pin, info, status, _T("OnUnblockComplete"), MBN_NOTIFY_UNBLOCK_SUCCEEDED);
}

// ---- PIN manager events ----

HRESULT MB_PinManagerEventCheck::OnPinListAvailable(IMbnPinManager* p) {
  MBN_LOG(_T("[MBN][PIN] OnPinListAvailable"));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_PIN_LIST_AVAILABLE, 0);
  return S_OK;
}

HRESULT MB_PinManagerEventCheck::OnGetPinStateComplete(IMbnPinManager* p, MBN_PIN_INFO pinInfo, ULONG, HRESULT) {
  MBN_LOG(_T("[MBN][PIN] OnGetPinStateComplete: state(%d), attemptsRemaining(%d)\n"), (int)pinInfo.pinState,
          (int)pinInfo.attemptsRemaining);
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_GET_PIN_STATE_COMPLETE, (ULONG_PTR)&pinInfo);
  return S_OK;
}

// ---- registration events ----

HRESULT MB_RegistrationCheck::OnRegisterModeAvailable(IMbnRegistration* p) {
  MBN_LOG(_T("[MBN][NETWORK] OnRegisterModeAvailable"));
  Cache(p);
  Updated();
  return S_OK;
}

HRESULT MB_RegistrationCheck::Changed(IMbnRegistration* p, LPCTSTR lpszName, UINT nCode) {
  MBN_LOG(_T("[MBN][NETWORK] %s"), lpszName);
  if (MainWindowUiState() == MBN_UI_STATE_READING_SIM) {
    MBN_LOG(_T("[MBN][WARNING] %s() arrived, but current status is RadingSim"), lpszName);
    return S_OK;
  }
  Cache(p);
  Updated();
  Notify(nCode, 0);
  return S_OK;
}

HRESULT MB_RegistrationCheck::OnRegisterStateChange(IMbnRegistration* p) {
  return Changed(p, _T("OnRegisterStateChange"), MBN_NOTIFY_REGISTER_STATE_CHANGED);
}
HRESULT MB_RegistrationCheck::OnPacketServiceStateChange(IMbnRegistration* p) {
  return Changed(p, _T("OnPacketServiceStateChange"), MBN_NOTIFY_PACKET_SERVICE_STATE_CHANGED);
}
HRESULT MB_RegistrationCheck::OnSetRegisterModeComplete(IMbnRegistration* p, ULONG, HRESULT) {
  return Changed(p, _T("OnSetRegisterModeComplete"), MBN_NOTIFY_SET_REGISTER_MODE_COMPLETE);
}

// ---- signal events ----

HRESULT MB_SignalStrengthCheck::OnSignalStateChange(IMbnSignal* p) {
  ULONG ulSignal = MBN_RSSI_UNKNOWN;
  HRESULT hr = p ? p->GetSignalStrength(&ulSignal) : E_POINTER;
  if (FAILED(hr)) {
    MBN_LOG(_T("[MBN][ERROR] GetSignalStrength() Failed.."));
    return hr;
  }
  Cache(p);
  if (ulSignal == MBN_RSSI_UNKNOWN) return S_OK;
  MBN_LOG(_T("[MBN][STATE] OnSignalStateChange: Signal strength = %d"), (int)ulSignal);
  Updated();
  CommonFlagAdapter flags;
  Notify(MBN_NOTIFY_RSSI_LEVEL, (ULONG_PTR)(LONG_PTR)flags.ConvertSignalStrengthToRSSILevel(ulSignal));
  return S_OK;
}

// ---- SMS events ----

HRESULT MB_SmsEventCheck::OnSmsConfigurationChange(IMbnSms* p) {
  MBN_LOG(_T("[MBN][SMS][STATE] OnSmsConfigurationChange"));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_SMS_CONFIGURATION_CHANGED, 0);
  return S_OK;
}

HRESULT MB_SmsEventCheck::OnSetSmsConfigurationComplete(IMbnSms* p, ULONG, HRESULT status) {
  MBN_LOG(_T("[MBN][SMS][STATE] OnSetSmsConfigurationComplete: %d"), (int)status);
  Cache(p);
  Updated();
  return S_OK;
}

HRESULT MB_SmsEventCheck::OnSmsSendComplete(IMbnSms* p, ULONG, HRESULT status) {
  MBN_LOG(_T("[MBN][SMS][STATE] OnSmsSendComplete: %s"), (LPCTSTR)MBNErrorText(status));
  Cache(p);
  Updated();
  Notify(MBN_NOTIFY_SMS_SEND_COMPLETE, status >= 0 ? 1 : 0);
  return S_OK;
}

HRESULT MB_SmsEventCheck::OnSmsReadComplete(IMbnSms* p, MBN_SMS_FORMAT format, SAFEARRAY* messages, VARIANT_BOOL,
                                            ULONG, HRESULT status) {
  MBN_LOG(_T("[MBN][SMS][STATE] OnSmsReadComplete: SMS Format = %s, Status = %d"),
          format == MBN_SMS_FORMAT_PDU ? _T("MBN_SMS_FORMAT_PDU") : _T("MBN_SMS_FORMAT_TEXT"), (int)status);
  Cache(p);
  Updated();
  DeliverMessages(p, messages, false);
  Notify(MBN_NOTIFY_SMS_READ_COMPLETE, (ULONG_PTR)(LONG_PTR)status);
  return S_OK;
}

HRESULT MB_SmsEventCheck::OnSmsNewClass0Message(IMbnSms* p, MBN_SMS_FORMAT format, SAFEARRAY* messages) {
  MBN_LOG(_T("[MBN][SMS][EVENT] OnSmsNewClass0Message: SMS Format = %s )"),
          format == MBN_SMS_FORMAT_PDU ? _T("MBN_SMS_FORMAT_PDU") : _T("MBN_SMS_FORMAT_TEXT"));
  Cache(p);
  Updated();
  DeliverMessages(p, messages, true);
  Notify(MBN_NOTIFY_SMS_READ_COMPLETE, 1);
  return S_OK;
}

HRESULT MB_SmsEventCheck::OnSmsDeleteComplete(IMbnSms* p, ULONG, HRESULT) {
  MBN_LOG(_T("[MBN][SMS][STATE] OnSmsDeleteComplete"));
  Cache(p);
  Updated();
  return S_OK;
}

HRESULT MB_SmsEventCheck::OnSmsStatusChange(IMbnSms*) {
  MBN_LOG(_T("[MBN][SMS][STATE] OnSmsStatusChange"));
  return S_OK;
}

// Each message goes to the target window; only a message the receiver filed
// (a non-zero answer) is deleted from the device, so none is lost when the
// receiver could not keep it.
void MB_SmsEventCheck::DeliverMessages(IMbnSms* sms, SAFEARRAY* messages, bool bClass0) {
  if (!messages) {
    MBN_LOG(bClass0 ? _T("[MBN][SMS][ERROR] ReadMsgs parameter is null. there is no msg.")
                    : _T("[MBN][SMS][ERROR] ReadSMS parameter is null. there is no msg"));
    return;
  }
  LONG lLower = 0, lUpper = -1;
  SafeArrayGetLBound(messages, 1, &lLower);
  SafeArrayGetUBound(messages, 1, &lUpper);
  MBN_LOG(bClass0 ? _T("[MBN][SMS][INFO] Lower Bound=%d, Upper Bound=%d")
                  : _T("[MBN][SMS][INFO]  Lower Bound=%d, Upper Bound=%d **********"),
          (int)lLower, (int)lUpper);
  for (LONG i = lLower; i <= lUpper; ++i) {
    IUnknown* pUnknown = nullptr;
    if (FAILED(SafeArrayGetElement(messages, &i, &pUnknown)) || !pUnknown) continue;
    IMbnSmsReadMsgPduPtr pMsg(pUnknown);
    pUnknown->Release();
    if (!pMsg) continue;
    BSTR bstrPdu = nullptr;
    ULONG ulIndex = 0;
    if (FAILED(pMsg->get_PduData(&bstrPdu)) || FAILED(pMsg->get_Index(&ulIndex))) {
      SysFreeString(bstrPdu);
      continue;
    }
    CString strPdu(bstrPdu ? (LPCTSTR)bstrPdu : _T(""));
    SysFreeString(bstrPdu);
    MBN_LOG(bClass0 ? _T("[MBN][SMS][NOTI] New Class0 SMS received from MBN.") : _T("[MBN][SMS][NOTI] Net SMS from MBN"));
    LRESULT lFiled = SendTo(m_pTargetWnd, WM_SMS_PDU_RECEIVED, (WPARAM)&strPdu, (LPARAM)ulIndex);
    if (!lFiled) {
      MBN_LOG(_T("[MBN][SMS][WARNING] Message %d was not filed; it stays on the device."), (int)ulIndex);
      continue;
    }
    if (sms) {
      MBN_SMS_FILTER filter{MBN_SMS_FLAG_INDEX, ulIndex};
      ULONG ulRequest = 0;
      sms->SmsDelete(&filter, &ulRequest);
    }
  }
}
