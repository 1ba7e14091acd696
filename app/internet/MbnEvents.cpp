#include "MbnEvents.h"

#include <ATConnectionAdapter.h>
#include <GlobalFunction.h>
#include <MessageTable.h>
#include <mbnapi.h>

namespace {

constexpr int kReadCompleteFallback = 50;

void SetPinUseStatus(int nStatus) {
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), nStatus);
}

LPCTSTR PinLogName(UINT nCode) {
  switch (nCode) {
    case MBN_NOTIFY_ENTER_PIN_SUCCEEDED: return _T("MBN_NOTIFY_ENTER_PIN_SUCCEEDED");
    case MBN_NOTIFY_ENTER_PIN_FAILED: return _T("MBN_NOTIFY_ENTER_PIN_FAILED");
    case MBN_NOTIFY_ENABLE_PIN_SUCCEEDED: return _T("MBN_NOTIFY_ENABLE_PIN_SUCCEEDED");
    case MBN_NOTIFY_ENABLE_PIN_FAILED: return _T("MBN_NOTIFY_ENABLE_PIN_FAILED");
    case MBN_NOTIFY_DISABLE_PIN_SUCCEEDED: return _T("MBN_NOTIFY_DISABLE_PIN_SUCCEEDED");
    case MBN_NOTIFY_DISABLE_PIN_FAILED: return _T("MBN_NOTIFY_DISABLE_PIN_FAILED");
    case MBN_NOTIFY_CHANGE_PIN_SUCCEEDED: return _T("MBN_NOTIFY_CHANGE_PIN_SUCCEEDED");
    case MBN_NOTIFY_CHANGE_PIN_FAILED: return _T("MBN_NOTIFY_CHANGE_PIN_FAILED");
    case MBN_NOTIFY_UNBLOCK_SUCCEEDED: return _T("MBN_NOTIFY_UNBLOCK_SUCCEEDED");
    case MBN_NOTIFY_UNBLOCK_FAILED: return _T("MBN_NOTIFY_UNBLOCK_FAILED");
    case MBN_NOTIFY_PIN_BLOCKED: return _T("MBN_NOTIFY_PIN_BLOCKED");
  }
  return _T("");
}

}  // namespace

LPCTSTR CMbnEvents::ReadyStateName(int nState) {
  static const LPCTSTR kNames[] = {_T("MBN_READY_STATE_OFF"),          _T("MBN_READY_STATE_INITIALIZED"),
                                   _T("MBN_READY_STATE_SIM_NOT_INSERTED"), _T("MBN_READY_STATE_BAD_SIM"),
                                   _T("MBN_READY_STATE_FAILURE"),      _T("MBN_READY_STATE_NOT_ACTIVATED"),
                                   _T("MBN_READY_STATE_DEVICE_LOCKED"), _T("MBN_READY_STATE_DEVICE_BLOCKED")};
  return nState >= 0 && nState < 8 ? kNames[nState] : _T("");
}

LPCTSTR CMbnEvents::PinStateName(int nState) {
  static const LPCTSTR kNames[] = {_T("MBN_PIN_STATE_NONE"), _T("MBN_PIN_STATE_ENTER"), _T("MBN_PIN_STATE_UNBLOCK")};
  return nState >= 0 && nState < 3 ? kNames[nState] : _T("");
}

void CMbnEvents::ReadyStateLog(int nAttempts, LPCTSTR lpszNotify) {
  const int nReady = m_host.ReadyState();
  m_flags.SetUSIMIsInsertedOrNot(nReady == MBN_READY_STATE_SIM_NOT_INSERTED ? 0 : 1);
  CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] Ready State : %s Retry count = %d , PinStatus = %s, Notify : %s"),
                                    ReadyStateName(nReady), nAttempts, PinStateName(m_flags.GetPinStatus()), lpszNotify);
}

void CMbnEvents::PostPin(UINT nCode, WPARAM wParam, LPARAM lParam) { m_host.PostToPinDialog(nCode, wParam, lParam); }

