// The dispatcher of the sinks' notifications and the direct refreshes.
#include "MBNConnectionAdapter.h"

#include "MBNState.h"

using namespace mbnstate;

namespace {

// Waits until the window has handled the message. Without a window or a window handle nothing is
// sent and the result is 0.
LRESULT SendTo(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  return hwnd ? ::SendMessage(hwnd, message, wParam, lParam) : 0;
}

// Holds the sink's interface in place of the library's pointer when it has one.
template <class Sink, class Ptr>
void TakeOver(int nIndex, Ptr& ptr) {
  // The cast is unchecked, so the Sink argument must be the class that SinkOfIndex returns for
  // this index. If the sink has cached nothing, the pointer held so far stays.
  auto* pSink = static_cast<Sink*>(SinkOfIndex(nIndex));
  if (pSink && pSink->GetCached()) ptr = pSink->GetCached();
}

// Keeps a PIN manager already held and otherwise queries the modem's interface for one; the given
// text is logged when neither yields one.
bool TakePinManager(const TCHAR* lpszFailure) {
  if (m_PinMgr) return true;
  if (m_MbnInterface) m_PinMgr = IMbnPinManagerPtr(m_MbnInterface.GetInterfacePtr());
  if (!m_PinMgr) MBN_LOG(_T("%s"), lpszFailure);
  return (bool)m_PinMgr;
}

// The caller must have checked that m_MbnRegistration is set. As at start-up, the provider's id
// stands in for an empty name.
void ReadProviderName() {
  CommonFlagAdapter flags;
  BSTR bstr = nullptr;
  CString strName;
  if (SUCCEEDED(m_MbnRegistration->GetProviderName(&bstr))) strName = TakeBstr(bstr);
  flags.SetCurrentNetworkName(strName);
  if (CString(flags.GetCurrentNetworkName()).IsEmpty()) {
    bstr = nullptr;
    if (SUCCEEDED(m_MbnRegistration->GetProviderID(&bstr))) flags.SetCurrentNetworkName(TakeBstr(bstr));
  }
}

// Brings the library's pointer up to date with the sink named by the index. The interface cached
// by the sink comes first. For PIN, PIN manager, registration, signal and SMS there is a fallback
// that queries the modem's interface; the device, interface and connection cases have only the
// sink. Failures are logged, and the notification still goes on to the window.
void Refresh(int nIndex) {
  switch (nIndex) {
    case MBN_UPDATED_FROM_DC:
      TakeOver<MB_DeviceConnectionCheck>(nIndex, m_MbnInterface);
      if (!m_MbnInterface) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_DC: m_MbnInterface is NULL!!!"));
      break;
    case MBN_UPDATED_FROM_IE:
      TakeOver<MB_InterfaceEventsCheck>(nIndex, m_MbnInterface);
      if (!m_MbnInterface) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_IE: m_MbnInterface is NULL!!!"));
      break;
    case MBN_UPDATED_FROM_IC:
      TakeOver<MB_InternetConnectionCheck>(nIndex, m_MbnConnection);
      if (!m_MbnConnection) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_IC: m_MbnConnection is NULL!!!"));
      break;
    case MBN_UPDATED_FROM_NC:
      TakeOver<MB_NetworkConnectionCheck>(nIndex, m_MbnConnection);
      if (!m_MbnConnection) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_NC: m_MbnConnection is NULL!!!"));
      break;
    case MBN_UPDATED_FROM_PE: {
      auto* pSink = static_cast<MB_PinEventCheck*>(SinkOfIndex(nIndex));
      if (pSink && pSink->GetCached()) {
        m_MbnPin = pSink->GetCached();
      } else if (TakePinManager(_T("[MBN][ERROR] MBN_UPDATED_FROM_PE - Failed to get IMBnPinManager interface."))) {
        // Without a cached PIN, the one of the current m_PinType is fetched from the PIN manager;
        // the old pointer is dropped first so a failure cannot leave a stale PIN behind.
        m_MbnPin = nullptr;
        if (FAILED(m_PinMgr->GetPin(m_PinType, &m_MbnPin)))
          MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_PE - Failed to get m_MbnPin interface."));
      }
      if (!m_MbnPin) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_PE: m_MbnPin is NULL!!!"));
      break;
    }
    case MBN_UPDATED_FROM_PME: {
      auto* pSink = static_cast<MB_PinManagerEventCheck*>(SinkOfIndex(nIndex));
      if (pSink && pSink->GetCached()) {
        m_PinMgr = pSink->GetCached();
      } else if (m_MbnInterface) {
        m_PinMgr = IMbnPinManagerPtr(m_MbnInterface.GetInterfacePtr());
        if (!m_PinMgr) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_RC - Failed to get IMBnPinManager interface."));
      }
      if (!m_PinMgr) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_PME: m_PinMgr is NULL!!!"));
      break;
    }
    case MBN_UPDATED_FROM_RC: {
      auto* pSink = static_cast<MB_RegistrationCheck*>(SinkOfIndex(nIndex));
      if (pSink && pSink->GetCached()) {
        m_MbnRegistration = pSink->GetCached();
      } else if (m_MbnInterface) {
        m_MbnRegistration = IMbnRegistrationPtr(m_MbnInterface.GetInterfacePtr());
        if (!m_MbnRegistration) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_RC - Failed to get IMbnRegistration intereface."));
      }
      if (!m_MbnRegistration) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_RC: m_MbnRegistration is NULL!!!"));
      break;
    }
    case MBN_UPDATED_FROM_SS: {
      auto* pSink = static_cast<MB_SignalStrengthCheck*>(SinkOfIndex(nIndex));
      if (pSink && pSink->GetCached()) {
        m_MbnSignal = pSink->GetCached();
      } else if (m_MbnInterface) {
        m_MbnSignal = IMbnSignalPtr(m_MbnInterface.GetInterfacePtr());
        if (!m_MbnSignal) MBN_LOG(_T("[MBN][ERROR] Failed to get IMbnSignal intereface."));
      }
      if (!m_MbnSignal) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_SS: m_MbnSignal is NULL!!!"));
      break;
    }
    case MBN_UPDATED_FROM_SE: {
      // Noted before m_MbnSms is replaced, because the test further down must know whether this is
      // the first SMS interface.
      bool bHadSms = (bool)m_MbnSms;
      auto* pSink = static_cast<MB_SmsEventCheck*>(SinkOfIndex(nIndex));
      if (pSink && pSink->GetCached()) {
        m_MbnSms = pSink->GetCached();
      } else if (m_MbnInterface) {
        m_MbnSms = IMbnSmsPtr(m_MbnInterface.GetInterfacePtr());
        if (!m_MbnSms) MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_SE - Failed to get IMBnSms."));
      }
      if (!m_MbnSms) {
        MBN_LOG(_T("[MBN][ERROR] MBN_UPDATED_FROM_SE: m_MbnSms is NULL!!!"));
        break;
      }
      // The configuration belongs to the SMS interface it was read from, so it is read again
      // whenever that interface is taken over.
      m_SmsConfig = nullptr;
      if (SUCCEEDED(m_MbnSms->GetSmsConfiguration(&m_SmsConfig)) && m_SmsConfig)
        MBN_LOG(_T("[MBN][SMS][NOTI] Succeeded to get SmsConfiguration."));
      else
        MBN_LOG(_T("[MBN][SMS][ERROR] Failed to get SmsConfiguration."));
      CommonFlagAdapter flags;
      // When the first SMS interface arrives in this processing state, the connection is fetched
      // as well, since start-up may have left both out while a PIN was awaited.
      if (flags.GetStartProcessingState() == 1 && !bHadSms && m_MbnInterface) {
        m_MbnConnection = nullptr;
        m_MbnInterface->GetConnection(&m_MbnConnection);
      }
      break;
    }
    default: break;
  }
}

// The PIN-use setting after a PIN state answer. A blocked PIN (2) is kept:
// only the user's unblocking changes it.
void StorePinUse() {
  if (m_PinMgr) {
    m_MbnPin = nullptr;
    if (FAILED(m_PinMgr->GetPin(m_PinType, &m_MbnPin)))
      MBN_LOG(_T("[MBN][SMS][EVENT] MBN_NOTIFY_GET_PIN_STATE_COMPLETE - Failed to get m_MbnPin interface."));
  } else {
    if (m_MbnInterface) m_PinMgr = IMbnPinManagerPtr(m_MbnInterface.GetInterfacePtr());
    if (!m_PinMgr)
      MBN_LOG(_T("[MBN][SMS][EVENT] MBN_NOTIFY_GET_PIN_STATE_COMPLETE - Failed to get IMBnPinManager interface."));
  }
  if (!m_MbnPin) return;
  MBN_PIN_MODE eMode = MBN_PIN_MODE_DISABLED;
  // If the mode cannot be read, the stored setting stays as it is.
  if (FAILED(m_MbnPin->get_PinMode(&eMode))) return;
  const int kBlocked = 2;
  // With 2 stored, an enabled PIN still leaves 2. With 0 stored, an enabled PIN writes 1 and a
  // disabled one writes 0.
  if ((int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), 0) == kBlocked) return;
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), eMode == MBN_PIN_MODE_ENABLED ? 1 : 0);
}

}  // namespace

