/*
 * Keeps one connection state for the main window and turns modem reports, Mobile Broadband
 * register states, timers and window requests into changes of it. Inputs are parsed, the roaming
 * flag is set first, and SetState then updates the shared flags in the facade, the indications and
 * the log. In-service depends on a network name: without one, SetState starts a timer whose
 * handler looks the name up and calls SetState again. Queries sent by a timer can come back as
 * reports, so the bQuery argument decides whether a state change asks the modem again.
 */
#include "ConnectionState.h"

#include <GlobalFunction.h>

#include <memory>

using namespace connstate;

namespace {

// Status-label strings.
enum : UINT {
  // The IDS_TIP_ ids go to the Internet button, the others to the status label. They are passed as
  // plain numbers, so they must match the string resources.
  IDS_CANNOT_FIND_DEVICE = 132,
  IDS_DEVICE_NOT_FOUND = 133,
  IDS_DISCONNECTING = 236,
  IDS_CONNECTING = 237,
  IDS_INVALID_SERVICE_AREA = 278,
  IDS_READING_SIM = 466,
  IDS_CONNECTION_ESTABLISHED = 504,
  IDS_CONNECTION_LOST = 505,
  IDS_SEARCHING = 598,
  IDS_LIMITED_SERVICE = 600,
  IDS_INSERT_SIM = 601,
  IDS_TIP_DISCONNECT = 654,
  IDS_TIP_CONNECTING = 655,
  IDS_TIP_DISCONNECTING = 656,
  IDS_TIP_CONNECT = 658,
};

}  // namespace

// Gives names for the log only. bRadioOn matters just for the invalid and limited service states,
// which both read as "Wireless WAN Off" when it is false.
LPCTSTR CConnectionState::LogName(int nState, bool bRoaming, bool bRadioOn) {
  switch (nState) {
    case UI_INITIALIZED: return _T("Initialized");
    case UI_NO_SIM: return _T("NoSim");
    case UI_IN_SERVICE: return bRoaming ? _T("InService Roaming") : _T("InService");
    case UI_READING_SIM: return _T("Reading Sim");
    case UI_DEVICE_NOT_FOUND: return _T("Device Not Found");
    case UI_SEARCHING: return _T("Searching Network");
    case UI_CONNECTING: return _T("Internet Connecting");
    case UI_CONNECTED: return _T("Internet Connected");
    case UI_DISCONNECTING: return _T("Internet Disconnecting");
    case UI_DISCONNECTED: return _T("Internet Disconneced");
    case UI_INVALID_SERVICE: return bRadioOn ? _T("InvalidServiceArea") : _T("Wireless WAN Off");
    case UI_LIMITED_SERVICE: return bRadioOn ? _T("Limited Service") : _T("Wireless WAN Off");
    default: return _T("");
  }
}

// Signal level -1 removes the signal icon. The network name is not cleared here; callers that lose
// the network do that themselves.
void CConnectionState::ResetRegistrationIndications() {
  m_bRoaming = 0;
  m_facade.SetCurrentRoamingStatus(0);
  m_ui.ShowRoaming(0);
  m_ui.ShowSignal(-1);
  m_ui.ShowNetworkType(NET_DISCONNECTED);
}

// Takes down the look of a connection when service goes away under it. Both animation sets are
// stopped because either may be running, and button picture 4 with tip 0 shows the button as
// unavailable.
void CConnectionState::ResetConnectionLook() {
  m_ui.ResetViewConnection();
  m_ui.TrayAnimation(0, 0);
  m_ui.TrayAnimation(1, 0);
  m_ui.TrayIcon(0);
  m_ui.InternetButton(4, 0);
}