void CMbnEvents::PinResult(UINT nCode, int nParam) {
  if (nCode == MBN_NOTIFY_PIN_BLOCKED) {
    ReadyStateLog(m_flags.GetPinRetries(), PinLogName(nCode));
    PostPin(nCode, 0, 0);
    return;
  }
  if (nCode == MBN_NOTIFY_UNBLOCK_SUCCEEDED) {
    ReadyStateLog(nParam, PinLogName(nCode));
    m_flags.SetPinRetries(3);
    m_flags.SetPinStatus(MBN_PIN_STATE_NONE);
    SetPinUseStatus(1);
    PostPin(nCode, 0, 0);
    return;
  }
  ReadyStateLog(nParam, PinLogName(nCode));
  m_flags.SetPinRetries((BYTE)nParam);
  switch (nCode) {
    case MBN_NOTIFY_ENTER_PIN_SUCCEEDED:
      m_flags.SetPinStatus(MBN_PIN_STATE_NONE);
      PostPin(nCode, 0, 0);
      break;
    case MBN_NOTIFY_ENTER_PIN_FAILED:
      if (m_host.ReadyState() == MBN_READY_STATE_DEVICE_BLOCKED) {
        m_flags.SetPinStatus(MBN_PIN_STATE_UNBLOCK);
        PostPin(nCode, (WPARAM)nParam, 2);
      } else {
        PostPin(nCode, (WPARAM)nParam, 1);
      }
      break;
    case MBN_NOTIFY_ENABLE_PIN_SUCCEEDED:
      PostPin(nCode, 0, 0);
      SetPinUseStatus(1);
      break;
    case MBN_NOTIFY_DISABLE_PIN_SUCCEEDED:
      PostPin(nCode, 0, 0);
      SetPinUseStatus(0);
      break;
    case MBN_NOTIFY_CHANGE_PIN_SUCCEEDED:
      PostPin(nCode, 0, 0);
      break;
    default:  // the failures of enable, disable, change and unblock
      PostPin(nCode, (WPARAM)nParam, 0);
      break;
  }
}

void CMbnEvents::RegisterMapping(int nRegister) {
  m_flags.SetCurrentRoamingStatus(0);
  int nState;
  switch (nRegister) {
    case MBN_REGISTER_STATE_DEREGISTERED: nState = 10; break;
    case MBN_REGISTER_STATE_SEARCHING:
      // No state yet: the registration is asked again.
      m_host.StartTimer(TIMER_MBN_REGISTRATION, 100);
      return;
    case MBN_REGISTER_STATE_HOME: nState = 2; break;
    case MBN_REGISTER_STATE_ROAMING:
    case MBN_REGISTER_STATE_PARTNER:
      m_flags.SetCurrentRoamingStatus(1);
      nState = 2;
      break;
    default: nState = 11; break;
  }
  m_host.SetState(nState, 1);
}

LRESULT CMbnEvents::OnNotification(WPARAM nCode, LPARAM lParam) {
  const int nParam = (int)lParam;
  switch (nCode) {
    case MBN_NOTIFY_RSSI_LEVEL: m_host.UpdateRssi(nParam); break;
    case MBN_NOTIFY_GET_PIN_STATE_COMPLETE: {
      int nAttempts = 0;
      if (const auto* info = reinterpret_cast<const MBN_PIN_INFO*>(lParam)) {
        nAttempts = (int)info->attemptsRemaining;
        m_flags.SetPinRetries((BYTE)info->attemptsRemaining);
        m_flags.SetPinStatus((BYTE)info->pinState);
      }
      ReadyStateLog(nAttempts, _T("MBN_NOTIFY_GET_PIN_STATE_COMPLETE"));
      m_host.StartTimer(TIMER_MBN_PIN_PRESTART, 1000);
      break;
    }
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
    case MBN_NOTIFY_PIN_BLOCKED: PinResult((UINT)nCode, nParam); break;
    case MBN_NOTIFY_CONNECTION_ARRIVAL:
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_CONNECTION_ARRIVAL"));
      m_host.StartTimer(TIMER_MBN_PIN_PRESTART, 2000);
      break;
    case MBN_NOTIFY_CONNECTION_REMOVAL:
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_CONNECTION_REMOVAL"));
      break;
    case MBN_NOTIFY_DEVICE_ARRIVAL:
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_DEVICE_ARRIVAL"));
      m_host.StartTimer(TIMER_MBN_DETECTION, 2000);
      break;
    case MBN_NOTIFY_DEVICE_REMOVAL:
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_DEVICE_REMOVAL"));
      m_host.PostDeviceRemoved();
      break;
    case MBN_NOTIFY_REGISTER_STATE_CHANGED: {
      int r = m_host.RegisterState();
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] Registration state changed : State : (%d), provider name(%s)"),
                                        r, m_flags.GetCurrentNetworkName());
      RegisterMapping(r);
      break;
    }
    case MBN_NOTIFY_CONNECTION_STATE_CHANGED: {
      LPCTSTR name;
      switch (m_host.ActivationState()) {
        case MBN_ACTIVATION_STATE_ACTIVATED:
          m_host.SetState(7, 0);
          name = _T("MBN_ACTIVATION_STATE_ACTIVATED");
          break;
        case MBN_ACTIVATION_STATE_ACTIVATING: name = _T("MBN_ACTIVATION_STATE_ACTIVATING"); break;
        case MBN_ACTIVATION_STATE_DEACTIVATED:
          m_host.SetState(9, 0);
          name = _T("MBN_ACTIVATION_STATE_DEACTIVATED");
          break;
        case MBN_ACTIVATION_STATE_DEACTIVATING: name = _T("MBN_ACTIVATION_STATE_DEACTIVATING"); break;
        default: name = _T("MBN_ACTIVATION_STATE_NONE"); break;
      }
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] Activation State : %s"), name);
      break;
    }
    case MBN_NOTIFY_PACKET_SERVICE_STATE_CHANGED: m_host.StartTimer(TIMER_MBN_NETWORK_STATE, 100); break;
    case MBN_NOTIFY_SMS_SEND_COMPLETE:
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_SMS_SEND_COMPLETE"));
      CGlobalFunction::DebugAndLogPrint(nParam ? _T("[MBN][EVENT] MBN_NOTIFY_SMS_SEND_COMPLETE Succeeded")
                                               : _T("[MBN][EVENT] MBN_NOTIFY_SMS_SEND_COMPLETE Failed"));
      m_host.ToEngineeringDialog(WM_DEBUG_SMS_SEND_COMPLETE, lParam);
      break;
    case MBN_NOTIFY_SMS_READ_COMPLETE:
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_SMS_READ_COMPLETE"));
      if (m_flags.HasTheUSIMReadingBeenCompleted()) {
        CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_SMS_READ_COMPLETE  Using RequestToMBN"));
        m_host.RequestToMbn(MBN_REQUEST_SET_SMS_STORAGE, 0);
      } else if (++m_nReadComplete >= kReadCompleteFallback) {
        m_nReadComplete = 0;
        CGlobalFunction::DebugAndLogPrint(_T("[MBN][EVENT] MBN_NOTIFY_SMS_READ_COMPLETE  Using LoadSmsFromSM"));
        m_host.ReadSimMessagesDirectly();
      }
      m_host.ToEngineeringDialog(WM_DEBUG_SMS_READ_COMPLETE, lParam);
      break;
    case MBN_NOTIFY_READY_STATE_CHANGED:
      ReadyStateLog(m_flags.GetPinRetries(), _T("MBN_NOTIFY_READY_STATE_CHANGED"));
      break;
    case MBN_NOTIFY_SET_REGISTER_MODE_COMPLETE: {
      m_flags.SetCurrentNetworkName(_T(""));
      int r = m_host.RegisterState();
      CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] Registration Complete : State : %d"), r);
      RegisterMapping(r);
      break;
    }
    default: break;  // 721, 722, 726 and unknown codes
  }
  return 0;
}