// Entry point for the sinks' events. A code is passed on as it is, passed on after the state it
// concerns has been refreshed, or dropped. The refresh comes first so that a handler calling the
// adapter's getters sees the new state. Sending is synchronous, so the sink's call returns only
// after the window has handled the message.
void MB_NotificationDispatcher(UINT nCode, ULONG_PTR nParam) {
  CommonFlagAdapter flags;
  // In AT mode or while the program closes, events neither change the state nor reach the window.
  if (flags.EnableMBNMode() == 0 || flags.IsProgramIsClosingNow() == 1) return;
  switch (nCode) {
    case MBN_NOTIFY_RSSI_LEVEL:
    case MBN_NOTIFY_ENTER_PIN_SUCCEEDED:
    case MBN_NOTIFY_ENTER_PIN_FAILED:
    case MBN_NOTIFY_ENABLE_PIN_SUCCEEDED:
    case MBN_NOTIFY_ENABLE_PIN_FAILED:
    case MBN_NOTIFY_DISABLE_PIN_SUCCEEDED:
    case MBN_NOTIFY_DISABLE_PIN_FAILED:
    case MBN_NOTIFY_CHANGE_PIN_SUCCEEDED:
    case MBN_NOTIFY_CHANGE_PIN_FAILED:
    case MBN_NOTIFY_UNBLOCK_SUCCEEDED:
    case MBN_NOTIFY_UNBLOCK_FAILED:
    case MBN_NOTIFY_PIN_BLOCKED:
    case MBN_NOTIFY_CONNECTION_REMOVAL:
    case MBN_NOTIFY_DEVICE_ARRIVAL:
    case MBN_NOTIFY_DEVICE_REMOVAL:
    case MBN_NOTIFY_SMS_CONFIGURATION_CHANGED:
    case MBN_NOTIFY_PACKET_SERVICE_STATE_CHANGED:
    case MBN_NOTIFY_SMS_SEND_COMPLETE:
    case MBN_NOTIFY_SMS_READ_COMPLETE:
    case MBN_NOTIFY_SET_REGISTER_MODE_COMPLETE:
      break;
    case MBN_NOTIFY_GET_PIN_STATE_COMPLETE:
      StorePinUse();
      break;
    case MBN_NOTIFY_CONNECTION_ARRIVAL:
      // Passed on only while a PIN or SIM is awaited, and then once: the flag is cleared here, so
      // a second arrival is dropped until start-up sets it again.
      if (m_CheckingPin != 1) return;
      m_CheckingPin = 0;
      break;
    case MBN_NOTIFY_REGISTER_STATE_CHANGED:
      // Without a registration interface the cached state stays as it was, but the window is still
      // told.
      if (m_MbnRegistration) {
        m_MbnRegistration->GetRegisterState(&m_RegisterState);
        ReadProviderName();
      }
      break;
    case MBN_NOTIFY_CONNECTION_STATE_CHANGED:
      if (m_MbnConnection) {
        BSTR bstr = nullptr;
        if (SUCCEEDED(m_MbnConnection->GetConnectionState(&m_ActivationState, &bstr))) SysFreeString(bstr);
      }
      break;
    case MBN_NOTIFY_PIN_LIST_AVAILABLE:
      GetPinTypeAndState();
      break;
    case MBN_NOTIFY_INTERFACE_UPDATED:
      // For this code the parameter is the index of the sink that reported, not a state.
      Refresh((int)nParam);
      break;
    case MBN_NOTIFY_READY_STATE_CHANGED:
      // The parameter is the new state itself, so the interface need not be asked.
      m_ReadyState = (MBN_READY_STATE)nParam;
      break;
    default:
      // Codes without a case end here; a new notification needs one above to reach the window.
      return;
  }
  SendTo(m_TargetWnd, WM_MBN_NOTIFICATION, (WPARAM)nCode, (LPARAM)nParam);
}