// Both connection flags are read before anything changes, so bWasUp describes the moment of entry.
// The registration timer is stopped even when the Reading Sim guard then refuses the new state; a
// refused state is neither stored nor logged.
void CConnectionState::SetState(int s, int bQuery) {
  const int bConnecting = m_facade.IsTheInternetConnecting();
  int bConnected = m_facade.IsTheWirelessInternetConnectedOrNot();
  m_ui.StopTimer(TIMER_REGISTRATION);
  // Reading the SIM is left only for a lost device (or by the end of reading).
  if (m_nState == UI_READING_SIM && s != UI_DEVICE_NOT_FOUND) return;
  m_nState = s;
  CString name = LogName(s, m_bRoaming != 0, true);
  const bool bWasUp = bConnecting || bConnected;
  switch (s) {
    case UI_INITIALIZED:
      ResetRegistrationIndications();
      m_ui.ShowStatusLabel(IDS_CANNOT_FIND_DEVICE);
      break;
    case UI_NO_SIM:
      // Much like ResetRegistrationIndications, but the network-type icon is left as it is and the
      // facade is told that no SIM is inserted.
      m_bRoaming = 0;
      m_facade.SetCurrentRoamingStatus(0);
      m_ui.ShowRoaming(0);
      m_ui.ShowSignal(-1);
      m_facade.SetUSIMIsInsertedOrNot(0);
      m_ui.ShowStatusLabel(IDS_INSERT_SIM);
      break;
    case UI_IN_SERVICE: {
      // With no connection attempt running, the modem is asked whether a connection is already up,
      // and the flag is read again because the copy taken on entry may be out of date. In AT mode
      // "IPDPACT: 1,0,0" is passed to the view as (-1, 1) and "1,1,0" as (1, 0); another answer
      // tells the view nothing.
      if (m_facade.EnableMBNMode()) {
        if (!bConnecting && m_facade.MB_UpdateConnectionState()) bConnected = m_facade.IsTheWirelessInternetConnectedOrNot();
      } else if (!bConnecting) {
        CString answer;
        if (m_facade.SetMandatoryATCmdSetting(_T("IPDPACT?"), answer, AT_PREFIX_PERCENT)) {
          if (answer.Find(_T("IPDPACT: 1,0,0")) >= 0) m_ui.ViewConnectionResult((WPARAM)-1, 1);
          else if (answer.Find(_T("IPDPACT: 1,1,0")) >= 0) m_ui.ViewConnectionResult(1, 0);
        }
        bConnected = m_facade.IsTheWirelessInternetConnectedOrNot();
      }
      m_facade.SetCurrentRoamingStatus(m_bRoaming);
      m_ui.ShowRoaming(m_bRoaming);
      name = LogName(s, m_bRoaming != 0, true);
      if (m_facade.EnableMBNMode()) m_facade.MB_UpdateRSSI();
      if (bQuery) m_ui.StartTimer(TIMER_NETWORK_STATE, 100);
      // During a connection or an attempt the label keeps its connection text, so the network name
      // is neither shown nor looked up.
      if (bConnecting || bConnected) {
        name = _T("InService - Internet Connecting or Connected");
        break;
      }
      CString network = m_facade.GetCurrentNetworkName();
      if (network.IsEmpty()) {
        // The name is looked up first; the state is logged once it is known.
        m_ui.StartTimer(TIMER_GET_NETWORK_NAME, 100);
        return;
      }
      m_ui.ShowStatusText(network);
      m_ui.RefreshInternetButton();
      break;
    }
    case UI_READING_SIM:
      m_ui.ShowStatusLabel(IDS_READING_SIM);
      break;
    case UI_DEVICE_NOT_FOUND:
      m_ui.ShowStatusLabel(IDS_DEVICE_NOT_FOUND);
      m_ui.ResetViewConnection();
      m_ui.ClearIndications();
      m_ui.TrayIcon(1);
      break;
    case UI_SEARCHING:
      ResetRegistrationIndications();
      // Clearing the name makes the next in-service state look it up afresh instead of showing the
      // network just lost.
      m_facade.SetCurrentNetworkName(_T(""));
      m_ui.ShowStatusLabel(IDS_SEARCHING);
      if (bQuery) m_ui.StartTimer(TIMER_NETWORK_STATE, 100);
      // In MBN mode this polls: the timer asks for the registration, and an answer that still
      // means searching comes back here and starts another 3000 ms. Another state ends the
      // polling, because SetState stops this timer on entry.
      if (m_facade.EnableMBNMode()) m_ui.StartTimer(TIMER_REGISTRATION, 3000);
      if (bWasUp) ResetConnectionLook();
      break;
    case UI_CONNECTING:
      m_ui.ShowStatusLabel(IDS_CONNECTING);
      m_facade.SetInternetConnecting(1);
      m_facade.SetInternetConnectingOrDisconnectingStatus(1);
      m_ui.InternetButton(1, IDS_TIP_CONNECTING);
      break;
    case UI_CONNECTED:
      m_facade.SetWirelessInternetConnectedOrNot(1);
      m_facade.SetInternetConnectingOrDisconnectingStatus(0);
      m_ui.TrayAnimation(0, 0);
      m_ui.TrayIcon(2);
      m_ui.InternetButton(2, IDS_TIP_DISCONNECT);
      m_ui.StartConnectionClock();
      m_ui.ShowStatusLabel(IDS_CONNECTION_ESTABLISHED);
      m_ui.TellWindowsModemChanged();
      m_ui.PostRefreshSettings();
      break;
    case UI_DISCONNECTING:
      m_facade.SetInternetConnectingOrDisconnectingStatus(1);
      m_ui.ShowStatusLabel(IDS_DISCONNECTING);
      m_ui.InternetButton(3, IDS_TIP_DISCONNECTING);
      if (m_facade.EnableMBNMode()) {
        m_facade.MB_ConnectToInternet(0, nullptr);
      } else if (m_facade.CheckInternetConnectedOrNot()) {
        m_facade.DisconnectInternet();  // the result comes later
      } else {
        // Nothing is up to take down: the connection is over now, and the
        // view is told so, instead of waiting for a result that never comes.
        CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] SetState : %s"), (LPCTSTR)name);
        m_ui.ViewConnectionResult((WPARAM)-1, 1);
        SetState(UI_DISCONNECTED, 0);
        return;
      }
      break;
    case UI_DISCONNECTED: {
      // Must be read before the next line clears the flag. It limits the "connection lost" label
      // and the notice to Windows to a connection that was really up; after a failed attempt, or a
      // second call, the label stays as it is.
      const int bWasConnected = m_facade.IsTheWirelessInternetConnectedOrNot();
      m_facade.SetWirelessInternetConnectedOrNot(0);
      m_facade.SetInternetConnectingOrDisconnectingStatus(0);
      m_facade.SetInternetConnecting(0);
      m_ui.ResetViewConnection();
      m_ui.TrayAnimation(0, 0);
      m_ui.TrayIcon(0);
      m_ui.InternetButton(0, IDS_TIP_CONNECT);
      if (bWasConnected) {
        m_ui.ShowStatusLabel(IDS_CONNECTION_LOST);
        m_ui.TellWindowsModemChanged();
        m_ui.PostRefreshSettings();
      }
      break;
    }
    case UI_INVALID_SERVICE:
      // With the radio off only the log name changes and the indications stay as they are. During
      // a band change the loss of service is not shown either, but the look of a connection that
      // was up is still reset.
      if (m_ui.RadioCheck()) {
        name = LogName(s, false, true);
        if (m_facade.IsBandChanging()) {
          CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][STATE] Not a Valid Service but Is status changing...\n"));
        } else {
          ResetRegistrationIndications();
          m_facade.SetCurrentNetworkName(_T(""));
          m_ui.ShowStatusLabel(IDS_INVALID_SERVICE_AREA);
        }
        if (bWasUp) ResetConnectionLook();
      } else {
        name = LogName(s, false, false);
      }
      break;
    case UI_LIMITED_SERVICE:
      // The label of a running attempt is not replaced, although the state itself has already been
      // stored and is still logged.
      if (bConnecting) break;
      if (m_ui.RadioCheck()) {
        name = LogName(s, false, true);
        ResetRegistrationIndications();
        m_facade.SetCurrentNetworkName(_T(""));
        m_ui.ShowStatusLabel(IDS_LIMITED_SERVICE);
      } else {
        name = LogName(s, false, false);
      }
      break;
    default:
      break;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] SetState : %s"), (LPCTSTR)name);
}