LRESULT CMbnEvents::OnConnectionResult(WPARAM wParam, LPARAM lParam) {
  m_host.StopTimer(TIMER_INTERNET_WATCHDOG);
  enRequest kind = m_flags.GetEnRequest();
  if (kind == EN_REQUEST_CONNECT)
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][STATE] Connection request arrived."));
  else if (kind == EN_REQUEST_DISCONNECT)
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][STATE] Disconnection request arrived."));
  m_host.ViewConnectionResult(wParam, lParam);
  return 0;
}

LRESULT CMbnEvents::OnRequestSent() {
  m_nTicks = 0;
  return 0;
}

void CMbnEvents::OnWatchdogTick() {
  ++m_nTicks;
  CGlobalFunction::DebugAndLogPrint(_T("[CM][TIMER] Timeout Count : %d"), m_nTicks);
  switch (m_flags.GetEnRequest()) {
    case EN_REQUEST_CONNECT:
      if (m_flags.IsTheWirelessInternetConnectedOrNot()) m_host.StopTimer(TIMER_INTERNET_WATCHDOG);
      else if (m_nTicks > 5) ConnectionCheck();
      break;
    case EN_REQUEST_DISCONNECT:
      if (!m_host.ContextActive() || m_nTicks > 5) ConnectionCheck();
      break;
    default: break;
  }
}

void CMbnEvents::ConnectionCheck() {
  m_host.StopTimer(TIMER_INTERNET_WATCHDOG);
  CString strAnswer;
  const bool bAnswered = m_host.QueryContext(strAnswer);
  const bool bDown = bAnswered && strAnswer.Find(_T("IPDPACT: 1,0,0")) >= 0;
  const bool bUp = bAnswered && strAnswer.Find(_T("IPDPACT: 1,1,0")) >= 0;
  switch (m_flags.GetEnRequest()) {
    case EN_REQUEST_CONNECT:
      // Anything but an active context ends the connect: left waiting, it
      // would stay "Connecting" and hold up closing.
      if (bUp) {
        m_host.ViewConnectionResult(1, 0);
      } else {
        if (!bDown)
          CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ERROR] No usable answer to the connection check: connect failed."));
        m_host.ViewConnectionResult((WPARAM)(INT_PTR)-1, 0);
      }
      break;
    case EN_REQUEST_DISCONNECT:
      // As the modem says: a context still active stays connected.
      if (bUp) {
        CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][WARNING] The modem still has its data context up."));
        m_host.ViewConnectionResult(1, 0);
      } else {
        m_host.ViewConnectionResult((WPARAM)(INT_PTR)-1, 1);
      }
      break;
    default: break;
  }
}