// ---- direct refreshes ----

int MBNConnectionAdapter::MB_UpdateRSSI() {
  // Reads the strength from the device at each call. A failed read and the value for an unknown
  // signal both return 0 without sending, so the window keeps the level it last received.
  if (!m_MbnSignal) {
    MBN_LOG(_T("[MBN][ERROR] Signal interface does not assign."));
    return 0;
  }
  ULONG ulSignal = MBN_RSSI_UNKNOWN;
  if (m_MbnSignal->GetSignalStrength(&ulSignal) != S_OK) {
    MBN_LOG(_T("[MBN][ERROR] GetSignalStrength() Failed.."));
    return 0;
  }
  if (ulSignal == MBN_RSSI_UNKNOWN) {
    MBN_LOG(_T("[MBN][ERROR] Signal Value is MBN_RSSI_UNKNOWN"));
    return 0;
  }
  CommonFlagAdapter flags;
  SendTo(AfxGetMainWnd(), WM_UPDATE_RSSI, (WPARAM)(LONG_PTR)flags.ConvertSignalStrengthToRSSILevel(ulSignal), 0);
  return 1;
}

int MBNConnectionAdapter::MB_UpdateConnectionState() {
  if (!m_MbnConnection) {
    MBN_LOG(_T("[MBN][ERROR] Connection interface does not assign."));
    return 0;
  }
  BSTR bstr = nullptr;
  // Refreshes m_ActivationState, then sends the notification straight to the target window. It
  // does not pass through the dispatcher, so neither the mode nor the closing test applies.
  if (m_MbnConnection->GetConnectionState(&m_ActivationState, &bstr) != S_OK) {
    MBN_LOG(_T("[MBN][ERROR] GetConnectionState() Failed.."));
    return 0;
  }
  SysFreeString(bstr);
  SendTo(m_TargetWnd, WM_MBN_NOTIFICATION, MBN_NOTIFY_CONNECTION_STATE_CHANGED, 0);
  return 1;
}

void MBNConnectionAdapter::MB_UpdateDataClassIcon() {
  if (!m_MbnRegistration) return;
  m_MbnRegistration->GetCurrentDataClass(&m_DataClass);
  // 4 stands for every class without a case below, such as LTE. The switch compares the whole
  // value, so several class bits set together also give 4, while HSDPA or HSUPA alone gives 3.
  WPARAM nType = 4;
  switch (m_DataClass) {
    case MBN_DATA_CLASS_GPRS: nType = 0; break;
    case MBN_DATA_CLASS_EDGE: nType = 1; break;
    case MBN_DATA_CLASS_UMTS: nType = 2; break;
    case MBN_DATA_CLASS_HSDPA:
    case MBN_DATA_CLASS_HSUPA: nType = 3; break;
    default: break;
  }
  SendTo(m_TargetWnd, WM_UPDATE_DATA_CLASS, nType, 0);
}