LRESULT CConnectionState::OnSetStateRequest(int nState) {
  // The invalid-service branch then runs RadioCheck itself to choose between the label and the log
  // name alone.
  if (nState == UI_IN_SERVICE && m_facade.GetRFMode() == 0) nState = UI_INVALID_SERVICE;
  SetState(nState, 1);
  return 0;
}

// Returns false when the status maps to no state. With bReport set, a state found during a
// connection attempt is dropped unless it is searching, yet the result is still true.
bool CConnectionState::SetStateForStatus(int nStatus, bool bReport) {
  RegistrationMapping m = MapRegistrationStatus(nStatus);
  if (m.roaming) m_bRoaming = 1;
  // SetState stops this same timer, so the repeated question survives only when no SetState
  // follows.
  if (m.askAgain) m_ui.StartTimer(TIMER_REGISTRATION, 100);
  if (m.state < 0) return false;
  if (!m_facade.IsTheInternetConnecting() || m.state == UI_SEARCHING || !bReport) SetState(m.state, 1);
  return true;
}

LRESULT CConnectionState::OnCregNotification(CString* pText) {
  std::unique_ptr<CString> text(pText);
  if (!text || m_facade.IsProgramIsClosingNow()) return 1;
  int status = ParseCregStatus(*text);
  // A text without "CREG:" that gives no status is ignored before the roaming flag is touched.
  if (status == -1 && text->Find(_T("CREG:")) < 0) return 0;
  CGlobalFunction::DebugAndLogPrint(_T("[AT][CREG] Registration Status : %d, Response : %s"), status,
                                    (LPCTSTR)*text);
  // SetStateForStatus can only set the roaming flag, so it has to be cleared first. The in-service
  // branch of SetState then publishes the new value.
  m_bRoaming = 0;
  m_facade.SetCurrentRoamingStatus(0);
  m_ui.ShowRoaming(0);
  SetStateForStatus(status, true);
  return 0;
}

// Takes ownership of pText and frees it on each path. A report with one field or fewer is shown to
// the engineering dialog but changes nothing else.
LRESULT CConnectionState::OnNwStateNotification(CString* pText) {
  std::unique_ptr<CString> text(pText);
  if (!text || m_facade.IsProgramIsClosingNow() || text->Find(_T("NWSTATE")) < 0) return 1;
  m_ui.ShowNetworkStateText(*text);
  NwState s;
  ParseNwState(*text, s);
  if (s.fields <= 1) return 1;
  const bool mbn = m_facade.EnableMBNMode() != 0;
  // In MBN mode the signal comes from MB_UpdateRSSI in SetState instead.
  if (!mbn) m_ui.SendRssi(s.signal);
  // Filled only while empty, so it keeps an earlier network code while the code from the air
  // follows each report. OnNetworkNameTimer compares the two.
  if (CString(m_facade.GetOldMccMnc()).IsEmpty()) m_facade.SetOldMccMnc(s.mccMnc);
  m_facade.SetMccMncFromAir(s.mccMnc);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] NWSTATE : %s "), (LPCTSTR)*text);
  if (s.signal < 0) {
    m_ui.ShowNetworkType(NET_DISCONNECTED);
    // A negative signal during a connection starts a 100 ms timer, if the setting allows it. A
    // usable report after 50 ms stops the timer and nothing happens; one after 200 ms finds
    // m_bReconnect set and connects again.
    if (!m_bReconnect &&
        CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("AutoConnectAtUnstableSignal"), 0) &&
        m_facade.IsTheWirelessInternetConnectedOrNot())
      m_ui.StartTimer(TIMER_RECONNECT, 100);
    return 1;
  }
  int type = NetworkTypeOfReport(s);
  if (type == NET_DISCONNECTED) {
    m_ui.ShowNetworkType(NET_DISCONNECTED);
    return 1;
  }
  m_ui.ShowNetworkType(type);
  m_ui.StopTimer(TIMER_RECONNECT);
  if (CString(m_facade.GetMccMnc()).IsEmpty() && !s.mccMnc.IsEmpty()) {
    // A code that contains 50503823 is stored as exactly those eight digits. It must be stored
    // before the profile is chosen again.
    m_facade.SetMccMnc(s.mccMnc.Find(_T("50503823")) >= 0 ? CString(_T("50503823")) : s.mccMnc);
    m_ui.ChooseProfileAgain();
  }
  if (m_bReconnect) {
    m_bReconnect = 0;
    if (mbn) m_ui.MbnConnectCurrentProfile();
    else m_facade.ConnectInternet();
    SetState(UI_CONNECTING, 1);
  } else if (mbn || m_nState != UI_IN_SERVICE) {
    SetState(UI_IN_SERVICE, 0);
  }
  return 1;
}

LRESULT CConnectionState::OnRoamingReport(int bRoaming) {
  m_bRoaming = bRoaming ? 1 : 0;
  m_facade.SetCurrentRoamingStatus(m_bRoaming);
  m_ui.ShowRoaming(m_bRoaming);
  return 0;
}

// Leaves m_nState and the network name alone. It must not call m_ui.ClearIndications, which posts
// or sends the very message handled here.
LRESULT CConnectionState::OnClearIndications() {
  m_facade.SetRSSIValue(-1);
  m_ui.ShowSignal(-1);
  m_ui.ShowNetworkType(NET_DISCONNECTED);
  m_bRoaming = 0;
  m_facade.SetCurrentRoamingStatus(0);
  m_ui.ShowRoaming(0);
  m_ui.ResetViewConnection();
  return 0;
}

void CConnectionState::QueryNetworkState() {
  CString answer;
  if (m_facade.GetNetworkState(answer) == error_S_OK) {
    NwState s;
    if (ParseNwState(answer, s) && s.fields > 1) {
      m_ui.SendRssi(s.signal);
      if (CString(m_facade.GetOldMccMnc()).IsEmpty()) m_facade.SetOldMccMnc(s.mccMnc);
      m_facade.SetMccMncFromAir(s.mccMnc);
      // An answer with two or three fields still gives signal and network code but leaves the type
      // icon unchanged.
      if (s.fields >= 4) m_ui.ShowNetworkType(NetworkTypeOfQuery(s));
    }
  }
  m_ui.Pause(100);
  CString registration;
  m_facade.GetRegistrationCause(registration);
  int status = ParseRegistrationAnswer(registration);
  CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][STATE] Registration status : %d"), status);
  m_bRoaming = 0;
  m_facade.SetCurrentRoamingStatus(0);
  m_ui.ShowRoaming(0);
  // With false the state is applied even during a connection attempt. SetState still refuses it
  // while the state is Reading Sim, so SetValue must have moved the state on before.
  SetStateForStatus(status, false);
}

void CConnectionState::ApplyMbnRegisterState() {
  int reg = (int)m_facade.GetCurrentMBNRegisterState();
  CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] Update Current UI State with MBN : State : (%d)"), reg);
  bool roaming = false;
  int state = MapMbnRegisterState(reg, roaming);
  // Set before SetState, whose in-service branch shows and shares this flag.
  m_bRoaming = roaming ? 1 : 0;
  SetState(state, 1);
  m_ui.RefreshInternetButton();
}

// Window timers repeat, so each handler stops its timer first and acts once per start.
bool CConnectionState::OnTimer(UINT_PTR nId) {
  switch (nId) {
    case TIMER_GET_NETWORK_NAME: OnNetworkNameTimer(); return true;
    case TIMER_NETWORK_STATE: {
      m_ui.StopTimer(TIMER_NETWORK_STATE);
      CString answer;
      m_facade.GetNetworkState(answer);  // the answer also comes as a report
      return true;
    }
    case TIMER_REGISTRATION: {
      m_ui.StopTimer(TIMER_REGISTRATION);
      CString answer;
      // The copy is handed over; OnCregNotification deletes it.
      if (m_facade.GetRegistrationCause(answer) == error_S_OK) OnCregNotification(new CString(answer));
      return true;
    }
    case TIMER_RECONNECT:
      m_ui.StopTimer(TIMER_RECONNECT);
      // Only marks the wish to reconnect. The connection is started by the next usable
      // network-state report, when there is a signal again.
      m_bReconnect = 1;
      return true;
  }
  return false;
}

void CConnectionState::OnNetworkNameTimer() {
  m_ui.StopTimer(TIMER_GET_NETWORK_NAME);
  // Returning without starting the timer again ends the lookup; the next in-service state without
  // a name begins a new one.
  if (m_nState == UI_SEARCHING || m_nState == UI_INVALID_SERVICE || m_nState == UI_LIMITED_SERVICE) return;
  CString name = m_facade.GetCurrentNetworkName();
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] TIMER_GET_NETWORK_NAME Network Name : %s"), (LPCTSTR)name);
  // Differing codes mean that the stored name may belong to another network, so it is looked up
  // again even when it is not empty.
  const bool sameNetwork = CString(m_facade.GetOldMccMnc()) == CString(m_facade.GetMccMncFromAir());
  if (name.IsEmpty() || !sameNetwork) {
    CString air;
    // The text in air serves only as a sign of success. After the pause the name is read back from
    // the facade.
    if (m_facade.GetNetworkNameFromAir(air) == error_S_OK && !air.IsEmpty()) {
      m_ui.Pause(1000);
    } else {
      // Only failed reads are repeated, with 1000 ms between them, so ten failures take at least
      // ten seconds. A closed port ends the loop at once.
      for (int i = 0; i < 10; ++i) {
        CString answer;
        DS_ERROR r = m_facade.GetNetworkName(answer);
        if (r != error_S_OK) {
          CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] Read Network Name Failed"));
          if (r == error_S_CLOSE) break;
          m_ui.Pause(1000);
          continue;
        }
        CString provider = ServiceProviderName(answer);
        if (provider.IsEmpty()) {
          // The answer held no provider name, so the network code is looked up in the profile
          // table.
          CString code = ProfileTableCodeOfAir(m_facade.GetMccMncFromAir());
          provider = m_ui.ProviderNameOf(code);
          if (provider.IsEmpty())
            CGlobalFunction::DebugAndLogPrint(
                _T("[NETWORK][ERROR] Wrong Mcc-Mnc, Does not found in network profile : %s"), (LPCTSTR)code);
        }
        // An empty provider is stored too; the name then stays empty and the timer is started
        // again below.
        m_facade.SetCurrentNetworkName(provider);
        break;
      }
    }
    name = m_facade.GetCurrentNetworkName();
  }
  if (m_facade.IsTheModemConnectedOrNot() && !m_facade.IsTheInternetConnectingOrDisconnectingStatus() &&
      m_facade.HasTheUSIMReadingBeenCompleted()) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] End TIMER_GET_NETWORK_NAME Network Name : %s"), (LPCTSTR)name);
    // The state is checked again because the lookup above can take seconds.
    if (!name.IsEmpty() && m_nState != UI_SEARCHING && m_nState != UI_INVALID_SERVICE &&
        m_nState != UI_LIMITED_SERVICE) {
      // The name is now stored, so the in-service branch gets past its empty-name check and can
      // show it.
      SetState(UI_IN_SERVICE, 1);
      return;
    }
  }
  // No name yet, or not the time to show it: ask again.
  m_ui.StartTimer(TIMER_GET_NETWORK_NAME, 500);
}
